#pragma once
// The red-screen message draw: a bag per tone so that every text of a table
// comes once before any repeats, never twice in a row, kept across restarts.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

struct Tirage {
  std::vector<std::string> sac;          // titles not drawn yet this round, in table order
  std::optional<std::string> derniere;   // the title drawn last
  std::optional<std::string> forme;      // style of the last normal-tone red screen
  bool operator==(const Tirage&) const = default;
};

// "ecran-rouge-calme.json" or "ecran-rouge.json" in the data folder.
std::filesystem::path chemin_tirage(const std::filesystem::path& dossier, bool calme);

// Reads leniently: any subset of the keys, unknown keys ignored; a missing or
// invalid file is an empty draw state.
Tirage lire_tirage(const std::filesystem::path& chemin);
Tirage tirage_depuis_texte(std::string_view texte);

// Compact JSON, keys in the order sac, derniere, forme; absent values as null.
std::string texte_tirage(const Tirage& tirage);
// Writes atomically; errors are ignored (only the memory of the bag is lost).
void sauver_tirage(const std::filesystem::path& chemin, const Tirage& tirage);

// Draws the next row of the table of that tone and language, updates the
// state and returns the row's index. Does not save.
std::size_t tirer_dans(Tirage& tirage, bool calme, bool francais, std::mt19937_64& hasard);

// Draws as above, then saves the state to the tone's file in `dossier`.
std::size_t tirer_message(Tirage& tirage, bool calme, bool francais, const std::filesystem::path& dossier,
                          std::mt19937_64& hasard);

// Puts the red-screen delay `d` (seconds) into a text written for three minutes.
std::string mettre_minutes(std::string_view texte, long long d);

}  // namespace kavro
