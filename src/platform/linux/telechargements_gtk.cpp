/*
 * Follows each WebKit download from `prendre` to its end through three signals that share one
 * `EnCours`. `sur_destination` asks the core for a file, then `sur_echec` or `sur_fin` reports the
 * result through `fin_`. A download without a file is reported to nobody, and `fini` keeps the
 * report to one.
 */
#include "platform/linux/telechargements_gtk.h"

#include <optional>

#include "app/telechargements.h"

namespace kavro {

// What one download needs until it ends; freed with the download object.
struct TelechargementsGtk::EnCours {
  TelechargementsGtk* proprietaire;
  Telechargement demande;
  // Empty until the core has given a file; both end handlers stay silent while it is.
  std::optional<std::filesystem::path> fichier;
  bool fini = false;
};

void TelechargementsGtk::brancher(Destination destination, Fin fin) {
  destination_ = std::move(destination);
  fin_ = std::move(fin);
}

void TelechargementsGtk::prendre(WebKitDownload* telechargement, std::string etiquette) {
  const char* adresse = webkit_uri_request_get_uri(webkit_download_get_request(telechargement));
  // Also refuses everything until `brancher` has supplied a destination.
  if (etiquette.empty() || !destination_ || !adresse || !adresse_telechargeable(adresse)) {
    webkit_download_cancel(telechargement);
    return;
  }
  auto* en_cours = new EnCours{this, {std::move(etiquette), adresse, ""}, std::nullopt};
  // The download owns `en_cours` from here on, so the handlers may use it as long as they are
  // called.
  g_object_set_data_full(G_OBJECT(telechargement), "kavro-telechargement", en_cours,
                         [](gpointer p) { delete static_cast<EnCours*>(p); });
  g_signal_connect(telechargement, "decide-destination", G_CALLBACK(sur_destination), en_cours);
  g_signal_connect(telechargement, "failed", G_CALLBACK(sur_echec), en_cours);
  g_signal_connect(telechargement, "finished", G_CALLBACK(sur_fin), en_cours);
}

gboolean TelechargementsGtk::sur_destination(WebKitDownload* telechargement, gchar* nom, gpointer p) {
  auto* en_cours = static_cast<EnCours*>(p);
  en_cours->demande.nom_propose = nom ? nom : "";
  auto fichier = en_cours->proprietaire->destination_(en_cours->demande);
  if (!fichier) {
    // `fichier` is still empty, so the signals that follow the cancellation report nothing.
    webkit_download_cancel(telechargement);
    return TRUE;
  }
  gchar* uri = g_filename_to_uri(fichier->c_str(), nullptr, nullptr);
  if (!uri) {
    en_cours->fichier = *fichier;
    // `fichier` has to be set first or this would return early. Reporting before the cancellation
    // sets `fini`, so the cancellation's own failure isn't reported as a second end.
    sur_echec(telechargement, nullptr, p);
    webkit_download_cancel(telechargement);
    return TRUE;
  }
  en_cours->fichier = *fichier;
  // The core made this file, empty, for this download alone.
  webkit_download_set_allow_overwrite(telechargement, TRUE);
  webkit_download_set_destination(telechargement, uri);
  g_free(uri);
  return TRUE;
}

void TelechargementsGtk::sur_echec(WebKitDownload*, GError* erreur, gpointer p) {
  auto* en_cours = static_cast<EnCours*>(p);
  if (en_cours->fini || !en_cours->fichier) return;
  en_cours->fini = true;
  // `erreur` is null when `sur_destination` calls this directly, hence the fixed text.
  en_cours->proprietaire->fin_(en_cours->demande, *en_cours->fichier,
                               std::unexpected(std::string(erreur ? erreur->message : "cannot write the file")));
}

void TelechargementsGtk::sur_fin(WebKitDownload*, gpointer p) {
  auto* en_cours = static_cast<EnCours*>(p);
  // WebKit also emits "finished" after "failed"; `fini` stops that from passing for a success.
  if (en_cours->fini || !en_cours->fichier) return;
  en_cours->fini = true;
  en_cours->proprietaire->fin_(en_cours->demande, *en_cours->fichier, {});
}

}  // namespace kavro
