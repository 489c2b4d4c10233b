#pragma once
// Downloads of our own pages (the account export…): only blob: addresses of our
// own origin are taken; each goes into the user's download folder under a name
// no other file has, and its page hears how it ended through the event
// "telechargement" {fichier, ok, erreur}.
#include <string>
#include <string_view>

#include "platform/bureau.h"
#include "platform/coquille.h"
#include "platform/telechargements.h"

namespace kavro {

// A blob: address made by one of our pages.
bool adresse_telechargeable(std::string_view adresse);

// The name a page asked for, made safe as a file name in one folder (no path,
// no control characters, no leading dot, at most 150 bytes); never empty.
std::string nom_de_telechargement(std::string_view propose);

// From now on the shell's downloads are written as above.
void brancher_telechargements(Telechargements& telechargements, Bureau& bureau, Coquille& coquille);

}  // namespace kavro
