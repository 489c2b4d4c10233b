/*
 * Reads the red-screen delays and the off period back from a JSON object, tolerating missing or
 * mistyped members: delays keep their defaults, while an off period without both bounds is dropped
 * whole.
 */
#include "app/construction_compteur.h"

#include <algorithm>
#include <cmath>

namespace kavro {
namespace {

// A whole number as JSON writes one (no fraction), clamped into 64 bits.
std::optional<int64_t> entier(const Json& ecrans, const char* cle) {
  if (!ecrans.is_object()) return std::nullopt;
  auto it = ecrans.find(cle);
  if (it == ecrans.end()) return std::nullopt;
  // Tested first because is_number_integer is also true for unsigned values, and one above
  // INT64_MAX would not fit. A fraction such as 2.0 is refused.
  if (it->is_number_unsigned()) return int64_t(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX));
  if (it->is_number_integer()) return it->get<int64_t>();
  return std::nullopt;
}

const Json* membre(const Json& ecrans, const char* cle) {
  if (!ecrans.is_object()) return nullptr;
  auto it = ecrans.find(cle);
  return it == ecrans.end() ? nullptr : &*it;
}

}  // namespace

DelaisRouges lire_delais_rouges(const Json& ecrans, double maintenant) {
  DelaisRouges d;
  if (auto serie = entier(ecrans, "redDelayQuickStreak")) d.serie_rapide = int(std::clamp<int64_t>(*serie, 0, 3));
  if (auto* releve = membre(ecrans, "redDelayRaised"); releve && releve->is_boolean()) d.releve = releve->get<bool>();
  if (auto doux = entier(ecrans, "redDelaySoftUntil"); doux && *doux >= 0) {
    // At most 1800 past `maintenant`: with 1000.5 the ceiling is 2800.5, so 5000 becomes 2800 and
    // 2000 stays.
    double plafond = maintenant + 1800;
    d.doux_jusqua = double(*doux) > plafond ? int64_t(std::floor(plafond)) : *doux;
  }
  return d;
}

std::optional<PeriodeOff> lire_periode_off(const Json& ecrans) {
  auto* depuis = membre(ecrans, "workOffSince");
  auto* jusqua = membre(ecrans, "workOffUntil");
  // Unlike the delays, these bounds may have fractions.
  if (!depuis || !jusqua || !depuis->is_number() || !jusqua->is_number()) return std::nullopt;
  PeriodeOff p{depuis->get<double>(), jusqua->get<double>(), false};
  if (auto* demain = membre(ecrans, "workOffUntilTomorrow"); demain && demain->is_boolean())
    p.jusqua_demain = demain->get<bool>();
  return p;
}

}  // namespace kavro
