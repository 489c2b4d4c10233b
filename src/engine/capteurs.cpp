#include "engine/capteurs.h"

#include "state/traduction.h"

namespace kavro {

void EtatCapteurs::signaler_activite(bool actif) {
  std::lock_guard garde(rappel_activite.verrou);
  if (rappel_activite.valeur) rappel_activite.valeur(actif);
}

void EtatCapteurs::installer_reaction(std::function<void(bool)> reaction) {
  std::function<void(bool)> ancienne;
  {
    std::lock_guard garde(rappel_activite.verrou);
    ancienne = std::exchange(rappel_activite.valeur, std::move(reaction));
  }
}

double EtatCapteurs::secondes_inactif_systeme() const {
  if (!inactivite) return 0.0;
  return inactivite->secondes_inactif().value_or(0.0);
}

CompteursEntrees EtatCapteurs::prendre_compteurs() {
  return entrees.avec([](EntreesBrutes& e) {
    CompteursEntrees c{e.clics, e.touches, e.changements_app, e.entrees_logicielles};
    e.clics = e.touches = e.changements_app = e.entrees_logicielles = 0;
    return c;
  });
}

void noter_entree(EntreesBrutes& e, GenreEntree genre, bool injecte, double t) {
  switch (genre) {
    case GenreEntree::mouvement:
    case GenreEntree::clic:
      e.souris = t;
      if (injecte) {
        e.souris_injectee = t;
      } else {
        e.souris_physique = t;
        if (genre == GenreEntree::clic) ++e.clics;
      }
      break;
    case GenreEntree::touche_enfoncee:
      e.touche_enfoncee = t;
      if (injecte) {
        e.clavier_injecte = t;
      } else {
        e.touche_enfoncee_physique = t;
        ++e.touches;
      }
      break;
    case GenreEntree::touche_relachee:
      e.touche_relachee = t;
      if (injecte)
        e.clavier_injecte = t;
      else
        e.touche_relachee_physique = t;
      break;
  }
  if (injecte) ++e.entrees_logicielles;
}

std::optional<std::pair<GenreEntree, bool>> classer_entree(const EntreeBrute& entree) {
  using T = EntreeBrute::Type;
  auto genre = [&](GenreEntree g) { return std::optional(std::pair(g, entree.injecte)); };
  switch (entree.type) {
    case T::mouvement:
      if (entree.mouvement_nul) return std::nullopt;
      return genre(GenreEntree::mouvement);
    case T::bouton_enfonce:
      // Buttons 4 to 7 are the vertical and horizontal wheel: a turn is a move.
      if (entree.bouton >= 4 && entree.bouton <= 7) return genre(GenreEntree::mouvement);
      if (entree.bouton == 0) return std::nullopt;
      return genre(GenreEntree::clic);
    case T::bouton_relache:
      return std::nullopt;
    case T::touche_enfoncee:
      return genre(GenreEntree::touche_enfoncee);
    case T::touche_relachee:
      return genre(GenreEntree::touche_relachee);
  }
  return std::nullopt;
}

std::optional<bool> traduire_evenement(EvenementSession evenement, std::atomic<bool>& session_verrouillee) {
  using E = EvenementSession;
  switch (evenement) {
    case E::verrouillage:
      session_verrouillee.exchange(true);
      return false;
    case E::deverrouillage:
      session_verrouillee.exchange(false);
      return true;
    case E::verrouillee_au_depart:
      session_verrouillee.exchange(true);
      return std::nullopt;
    case E::deconnexion:
    case E::fermeture:
    case E::veille:
    case E::ecran_eteint:
      return false;
    // Coming back to a session (a user or VT switch) sends no unlock: it is
    // active again unless it is still locked.
    case E::session_active:
    case E::reveil:
    case E::ecran_allume:
      if (session_verrouillee.load()) return std::nullopt;
      return true;
    case E::ecran_attenue:
      return std::nullopt;
  }
  return std::nullopt;
}

void RecepteurEtat::entree(const EntreeBrute& brute) {
  if (relais_) relais_(brute);
  auto classee = classer_entree(brute);
  if (!classee) return;
  double t = horloge_.maintenant();
  etat_->entrees.avec([&](EntreesBrutes& e) { noter_entree(e, classee->first, classee->second, t); });
}

void RecepteurEtat::evenement(EvenementSession evenement) {
  if (auto actif = traduire_evenement(evenement, etat_->session_verrouillee)) etat_->signaler_activite(*actif);
}

Resultat<std::shared_ptr<EtatCapteurs>> demarrer_capteurs(ConfigurationCapteurs c) {
  auto etat = std::make_shared<EtatCapteurs>();
  etat->inactivite = c.inactivite;
  auto corps = [etat, source = c.source, horloge = c.horloge, perdu = c.sur_affichage_perdu,
                relais = c.relais_entrees] {
    if (!source) return;
    RecepteurEtat recepteur(etat, *horloge, relais);
    if (source->ecouter(recepteur) == FinEcoute::affichage_perdu && perdu) perdu();
  };
  if (!c.fils || !c.horloge || !c.fils->demarrer("kavro-capteurs", pile_par_defaut, corps))
    return std::unexpected("fil des capteurs");
  return etat;
}

std::optional<std::string> message_wayland(std::string_view type_de_session) {
  if (type_de_session != "wayland") return std::nullopt;
  return traduire(
      "kavro: Wayland session: the typing, the window in front and the browser address of Wayland apps "
      "cannot be seen; only X11 (XWayland) windows are followed");
}

}  // namespace kavro
