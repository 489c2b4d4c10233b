#pragma once
// Music commands: the track lists per style, and the tracks themselves fetched
// from the server once into a cache folder the pages may play from.
#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/repartiteur.h"
#include "platform/types.h"
#include "state/coeur.h"

namespace kavro {

inline constexpr std::array<std::string_view, 3> STYLES_MUSIQUE{"Techno", "Rap", "Smooth"};
extern const std::array<std::string_view, 34> PISTES;

inline constexpr std::chrono::seconds delai_styles{20};
inline constexpr std::chrono::seconds delai_piste{180};
inline constexpr std::size_t plafond_styles = 1 << 20;   // styles.json
inline constexpr std::size_t plafond_piste = 64 << 20;   // one track

// "Style/stem.ext" → (style, "stem.ext"), or nothing when the name breaks a rule.
std::optional<std::pair<std::string, std::string>> lire_chemin_style(std::string_view nom);
bool nom_de_style_valide(std::string_view style, std::string_view nom);

// <data>/musique-origine, after removing the earlier cache <data>/musique.
std::filesystem::path dossier_musique(const std::filesystem::path& donnees);

// Whether a body can be the audio file `fichier` names (MP3 for ".mp3", else MP4).
bool ressemble_a_de_l_audio(std::string_view fichier, std::string_view corps);

// The cached track's path, downloading it first when missing; or an error text.
Resultat<std::string> telecharger_piste(const Coeur& coeur, const std::filesystem::path& dossier,
                                        std::string_view fichier, std::string_view chemin_serveur);

// The reply of `musique_styles`: {"Techno": [...], "Rap": [...], "Smooth": [...]}, or {}.
Json musique_styles(const Coeur& coeur);
// The reply of `musique_piste`: the local path, or an error text.
Resultat<std::string> musique_piste(const Coeur& coeur, std::string_view nom);

// Registers `musique_styles` and `musique_piste`.
void enregistrer_commandes_musique(Repartiteur& repartiteur, std::shared_ptr<Coeur> coeur);

}  // namespace kavro
