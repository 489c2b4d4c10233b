#include "engine/etat_compteur.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "engine/fuseau.h"
#include "engine/messagerie.h"
#include "state/traduction.h"

namespace kavro {

namespace {

const char* texte_etat(const Compteur& c) {
  if (c.off_jusqua) return "off";
  if (c.pause) return "pause";
  if (c.en_appel || c.etat == EtatActivite::reunion) return "meeting";
  return "working";
}

template <typename T>
Json ou_nul(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// While saving fails, and for a minute once it works again.
std::optional<NoteSauvegarde> note_sauvegarde(const Compteur& c) {
  const SuiviSauvegarde& s = c.sauvegarde;
  if (!s.depuis) return std::nullopt;
  if (!s.en_echec && en_seconde(c.maintenant()) - *s.depuis >= duree_note_sauvegarde) return std::nullopt;
  return NoteSauvegarde{s.en_echec, *s.depuis};
}

}  // namespace

int64_t Compteur::delai_rouge() const {
  if (releve) return delai_long;
  if (en_seconde(maintenant()) < doux_jusqua) return delai_long;
  return delai_court;
}

void Compteur::couper_tampon(double t) {
  const double fenetre = double(delai_rouge());
  std::erase_if(tampon, [&](const Credit& c) { return t - c.date > fenetre; });
}

void Compteur::adapter_delai(EtatActivite nouvel, std::optional<double> marque, bool pendant_inactif) {
  int64_t s = doux_jusqua;
  int q = serie_rapide;
  bool r = releve;
  const double t_maintenant = maintenant();
  if (nouvel == EtatActivite::actif || nouvel == EtatActivite::defilement) {
    if (pendant_inactif) {
      q = 0;
    } else if (marque) {
      const int64_t t = std::max<int64_t>(en_seconde(t_maintenant - *marque), 0);
      if (t < 60) {
        s = en_seconde(t_maintenant) + 1800;
        if (t <= 9) {
          if (q + 1 >= 3) r = true;
          q = std::min(q + 1, 3);
        } else {
          q = 0;
        }
      } else {
        s = 0;
        q = 0;
        r = false;
      }
    }
  } else if (nouvel == EtatActivite::aucune_session && raison_en_cours &&
             (*raison_en_cours == "idle" || *raison_en_cours == "locked")) {
    s = 0;
    q = 0;
    r = false;
  } else {
    q = 0;
  }
  if (s != doux_jusqua || q != serie_rapide || r != releve) {
    doux_jusqua = s;
    serie_rapide = static_cast<uint8_t>(q);
    releve = r;
    delai_change = true;
  }
}

int64_t Compteur::secondes_du_jour() const {
  return messagerie::secondes_comptees(jour.date, jour.seconds, jour.apps, jour.sites, secondes_ailleurs,
                                       apps_ailleurs);
}

std::string ligne_delai(const Compteur& c) {
  if (c.releve)
    return fmt::format(fmt::runtime(traduire("You always come back quickly, so Kavro waits {} min instead of {}. If "
                                             "you leave for good, it goes back to {} min.")),
                       5, 3, 3);
  if (en_seconde(c.maintenant()) >= c.doux_jusqua)
    return fmt::format(fmt::runtime(traduire("After a red screen, Kavro waits {} min for {} min. {} quick returns in "
                                             "a row, and it is {} min all the time.")),
                       5, 30, 3, 5);
  return fmt::format(
      fmt::runtime(traduire("You just came back: Kavro waits {} min until {}, then goes back to {} min.")), 5,
      heure_courte_locale(c.doux_jusqua).value_or(""), 3);
}

EtatCompteur etat_du_compteur(const Compteur& c) {
  const double t = c.maintenant();
  const int64_t ts = en_seconde(t);
  const VueAppels vue = c.plages_d_appel();
  EtatCompteur e;
  e.statut = nom_etat(c.etat);
  e.sessionEnCours = c.en_session;
  e.secondesSession = c.secondes;
  e.secondesJour = c.secondes_du_jour();
  e.app = c.app;
  e.site = c.site;
  e.graceRestante = c.grace_restante;
  e.progressionDemarrage = std::max<int64_t>(c.progression_demarrage, 0);
  e.enPause = c.pause;
  if (c.pause && c.debutPause) e.pauseDepuis = std::max<int64_t>(en_seconde(t - *c.debutPause), 0);
  e.enAppel = c.en_appel;
  e.appelRestant = appel_restant(vue, ts);
  e.appelPossible = appel_possible(vue, ts);
  e.rougePourSouris = c.rouge_pour_souris;
  e.secondesInactif = en_seconde(c.secondes_inactif);
  e.raisonDeFin = c.raison_de_fin;
  e.enReunion = c.en_reunion;
  e.distrait = c.distrait;
  e.lieuPerdu = c.lieu_perdu;
  e.tache = c.reglages.tache;
  e.ecransRouges = c.jour.idleEvents;
  e.suspendu = c.verrouille;
  e.etat = texte_etat(c);
  if (c.off_depuis) e.offDepuis = en_seconde(*c.off_depuis);
  if (c.off_jusqua) e.offJusqua = en_seconde(*c.off_jusqua);
  e.offJusquaDemain = c.off_demain;
  e.delaiRouge = c.delai_rouge();
  e.delaiLigne = ligne_delai(c);
  e.sauvegarde = note_sauvegarde(c);
  return e;
}

Json etat_en_json(const EtatCompteur& e) {
  Json j = Json::object();
  j["statut"] = e.statut;
  j["sessionEnCours"] = e.sessionEnCours;
  j["secondesSession"] = e.secondesSession;
  j["secondesJour"] = e.secondesJour;
  j["app"] = e.app;
  j["site"] = ou_nul(e.site);
  j["graceRestante"] = e.graceRestante;
  j["progressionDemarrage"] = e.progressionDemarrage;
  j["enPause"] = e.enPause;
  j["pauseDepuis"] = ou_nul(e.pauseDepuis);
  j["enAppel"] = e.enAppel;
  j["appelRestant"] = ou_nul(e.appelRestant);
  j["appelPossible"] = e.appelPossible;
  j["rougePourSouris"] = e.rougePourSouris;
  j["secondesInactif"] = e.secondesInactif;
  j["raisonDeFin"] = ou_nul(e.raisonDeFin);
  j["enReunion"] = e.enReunion;
  j["distrait"] = e.distrait;
  j["lieuPerdu"] = ou_nul(e.lieuPerdu);
  j["tache"] = e.tache;
  j["ecransRouges"] = e.ecransRouges;
  j["suspendu"] = e.suspendu;
  j["etat"] = e.etat;
  j["offDepuis"] = ou_nul(e.offDepuis);
  j["offJusqua"] = ou_nul(e.offJusqua);
  j["offJusquaDemain"] = e.offJusquaDemain;
  if (e.note) {
    Json n = Json::object();
    n["genre"] = e.note->genre == GenreNote::working ? "working" : "pauseReminder";
    n["minutes"] = e.note->minutes;
    j["note"] = std::move(n);
  } else {
    j["note"] = nullptr;
  }
  if (e.noteClan) {
    Json n = Json::object();
    n["gauche"] = e.noteClan->gauche;
    n["droite"] = e.noteClan->droite;
    n["texte"] = e.noteClan->texte;
    n["aller"] = e.noteClan->aller;
    n["charbon"] = e.noteClan->charbon;
    n["fraiche"] = e.noteClan->fraiche;
    if (e.noteClan->bouton) n["bouton"] = *e.noteClan->bouton;
    j["noteClan"] = std::move(n);
  } else {
    j["noteClan"] = nullptr;
  }
  j["delaiRouge"] = e.delaiRouge;
  j["delaiLigne"] = e.delaiLigne;
  if (e.sauvegarde)
    j["sauvegarde"] = Json{{"enEchec", e.sauvegarde->enEchec}, {"depuis", e.sauvegarde->depuis}};
  else
    j["sauvegarde"] = nullptr;
  return j;
}

std::string ecrire_etat(const EtatCompteur& e) { return etat_en_json(e).dump(); }

namespace {

// Away from the computer for this long, the music stops for good (what a hidden main page acts on).
constexpr int64_t secondes_absent = 180;

auto ce_que_voient_les_caches(const EtatCompteur& e) {
  return std::tie(e.statut, e.sessionEnCours, e.enPause, e.enAppel, e.appelPossible, e.rougePourSouris,
                  e.raisonDeFin, e.enReunion, e.distrait, e.lieuPerdu, e.tache, e.ecransRouges, e.suspendu, e.etat,
                  e.offDepuis, e.offJusqua, e.offJusquaDemain, e.delaiRouge);
}

}  // namespace

bool change_pour_les_fenetres_cachees(const EtatCompteur& avant, const EtatCompteur& apres) {
  if ((avant.secondesInactif >= secondes_absent) != (apres.secondesInactif >= secondes_absent)) return true;
  if (avant.pauseDepuis.has_value() != apres.pauseDepuis.has_value()) return true;
  return ce_que_voient_les_caches(avant) != ce_que_voient_les_caches(apres);
}

void restaurer_delai(Compteur& c, const nlohmann::json& ecrans) {
  if (!ecrans.is_object()) return;
  c.serie_rapide = 0;
  if (auto it = ecrans.find("redDelayQuickStreak"); it != ecrans.end() && it->is_number_integer()) {
    if (it->is_number_unsigned())
      c.serie_rapide = static_cast<uint8_t>(std::min<uint64_t>(it->get<uint64_t>(), 3));
    else
      c.serie_rapide = static_cast<uint8_t>(std::clamp<int64_t>(it->get<int64_t>(), 0, 3));
  }
  c.releve = false;
  if (auto it = ecrans.find("redDelayRaised"); it != ecrans.end() && it->is_boolean()) c.releve = it->get<bool>();
  int64_t doux = 0;
  if (auto it = ecrans.find("redDelaySoftUntil"); it != ecrans.end() && it->is_number_integer()) {
    if (it->is_number_unsigned())
      doux = static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), uint64_t(INT64_MAX)));
    else
      doux = it->get<int64_t>();
  }
  c.doux_jusqua = std::clamp<int64_t>(doux, 0, en_seconde(c.maintenant()) + 1800);
}

void ecrire_delai(const Compteur& c, nlohmann::json& ecrans) {
  if (!ecrans.is_object()) ecrans = nlohmann::json::object();
  ecrans["redDelayQuickStreak"] = static_cast<int64_t>(c.serie_rapide);
  ecrans["redDelayRaised"] = c.releve;
  ecrans["redDelaySoftUntil"] = c.doux_jusqua;
}

}  // namespace kavro
