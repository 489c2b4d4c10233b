#include "windows/suivi_barre.h"

#include <chrono>

namespace kavro {

void placer_barre(FenetreWeb& barre, int32_t decalage) {
  auto ecran = barre.ecran();
  auto taille = barre.taille();
  if (!ecran || !taille) return;
  const Point cible = cible_barre(*ecran, taille->largeur, decalage);
  if (barre.position() != cible) barre.deplacer(cible);
}

SuiviDeBarre::SuiviDeBarre(EntreesSuiviBarre entrees) : e_(std::move(entrees)), suivi_(e_.zoom) {}

void SuiviDeBarre::tic() {
  FenetreWeb* barre = e_.coquille->fenetre("barre");
  if (!barre || !barre->visible()) return;
  ++compteur_;
  if (compteur_ % 60 == 0 && !e_.coquille->ecrans().empty()) placer_barre(*barre, e_.decalage->load());

  auto pointeur = e_.bureau->pointeur();
  auto position = barre->position();
  if (!pointeur || !position) return;
  const auto principal = e_.coquille->ecran_principal();
  if (compteur_ % 8 == 0)
    plein_ecran_devant_ = principal && est_plein_ecran(e_.bureau->fenetre_devant(), *principal,
                                                       e_.bureau->barre_des_taches_masquee());

  ObservationBarre vue;
  vue.curseur = pointeur->position;
  vue.fenetre = *position;
  vue.echelle_ecran = barre->echelle() > 0 ? barre->echelle() : 1.0;
  auto taille = barre->taille();
  vue.hauteur = taille ? static_cast<int32_t>(taille->hauteur) : 0;
  if (principal) vue.haut_ecran = principal->y;
  vue.plein_ecran_devant = plein_ecran_devant_;
  vue.attente_ia = e_.attente_ia && e_.attente_ia();
  vue.bouton_gauche = pointeur->bouton_gauche;

  const auto actions = suivi_.pas(vue, e_.zones ? e_.zones() : std::vector<Zone>{}, e_.decalage->load(),
                                  e_.barre_ouverte->load());
  if (actions.nouveau_decalage) {
    e_.decalage->store(*actions.nouveau_decalage);
    placer_barre(*barre, *actions.nouveau_decalage);
  }
  if (actions.fermer_panneau) {
    e_.barre_ouverte->store(false);
    e_.coquille->emettre_a("barre", "barre-fermer", nullptr);
  }
  if (actions.ignorer_souris) {
    barre->ignorer_souris(*actions.ignorer_souris);
    barre->discrete();
  }
}

void demarrer_suivi_barre(Executeur& executeur, Coquille& coquille, std::shared_ptr<SuiviDeBarre> suivi) {
  if (coquille.repeter_sur_principal(std::chrono::milliseconds(33), [suivi] { suivi->tic(); })) return;
  // The follower runs for the life of the program, so this self-reference is never released.
  auto tour = std::make_shared<std::function<void()>>();
  *tour = [&executeur, &coquille, suivi, tour] {
    executeur.plus_tard(std::chrono::milliseconds(33), [&coquille, suivi, tour] {
      coquille.sur_principal([suivi, tour] {
        suivi->tic();
        (*tour)();
      });
    });
  };
  (*tour)();
}

}  // namespace kavro
