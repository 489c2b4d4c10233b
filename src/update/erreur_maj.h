#pragma once
// What an update failure says: one sentence of the translation table for the
// user (shown in the pages in their language), and the technical detail
// (libcurl's text, a path, the entry of an archive) for standard error only.
#include <expected>
#include <string>
#include <string_view>
#include <system_error>

namespace kavro {

struct ErreurMaj {
  std::string texte;   // translated
  std::string detail;  // may be empty
  std::string_view cle{};  // the English sentence it was made from (texte_maj), when there is one
  // The standard-error form: the sentence, then the detail in parentheses.
  std::string ligne() const;
  bool operator==(const ErreurMaj&) const = default;
};

template <typename T>
using ResultatMaj = std::expected<T, ErreurMaj>;

// The English sentences (keys of the translation table).
namespace texte_maj {
inline constexpr std::string_view injoignable =
    "Kavro could not reach the update server. Check your connection and try again.";
inline constexpr std::string_view silence =
    "The download stopped: nothing came for 30 seconds. The next try picks up where it stopped.";
inline constexpr std::string_view indisponible = "The update server could not serve this download. Please try again.";
inline constexpr std::string_view verification_impossible =
    "The update server could not say whether there is an update. Please try again later.";
inline constexpr std::string_view illisible = "The update server sent something that is not an update.";
inline constexpr std::string_view adresse = "Enter a valid server URL";
inline constexpr std::string_view non_verifie = "The download could not be verified; your app has been kept.";
inline constexpr std::string_view ecriture =
    "Kavro could not write the update on this computer. Check the free space and try again.";
inline constexpr std::string_view ecriture_interdite =
    "Kavro may not write in its own folder, so the update was not installed. Your installed app has been kept.";
inline constexpr std::string_view redirections =
    "The update server sends Kavro from address to address without end. Please try again later.";
inline constexpr std::string_view place =
    "There is not enough free space for this update: it needs %@ and %@ is free. Kavro keeps room for your data and "
    "tries again later.";
inline constexpr std::string_view archive_abimee =
    "This update's archive is damaged, so it was not installed. Your installed app has been kept.";
inline constexpr std::string_view contenu_refuse =
    "This update holds files Kavro does not accept, so it was not installed. Your installed app has been kept.";
inline constexpr std::string_view demarrage_refuse =
    "The new version did not start, so it was not installed. Your installed app has been kept.";
inline constexpr std::string_view deja_a_jour = "Kavro is up to date";
inline constexpr std::string_view gere_par_systeme =
    "This copy of Kavro is managed by your system: it is updated with your system's other software.";
inline constexpr std::string_view dossier_construction =
    "This copy of Kavro is run from a build folder: it does not update itself.";
inline constexpr std::string_view hors_installation =
    "This copy of Kavro is not in a folder it can update: it does not update itself.";
inline constexpr std::string_view retour = "The update could not start; Kavro went back to %@.";
}  // namespace texte_maj

// The failure with that sentence, translated now.
ErreurMaj erreur_maj(std::string_view texte_anglais, std::string detail = {});

// A write of the update the system refused, on `quoi` (a path): a folder Kavro
// may not write (no permission, read-only) is told apart from a disk that failed.
ErreurMaj erreur_ecriture(std::string_view quoi, int erreur);
ErreurMaj erreur_ecriture(std::string_view quoi, const std::error_code& erreur);

// The standard-error line of a failed automatic update, in the language in use,
// with its line feed.
std::string ligne_maj_ratee(std::string_view detail);

}  // namespace kavro
