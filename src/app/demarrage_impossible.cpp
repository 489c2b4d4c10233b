/*
 * Builds the start failure message from the folder, the system error and whatever settings can
 * still be read.
 */
#include "app/demarrage_impossible.h"

#include "app/preferences.h"
#include "state/dossier.h"
#include "state/ecriture.h"
#include "state/reglages.h"
#include "state/traduction.h"

namespace kavro {

namespace {

void prendre_la_langue_des_reglages(const std::filesystem::path& dossier) {
  auto contenu = lire_fichier_entier(chemin_reglages(dossier), TAILLE_REGLAGES_MAX);
  if (!contenu) return;
  if (auto reglages = reglages_depuis_texte(*contenu)) appliquer_langue_choisie(reglages->ecrans);
}

}  // namespace

MessageDemarrage message_dossier_non_inscriptible(const std::filesystem::path& dossier, const std::error_code& erreur) {
  // Must come before the first traduire, since every text below depends on the chosen language.
  // Unreadable settings leave the language as it was.
  prendre_la_langue_des_reglages(dossier);
  MessageDemarrage m;
  m.titre = traduire("Kavro cannot start");
  m.texte = erreur_sur(traduire_avec("Kavro cannot write in its data folder %@", dossier.string()), erreur) + ".";
  m.bouton = traduire("Close");
  m.ligne = "kavro: " + m.titre + ". " + m.texte;
  return m;
}

}  // namespace kavro
