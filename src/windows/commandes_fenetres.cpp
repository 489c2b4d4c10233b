/*
 * Connects the pages' commands and the tray clicks to the shell's windows and the desktop. A right
 * click stores its point in PointMenu and creates or reloads the menu window; the menu page then
 * sends menu_taille, which reads that point back, places the window and shows it. The full-screen
 * command keeps the main window's earlier geometry in an AvantPleinEcran shared between calls, so
 * that leaving can restore what entering recorded. Failures go back to the page as the error side
 * of a Reponse.
 */
#include "windows/commandes_fenetres.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "state/ecriture.h"
#include "windows/alarme.h"
#include "windows/fenetre.h"
#include "state/traduction.h"

namespace kavro {
namespace {

constexpr const char* etiquette_menu = "menu";

// Standard base64 with canonical padding; surrounding white space already trimmed.
Resultat<std::string> decoder_base64(std::string_view texte) {
  // Empty text passes and decodes to no bytes; enregistrer_image then turns it down for being
  // shorter than a PNG signature.
  if (texte.size() % 4 != 0) return std::unexpected("Invalid input length.");
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/';
    // "=" may stand only in the last two places, and in the last but one only when the last is "="
    // too: "QQ==" and "QUI=" pass, "QQ=A" does not. This is checked here because EVP_DecodeBlock
    // skips white space at the ends and does not report padding.
    const bool remplissage = c == '=' && i + 2 >= texte.size() && (i + 1 == texte.size() || texte.back() == '=');
    if (!alphabet && !remplissage)
      return std::unexpected("Invalid symbol " + std::to_string(static_cast<unsigned char>(c)) + ", offset " +
                             std::to_string(i) + ".");
  }
  std::string octets(texte.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(octets.data()),
                                reinterpret_cast<const unsigned char*>(texte.data()), static_cast<int>(texte.size()));
  if (n < 0) return std::unexpected("Invalid padding.");
  // EVP_DecodeBlock counts padding as zero bytes, so they have to be cut off: "QQ==" returns n =
  // 3, minus 2, leaving the single byte "A".
  const std::size_t remplis = texte.ends_with("==") ? 2 : texte.ends_with("=") ? 1 : 0;
  octets.resize(static_cast<std::size_t>(n) - remplis);
  return octets;
}

DescriptionFenetre description_menu() {
  DescriptionFenetre d;
  d.etiquette = etiquette_menu;
  d.page = "menu.html";
  d.taille = {320, 480};
  d.dessus = true;
  d.focus = true;
  d.barre_des_taches = false;
  d.transparente = true;
  d.fond = fond_menu;
  d.fond_clair = fond_menu_clair;
  return d;
}

void montrer_principale_devant(Coquille& coquille) {
  if (auto* f = coquille.fenetre("principale")) {
    f->restaurer();
    f->montrer();
    f->focaliser();
  }
}

// What the main window looked like before full screen.
struct AvantPleinEcran {
  // Guards the fields below. position and taille hold values whenever enregistre is true, which
  // lets the restoring code dereference them untested.
  std::mutex verrou;
  std::optional<Point> position;
  std::optional<Taille> taille;
  bool maximisee = false;
  bool enregistre = false;
};

Reponse plein_ecran(Coquille& coquille, const Bureau& bureau, AvantPleinEcran& avant, bool actif) {
  FenetreWeb* f = coquille.fenetre("principale");
  if (!f) return std::unexpected(Json("no window"));
  if (actif) {
    // Records only on the way in from a normal window. A repeated request while already full
    // screen would otherwise replace the saved geometry with that of the whole monitor.
    if (!f->en_plein_ecran().value_or(false)) {
      const bool maximisee = f->maximisee().value_or(false);
      auto position = f->position();
      auto taille = f->taille();
      // Without both values nothing is recorded, and leaving falls back to the default size.
      if (position && taille) {
        std::lock_guard garde(avant.verrou);
        avant.position = position, avant.taille = taille, avant.maximisee = maximisee, avant.enregistre = true;
      }
    }
    f->montrer();
    f->focaliser();
    f->au_dessus(true);
    if (auto r = f->plein_ecran(true); !r) return std::unexpected(Json(r.error()));
    return Json(nullptr);
  }
  f->au_dessus(false);
  const bool etait_plein = f->en_plein_ecran().value_or(false);
  // A failure here returns before the record is consumed, so a later attempt can still restore it.
  if (auto r = f->plein_ecran(false); !r) return std::unexpected(Json(r.error()));
  std::optional<Point> position;
  std::optional<Taille> taille;
  bool maximisee = false, enregistre = false;
  {
    // Takes the record and clears it under one lock, so it is restored once. The window calls come
    // after the lock is released.
    std::lock_guard garde(avant.verrou);
    position = avant.position, taille = avant.taille, maximisee = avant.maximisee, enregistre = avant.enregistre;
    avant.position.reset(), avant.taille.reset(), avant.enregistre = false;
  }
  if (enregistre && maximisee) {
    f->maximiser(true);
  } else if (enregistre) {
    f->fixer_taille(*taille);
    f->deplacer(*position);
  } else if (etait_plein) {
    f->maximiser(false);
    std::optional<Taille> ecran;
    if (auto e = f->ecran()) {
      const double s = f->echelle() > 0 ? f->echelle() : 1.0;
      // The monitor's size is divided by the display scale because taille_fenetre_normale works in
      // logical pixels: 2560 × 1440 at 1.25 becomes 2048 × 1152, which gives a 1200 × 760 window
      // at text scale 1.
      ecran = Taille{static_cast<uint32_t>(e->largeur / s), static_cast<uint32_t>(e->hauteur / s)};
    }
    auto normale = taille_fenetre_normale(ecran, lire_echelle_texte(bureau));
    f->taille_minimum(normale.minimum);
    f->taille_logique(normale.taille);
    f->centrer();
  }
  return Json(nullptr);
}

}  // namespace

double lire_echelle_texte(const Bureau& bureau) { return echelle_depuis_pourcentage(bureau.pourcentage_texte()); }

void cacher_menu_plateau(Coquille& coquille) {
  if (auto* f = coquille.fenetre(etiquette_menu)) f->fermer();
}

void clic_icone(const DependancesFenetres& d, const ClicPlateau& clic) {
  if (clic.bouton == BoutonPlateau::Gauche) {
    cacher_menu_plateau(*d.coquille);
    montrer_principale_devant(*d.coquille);
  } else if (clic.bouton == BoutonPlateau::Droit) {
    // The click's own position comes first, then the pointer's. If neither is known an empty point
    // is stored, which also erases the one from the previous click.
    std::optional<PointEcran> point;
    if (clic.position) point = PointEcran{clic.position->first, clic.position->second};
    else if (auto p = d.coquille->pointeur()) point = PointEcran{double(p->x), double(p->y)};
    // Must precede the reload or creation below, since the page's menu_taille reads this point to
    // place the window.
    d.point_menu->retenir(point);
    if (auto* f = d.coquille->fenetre(etiquette_menu)) {
      f->recharger();
    } else if (auto* menu = d.coquille->creer_fenetre(description_menu())) {  // shown by the page's first menu_taille
      // Its page at the desktop's text scale, as the window that menu_taille sizes by it.
      if (const double s = lire_echelle_texte(*d.bureau); zoom_utile(s)) menu->zoom(s);
    }
  }
}

Resultat<std::string> enregistrer_image(Bureau& bureau, const std::string& nom, const std::string& png) {
  auto octets = decoder_base64(sans_blancs(png));
  if (!octets) return std::unexpected(octets.error());
  // Compares the decoded bytes, not the name or a declared type; the size test keeps std::equal
  // from reading past a short result.
  if (octets->size() < 8 || !std::equal(std::begin(signature_png), std::end(signature_png),
                                        reinterpret_cast<const unsigned char*>(octets->data())))
    return std::unexpected("not a png");
  auto racine = bureau.dossier_images();
  if (!racine) racine = bureau.dossier_telechargements();
  if (!racine) return std::unexpected("no pictures folder");
  // nom_image leaves only ASCII letters, digits and "-", so no separator or dot from the page
  // reaches the path.
  auto libre = creer_fichier_libre(*racine / "Kavro", nom_image(nom) + ".png");
  if (!libre) return std::unexpected(traduire_erreur(libre.error()));
  const auto& fichier = *libre;
  std::ofstream sortie(fichier, std::ios::binary | std::ios::trunc);
  sortie.write(octets->data(), static_cast<std::streamsize>(octets->size()));
  // Closing before the test matters: buffered bytes are flushed here, and a full disk may show up
  // only now.
  sortie.close();
  if (!sortie) return std::unexpected("cannot write " + fichier.string());
  bureau.montrer_fichier(fichier);
  return fichier.string();
}

// Each handler holds its own copy of the dependencies, so changing the caller's struct afterwards
// has no effect, and the objects pointed to must outlive the handlers. coquille, bureau and
// point_menu are dereferenced without a test.
void enregistrer_commandes_fenetres(Repartiteur& r, DependancesFenetres d) {
  auto avant = std::make_shared<AvantPleinEcran>();
  r.enregistrer("menu_taille", [d](const Json& args) -> Reponse {
    FenetreWeb* f = d.coquille->fenetre(etiquette_menu);
    // The menu may have been closed before its page's request arrives; that is not an error.
    if (!f) return Json(nullptr);
    const double echelle = f->echelle() > 0 ? f->echelle() : 1.0;
    const double texte = lire_echelle_texte(*d.bureau);
    auto placement = placer_menu(args["largeur"].get<double>(), args["hauteur"].get<double>(), echelle, texte,
                                 d.point_menu->lire(), d.coquille->ecrans(), d.coquille->ecran_principal());
    // Size, shape and position are set before the window is shown, so it does not appear at an old
    // place or size.
    f->fixer_taille(placement.taille);
    f->forme_visible(forme_du_menu(placement.taille, echelle * texte));
    f->deplacer(placement.position);
    f->montrer();
    f->focaliser();
    return Json(nullptr);
  });
  r.enregistrer("fermer_menu", [d](const Json&) -> Reponse {
    cacher_menu_plateau(*d.coquille);
    return Json(nullptr);
  });
  r.enregistrer("enregistrer_image", [d](const Json& args) -> Reponse {
    auto chemin = enregistrer_image(*d.bureau, args["nom"].get<std::string>(), args["png"].get<std::string>());
    if (!chemin) return std::unexpected(Json(chemin.error()));
    return Json(*chemin);
  });
  r.enregistrer("noter_geste", [d](const Json& args) -> Reponse {
    const auto nom = args["nom"].get<std::string>();
    // Other names are dropped silently, and the page gets the same null answer either way.
    if ((nom == "profile-opened" || nom == "card-shared" || nom == "invite-copied") && d.noter_geste) d.noter_geste(nom);
    return Json(nullptr);
  });
  r.enregistrer("ouvrir_adresse", [d](const Json& args) -> Reponse {
    auto adresse = adresse_permise(args["adresse"].get<std::string>());
    if (!adresse) return std::unexpected(Json("refused"));
    if (auto ouvert = d.bureau->ouvrir_adresse(*adresse); !ouvert) return std::unexpected(Json(ouvert.error()));
    return Json(nullptr);
  });
  r.enregistrer("plein_ecran", [d, avant](const Json& args) -> Reponse {
    return plein_ecran(*d.coquille, *d.bureau, *avant, args["actif"].get<bool>());
  });
  r.enregistrer("echelle_du_texte", [d](const Json&) -> Reponse { return Json(lire_echelle_texte(*d.bureau)); });
  r.enregistrer("notifications_permises", [d](const Json&) -> Reponse {
    // An empty function reads as false; calling it would throw.
    return Json(d.notifications_permises && d.notifications_permises());
  });
  // Tested once, at registration: with a null alarm the command does not exist at all.
  if (d.alarme)
    r.enregistrer("essayer_ecran_rouge", [d](const Json&) -> Reponse {
      d.alarme->essayer();
      return Json(nullptr);
    });
}

}  // namespace kavro
