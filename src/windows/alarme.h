#pragma once
// The red screen: one always-on-top red window per monitor, a drawn message,
// the alarm sound, and the session-ended screen.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/alarme.h"
#include "platform/coquille.h"
#include "platform/executeur.h"
#include "platform/horloge.h"
#include "platform/son.h"
#include "platform/types.h"
#include "windows/tirage.h"

namespace kavro {

// What the red-screen payload needs of the counter's status.
struct InstantaneAlarme {
  int64_t delai_rouge = 180;
  int64_t secondes_inactif = 0;
  int64_t grace_restante = 0;
  bool rouge_pour_souris = false;
};

// What the alarm reads from the rest of the program.
struct EntreesAlarme {
  std::filesystem::path dossier;                                  // data folder (draw-state files)
  std::function<std::vector<std::string>()> jours_enregistres;    // the account's stored day keys
  std::function<std::string()> cle_du_jour;                       // today's key, "%Y-%m-%d"
  std::function<std::optional<double>()> fin_derniere_session;    // end of today's last session
  std::function<bool()> francais;                                 // interface language is "fr"
  std::function<bool()> son_permis;                               // sound on and not silenced
};

struct FicheAlarme {
  std::optional<std::size_t> index_message;
  std::optional<int64_t> retire;
  std::optional<InstantaneAlarme> etat;
  Tirage tirage;
  std::string forme;
  std::vector<std::string> fenetres;
  std::optional<std::string> compte_jusqua;
  uint64_t secondes = 0;
  uint64_t tour = 0;
  int64_t garde = 0;
  bool montre = false, essai = false, essai_demande = false, fini = false, son = false, calme = false;
};

// The payload of the "ecran-rouge" event.
Json contenu_ecran_rouge(const FicheAlarme& fiche, bool francais);

// The style of a normal-tone red screen: from the minute, never a special style twice in a row.
std::string choisir_forme(double maintenant, const std::optional<std::string>& forme_precedente);

// The embedded alarm sound: RIFF/WAVE PCM, 2 channels, 48 kHz, 16-bit, 12 s.
std::span<const std::byte> son_alarme();

inline constexpr const char* prefixe_rouge = "rouge-";

class EtatAlarme : public Alarme {
 public:
  EtatAlarme(Coquille& coquille, Executeur& executeur, Son& son, const Horloge& horloge, EntreesAlarme entrees,
             uint64_t graine = std::random_device{}());

  void montrer_ecran_rouge(bool son, int64_t rang) override;
  void ecran_rouge_fini(std::optional<int64_t> retire, int64_t garde) override;
  void eteindre_ecran_rouge() override;

  // Called by the per-second loop on every tick: the payload to emit to every
  // window, or nothing (no red screen, or the end screen just closed).
  std::optional<Json> tic(const InstantaneAlarme& etat);

  // The settings page's ten-second try. Does nothing while a red screen shows.
  void essayer();

  bool montre() const;
  FicheAlarme copie() const;

 private:
  void ouvrir_rouges();
  void ouvrir_fenetres_rouges();
  void verifier_fermeture(uint64_t tour);
  void fin_essai(uint64_t tour);
  void fermer_rouges(const std::vector<std::string>& etiquettes);
  bool ton_calme(int64_t rang) const;

  Coquille& coquille_;
  Executeur& executeur_;
  Son& son_;
  const Horloge& horloge_;
  EntreesAlarme entrees_;
  mutable std::mutex verrou_;
  FicheAlarme fiche_;
  std::mt19937_64 hasard_;
};

}  // namespace kavro
