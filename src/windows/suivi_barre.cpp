#include "windows/suivi_barre.h"

namespace kavro {

void placer_barre(FenetreWeb& barre, int32_t decalage) {
  auto ecran = barre.ecran();
  auto taille = barre.taille();
  if (!ecran || !taille) return;
  const Point cible = cible_barre(*ecran, taille->largeur, decalage);
  if (barre.position() != cible) barre.deplacer(cible);
}

SuiviDeBarre::SuiviDeBarre(EntreesSuiviBarre entrees) : e_(std::move(entrees)) {}

void SuiviDeBarre::demarrer() {
  std::weak_ptr<SuiviDeBarre> faible = weak_from_this();
  e_.bureau->ecouter(EcouteBureau{
      .devant_change = [faible] { if (auto soi = faible.lock()) soi->devant_change(); },
      .ecrans_changes = [faible] { if (auto soi = faible.lock()) soi->ecrans_changes(); },
  });
  devant_change();
  regarder();
}

void SuiviDeBarre::signaler() { poster(&SuiviDeBarre::regarder); }

void SuiviDeBarre::poster(void (SuiviDeBarre::*travail)()) {
  e_.coquille->sur_principal([soi = shared_from_this(), travail] { ((*soi).*travail)(); });
}

void SuiviDeBarre::entree_brute(const EntreeBrute& entree) {
  using Type = EntreeBrute::Type;
  if (entree.type == Type::bouton_enfonce && entree.bouton == 1) {
    if (veut_clics_.load()) poster(&SuiviDeBarre::clic);
  } else if (entree.type == Type::mouvement) {
    // One hand-over until the next step has read the pointer.
    if (veut_mouvements_.load() && !mouvement_transmis_.exchange(true)) poster(&SuiviDeBarre::prevoir_pas);
  }
}

void SuiviDeBarre::prevoir_pas() {
  if (pas_prevu_) return;
  pas_prevu_ = true;
  e_.coquille->plus_tard_sur_principal(pas_glissement, [soi = shared_from_this()] {
    soi->pas_prevu_ = false;
    soi->mouvement_transmis_ = false;
    soi->regarder();
  });
}

void SuiviDeBarre::regarder() {
  FenetreWeb* barre = e_.coquille->fenetre("barre");
  if (!barre || !barre->visible()) {
    veut_clics_ = false;
    veut_mouvements_ = false;
    return;
  }
  ++regards_;
  appliquer_forme(*barre);
  const bool ouvert = e_.barre_ouverte->load();
  veut_clics_ = ouvert;
  veut_mouvements_ = plein_ecran_devant_;

  ObservationBarre vue;
  if (auto principal = e_.coquille->ecran_principal()) vue.haut_ecran = principal->y;
  auto taille = barre->taille();
  vue.hauteur = taille ? static_cast<int32_t>(taille->hauteur) : 0;
  vue.plein_ecran_devant = plein_ecran_devant_;
  vue.attente_ia = e_.attente_ia && e_.attente_ia();
  if (plein_ecran_devant_) {
    // Only over a full-screen program does the pointer count: the top edge reveals the bar.
    auto pointeur = e_.bureau->pointeur();
    if (!pointeur) return;
    vue.curseur = pointeur->position;
  }
  if (auto nouveau = suivi_.pas(vue, e_.decalage->load(), ouvert)) {
    e_.decalage->store(*nouveau);
    placer_barre(*barre, *nouveau);
    prevoir_pas();  // until the bar is where it must be
  }
}

// The one place the bar's shapes follow its zones: the window is re-shaped
// only when the shape changes (new zones, or another display scale). The zones
// take the clicks, and are all that is drawn where the desktop cannot show the
// clear space around the pill. Before the page has sent any, no visible shape
// is asked for: a window with nothing to draw counts as hidden, and a hidden
// page stops laying itself out, so it would never send them (the shell then
// draws a single pixel of the window where the desktop cannot show clear space).
void SuiviDeBarre::appliquer_forme(FenetreWeb& barre) {
  const double echelle = barre.echelle() > 0 ? barre.echelle() : 1.0;
  auto forme = forme_des_zones(e_.zones ? e_.zones() : std::vector<Zone>{}, echelle * e_.zoom);
  if (forme_ == forme) return;
  barre.forme_entree(forme);
  barre.forme_visible(forme.empty() ? std::nullopt : std::optional(forme));
  forme_ = std::move(forme);
}

void SuiviDeBarre::clic() {
  if (!e_.barre_ouverte->load()) return;
  FenetreWeb* barre = e_.coquille->fenetre("barre");
  if (!barre || !barre->visible()) return;
  ++regards_;
  auto pointeur = e_.bureau->pointeur();
  auto position = barre->position();
  if (!pointeur || !position) return;
  const double echelle = barre->echelle() > 0 ? barre->echelle() : 1.0;
  if (dans_zones(e_.zones ? e_.zones() : std::vector<Zone>{}, pointeur->position, *position, echelle * e_.zoom))
    return;
  e_.barre_ouverte->store(false);
  e_.coquille->emettre_a("barre", "barre-fermer", nullptr);
  regarder();  // with the panel closed the bar may slide away
}

void SuiviDeBarre::devant_change() {
  const auto principal = e_.coquille->ecran_principal();
  const bool plein = principal && est_plein_ecran(e_.bureau->fenetre_devant(), *principal,
                                                  e_.bureau->barre_des_taches_masquee());
  if (plein == plein_ecran_devant_) return;
  plein_ecran_devant_ = plein;
  regarder();
}

void SuiviDeBarre::ecrans_changes() {
  FenetreWeb* barre = e_.coquille->fenetre("barre");
  if (barre && barre->visible() && !e_.coquille->ecrans().empty()) placer_barre(*barre, e_.decalage->load());
  devant_change();  // the primary monitor may have changed
  regarder();
}

}  // namespace kavro
