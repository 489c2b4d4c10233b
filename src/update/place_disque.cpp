/*
 * Compares the free room on a volume with a need plus a reserve, and words a shortfall for the
 * user with the need rounded up and the room rounded down.
 */
#include "update/place_disque.h"

#include <fmt/format.h>

#include "state/traduction.h"

namespace kavro {

std::optional<uint64_t> place_disponible(const std::filesystem::path& chemin) {
  std::error_code ec;
  const auto place = std::filesystem::space(chemin, ec);
  if (ec || place.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
  return static_cast<uint64_t>(place.available);
}

std::optional<ErreurMaj> manque_de_place(const std::filesystem::path& chemin, uint64_t besoin, uint64_t reserve) {
  const auto libre = place_disponible(chemin);
  // Stops at UINT64_MAX, as a wrapped sum would look small and seem to fit.
  const uint64_t total = besoin > UINT64_MAX - reserve ? UINT64_MAX : besoin + reserve;
  if (!libre || *libre >= total) return std::nullopt;
  ErreurMaj erreur = erreur_maj(texte_maj::place);
  erreur.texte = traduire_avec_valeurs(texte_maj::place, {taille_lisible(total, true), taille_lisible(*libre, false)});
  erreur.detail = chemin.string();
  return erreur;
}

std::string taille_lisible(uint64_t octets, bool vers_le_haut) {
  constexpr uint64_t mio = uint64_t{1} << 20;
  const uint64_t reste = (octets % mio) * 10;
  // Counts tenths of a MiB: for 1 byte, reste is 10, which gives 1 (0.1) rounded up and 0 rounded
  // down.
  const uint64_t dixiemes = octets / mio * 10 + (vers_le_haut ? (reste + mio - 1) / mio : reste / mio);
  std::string nombre = fmt::format("{}.{}", dixiemes / 10, dixiemes % 10);
  if (est_francais()) nombre[nombre.find('.')] = ',';
  return traduire_avec("%@ MiB", nombre);
}

}  // namespace kavro
