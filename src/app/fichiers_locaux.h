#pragma once
// Music files of the user's disk given to the pages by path, through the
// "kavro-fichier" scheme, only inside the scope of the data folder:
// the files directly in "musique/" and every file below "musique-origine/".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/actifs.h"

namespace kavro {

// "kavro-fichier://localhost/" + the percent-encoded path (what pages load).
std::string adresse_fichier_local(std::string_view chemin);

// The path named by a "kavro-fichier" address, percent-decoded; nothing when
// the address is not of our scheme or names no absolute path.
std::optional<std::string> chemin_d_adresse(std::string_view adresse);

// The real path (symbolic links and ".." resolved) of a regular file inside
// the scope of `dossier_donnees`; nothing otherwise.
std::optional<std::filesystem::path> dans_la_portee(const std::filesystem::path& chemin,
                                                    const std::filesystem::path& dossier_donnees);

// A byte range, both ends included.
struct Plage {
  uint64_t debut = 0, fin = 0;
  bool operator==(const Plage&) const = default;
};
enum class LecturePlage { Absente, Valide, Insatisfiable };
struct PlageDemandee {
  LecturePlage etat = LecturePlage::Absente;
  Plage plage;
};
// The "Range" header for a file of `taille` bytes. A header that is not one
// "bytes=" range counts as absent (the whole file is sent).
PlageDemandee lire_plage(std::string_view entete, uint64_t taille);

// Request → response: 200 with the file, 206 with the asked range, 403 outside
// the scope, 404 when nothing can be read, 416 for a range past the end.
ReponseActif servir_fichier_local(std::string_view adresse, std::string_view entete_plage,
                                  const std::filesystem::path& dossier_donnees);

}  // namespace kavro
