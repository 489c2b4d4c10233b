/*
 * Carries out the window, bar and music-relay commands by registering one handler per name with
 * the dispatcher. Handlers keep a reference to the shared context, reach windows through its shell
 * and answer JSON null unless they report a state. Changes to the bar end with the optional
 * `barre_changee` callback.
 */
#include "app/commandes_integrees.h"

#include "app/drapeaux.h"
#include "update/etat_maj.h"
#include "app/fenetres.h"
#include "windows/barre.h"

namespace kavro {
namespace {

Reponse rien() { return Json(nullptr); }

Reponse taille_barre(const ContexteIntegre& c, double largeur, double hauteur) {
  FenetreWeb* barre = c.coquille.fenetre("barre");
  if (!barre) return rien();
  double s = barre->echelle();
  // Written as a negation so that NaN falls back to 1.0 along with zero and negative scales.
  if (!(s > 0)) s = 1.0;
  double t = c.echelle_texte ? c.echelle_texte() : 1.0;
  Taille voulue = taille_barre_physique(largeur, hauteur, s, t);
  auto actuelle = barre->taille();
  if (!actuelle) return rien();
  // Resizes only on a real difference, but the move below runs either way and uses the wanted
  // width, not the one measured before the resize.
  if (*actuelle != voulue) barre->fixer_taille(voulue);
  auto ecran = barre->ecran();
  if (!ecran) return rien();
  barre->deplacer(cible_barre(*ecran, voulue.largeur, decalage_barre.load()));
  return rien();
}

}  // namespace

void enregistrer_commandes_integrees(Repartiteur& r, const ContexteIntegre& c) {
  r.enregistrer("quitter", [&c](const Json&) {
    c.coquille.demander_sortie(0);
    return rien();
  });
  r.enregistrer("ouvrir_kavro", [&c](const Json&) {
    cacher_menu(c.coquille);
    montrer_principale(c.coquille);
    return rien();
  });
  r.enregistrer("ouvrir_page", [&c](const Json& args) {
    cacher_menu(c.coquille);
    // Nothing on screen and no event when the main window is gone.
    if (!c.coquille.fenetre("principale")) return rien();
    montrer_principale(c.coquille);
    c.coquille.emettre_a("principale", "ouvrir-page", args["page"]);
    return rien();
  });
  r.enregistrer("musique_etat", [&c](const Json& args) {
    c.coquille.emettre("musique", args["etat"]);
    return rien();
  });
  r.enregistrer("musique_commande", [&c](const Json& args) {
    // An omitted `valeur` is absent from `args`, so it is relayed as an explicit null.
    Json charge = {{"commande", args["commande"]}, {"valeur", args.value("valeur", Json(nullptr))}};
    c.coquille.emettre_a("principale", "musique-commande", charge);
    return rien();
  });
  r.enregistrer("zones_barre", [&c](const Json& args) {
    std::vector<std::array<double, 4>> rectangles;
    // Built before taking the lock: indexing relies on the `rectangles` kind, four numbers each,
    // and a failed conversion leaves the old zones intact.
    for (const auto& z : args["zones"])
      rectangles.push_back({z[0].get<double>(), z[1].get<double>(), z[2].get<double>(), z[3].get<double>()});
    {
      std::lock_guard garde(c.zones.verrou);
      c.zones.rectangles = std::move(rectangles);
    }
    // Leaving out `ouvert` means closed, not unchanged.
    barre_ouverte.exchange(args.value("ouvert", false));
    if (c.barre_changee) c.barre_changee();
    return rien();
  });
  r.enregistrer("taille_barre", [&c](const Json& args) {
    auto reponse = taille_barre(c, args["largeur"].get<double>(), args["hauteur"].get<double>());
    if (c.barre_changee) c.barre_changee();
    return reponse;
  });
  r.enregistrer("etat_maj", [](const Json&) { return Reponse(serialiser_etat_maj(copier_etat_maj())); });
  // The optional callback is tested on each call; when empty, the answer is false.
  r.enregistrer("micro_allume", [&c](const Json&) { return Reponse(Json(c.micro_allume && c.micro_allume())); });
}

}  // namespace kavro
