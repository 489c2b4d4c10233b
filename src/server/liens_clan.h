#pragma once
// Clan invitations as links: a kavro:// link, a web link ending in /c/<code>
// or a bare code. Signed out the code is kept until the next sign-in; signed in
// the clan's preview is fetched at once and kept for the main page.
#include <optional>
#include <string>
#include <string_view>

#include "app/repartiteur.h"
#include "platform/types.h"

namespace kavro {

struct Serveur;

// The upper-cased clan code (4 to 16 ASCII letters and digits) of a link or a
// bare code; the empty text when there is none.
std::string code_de_lien(std::string_view texte);

// {"code", "garde": true} signed out (the code is kept in the settings), the
// clan's preview signed in (also kept for lien_en_cours); nothing without a code.
std::optional<Json> resoudre_lien_clan(Serveur& serveur, const std::string& texte);
// Signed in with a kept code: its preview, kept for lien_en_cours. The code stays
// kept until the user joins, the page forgets it or the user signs out.
std::optional<Json> resoudre_code_garde(Serveur& serveur);

// The page's commands: the result of a link text (null without a code; no event,
// no window), and the kept preview handed over once.
Json ouvrir_lien(Serveur& serveur, const std::string& lien);
Json lien_en_cours(Serveur& serveur);

// ouvrir_lien, lien_en_cours, oublier_code_garde.
void enregistrer_commandes_liens_clan(Repartiteur& repartiteur, Serveur& serveur);

}  // namespace kavro
