#pragma once
// The downloads of our pages in WebKitGTK: each download the shell took (a
// blob: address of our origin turned into a download by the window's
// navigation rule) gets its file from the core, is written there by WebKit, and
// its end goes back to the core. Main thread only.
#include <string>

#include <webkit2/webkit2.h>

#include "platform/telechargements.h"

namespace kavro {

class TelechargementsGtk : public Telechargements {
 public:
  void brancher(Destination destination, Fin fin) override;
  // A download WebKit started from the page of window `etiquette` ("" when it
  // comes from none of our windows).
  void prendre(WebKitDownload* telechargement, std::string etiquette);

 private:
  struct EnCours;
  static gboolean sur_destination(WebKitDownload* telechargement, gchar* nom, gpointer en_cours);
  static void sur_echec(WebKitDownload* telechargement, GError* erreur, gpointer en_cours);
  static void sur_fin(WebKitDownload* telechargement, gpointer en_cours);

  Destination destination_;
  Fin fin_;
};

}  // namespace kavro
