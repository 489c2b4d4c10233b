#pragma once
// The user's state changes (working, meeting, pause, off), the lock and wake
// reaction, the off period kept in the settings, and yesterday's task dropped.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/acces_reglages.h"
#include "engine/compteur.h"
#include "engine/etat_compteur.h"

namespace kavro {

enum class GenreEtat : uint8_t { travail = 0, reunion = 1, pause = 2, off = 3 };

// Locks the counter, then the notice state; clears the note; returns the snapshot.
EtatCompteur appliquer_etat(Compteur& compteur, AccesReglages& reglages, MoteurAvis& avis, GenreEtat genre,
                            bool demain);

// Writes the off period into the settings map (counter held).
void ecrire_off(const Compteur& compteur, nlohmann::json& ecrans);
// Writes the off period to the settings file (counter held, settings lock taken inside).
void sauver_off(AccesReglages& reglages, const Compteur& compteur);
// Start-up: restores an off period still running, or removes an expired one.
void restaurer_off(Compteur& compteur, AccesReglages& reglages);

// What the wake-up reaction does outside the counter.
struct ReveilExterne {
  // Makes a pending send retry due now (the send-retry record of the sync).
  std::function<void(double maintenant)> relancer_envoi;
  // The updater's "check now" flag.
  std::atomic<bool>* maj_a_verifier = nullptr;
};

// The machine locked, suspended or turned its display off (`actif` false), or came
// back (`actif` true). Idle seconds are the sensors' mouse and keyboard idle times.
void reagir_veille(Compteur& compteur, bool actif, double inactif_souris, double inactif_clavier,
                   const ReveilExterne& reveil);

// Empties the task when it was set on an earlier day. Takes the settings lock,
// releases it, then takes the counter.
void expirer_tache(AccesReglages& reglages, Compteur& compteur);

// Back-off before the next send after n failures: 30 s doubled, at most 600 s.
double attente_de_renvoi(int64_t echecs);

}  // namespace kavro
