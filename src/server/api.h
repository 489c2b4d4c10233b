#pragma once
// The pages' one door to the server: a request checked against a fixed list of
// server paths and sent with the session unless it is public.
#include <string_view>

#include "app/repartiteur.h"
#include "platform/types.h"

namespace kavro {

struct Serveur;

bool chemin_permis(std::string_view chemin);

// Arguments: methode, chemin, corps (object or null), public (bool).
Reponse commande_api(Serveur& serveur, const Json& args);

}  // namespace kavro
