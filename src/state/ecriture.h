#pragma once
// Whole-file reads and the atomic write every file of Kavro goes through.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kavro {

// Writes the complete contents through a sibling temporary file that is flushed,
// renamed over the target, and whose folder is then synced. Creates the missing
// parent folders. On any failure the target keeps its previous contents, the
// temporary file is removed and the error of the failed step is returned.
// An empty error_code means success.
std::error_code ecrire_atomiquement(const std::filesystem::path& cible, std::string_view octets);

// The temporary sibling of a target: its extension replaced by "tmp-" + the 32
// hexadecimal digits (reglages.json -> reglages.tmp-<hex>, x -> x.tmp-<hex>).
std::filesystem::path chemin_temporaire(const std::filesystem::path& cible, std::string_view hex32);

// 16 random bytes (a version-4 UUID) as 32 lower-case hexadecimal digits.
std::string hex_aleatoire_32();
// A random version-4 UUID in lower-case hyphenated form (36 characters).
std::string uuid_v4_aleatoire();

// The limit of the small JSON records of the data folder (offline and sent-days
// records, draw state): far above what Kavro writes there.
inline constexpr std::size_t TAILLE_FICHIER_MAX = 1 << 20;

// One read of a whole regular file of at most `plafond` bytes. It is opened
// without waiting (a FIFO or a device is refused, never waited on), links
// followed. Besides the system's errors, a file that is not a regular one, or
// larger than `plafond`, gives an error for which est_abime is true.
std::expected<std::string, std::error_code> lire_fichier_entier(const std::filesystem::path& chemin,
                                                                std::size_t plafond);

// The file is there but cannot be one that Kavro wrote: not a regular file, or
// larger than its kind's limit. Its reader sets it aside like a damaged one.
bool est_abime(const std::error_code& erreur);

// Creates the file `nom` in `dossier`, empty, never over an existing file: when
// "nom.ext" is taken it tries "nom-2.ext", "nom-3.ext"… (the extension is what
// follows the last dot, none when the name starts with it). Makes the folder
// when it is missing. The file exists when this returns, so nobody else takes it.
std::expected<std::filesystem::path, std::error_code> creer_fichier_libre(const std::filesystem::path& dossier,
                                                                           std::string_view nom);

// True for the errors that mean "the file or its folder does not exist".
bool est_introuvable(const std::error_code& erreur);

}  // namespace kavro
