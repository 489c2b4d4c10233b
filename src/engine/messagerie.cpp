/*
 * Recognises messaging applications and sites by name and takes their time beyond one hour a day
 * off the counted total. Names go through normaliser_nom before they are compared with the fixed
 * lists, so case, surrounding blanks and invisible marks do not matter. secondes_comptees combines
 * the resulting sum with the start day of the rule.
 */
#include "engine/messagerie.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kavro::messagerie {

namespace {

constexpr std::string_view debut_de_la_regle = "2026-10-26";

// UTF-8 forms of U+200B..U+200F, U+202A..U+202E, U+2066..U+2069 and U+FEFF.
bool est_invisible(std::string_view s, std::size_t i, std::size_t& longueur) {
  // All the listed marks take three bytes, so a shorter tail cannot hold one. `longueur` means
  // something only when the result is true.
  if (i + 3 > s.size()) return false;
  const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]),
             c = static_cast<unsigned char>(s[i + 2]);
  longueur = 3;
  if (a == 0xE2 && b == 0x80 && c >= 0x8B && c <= 0x8F) return true;
  if (a == 0xE2 && b == 0x80 && c >= 0xAA && c <= 0xAE) return true;
  if (a == 0xE2 && b == 0x81 && c >= 0xA6 && c <= 0xA9) return true;
  if (a == 0xEF && b == 0xBB && c == 0xBF) return true;
  return false;
}

bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool commence_par(std::string_view s, std::string_view debut) { return s.substr(0, debut.size()) == debut; }
bool finit_par(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.substr(s.size() - fin.size()) == fin;
}

constexpr std::array<std::string_view, 6> apps_exactes = {"messages", "nachrichten", "mensajes",
                                                          "messaggi", "mensagens", "berichten"};
constexpr std::array<std::string_view, 3> apps_prefixes = {"discord", "whatsapp", "telegram"};
// Discord's main, former and invitation domains, WhatsApp's domain, Telegram's web client.
constexpr std::array<std::string_view, 5> domaines = {"discord.com", "discordapp.com", "discord.gg",
                                                      "whatsapp.com", "web.telegram.org"};

bool app_de_messagerie(const std::string& nom) {
  const std::string n = normaliser_nom(nom);
  // Whole names must be equal here, while the next list accepts anything that starts with an
  // entry: "discord canary" matches, "messages archive" does not.
  for (auto e : apps_exactes)
    if (n == e) return true;
  for (auto p : apps_prefixes)
    if (commence_par(n, p)) return true;
  return false;
}

bool site_de_messagerie(const std::string& nom) {
  std::string n = normaliser_nom(nom);
  if (commence_par(n, "www.")) n.erase(0, 4);
  for (auto d : domaines)
    if (n == d || finit_par(n, std::string(".") + std::string(d))) return true;
  return false;
}

}  // namespace

std::string normaliser_nom(const std::string& nom) {
  std::string propre;
  propre.reserve(nom.size());
  for (std::size_t i = 0; i < nom.size();) {
    std::size_t longueur = 0;
    // Marks are dropped before trimming, otherwise a blank behind a leading mark would stay and
    // the name would not match.
    if (est_invisible(nom, i, longueur)) {
      i += longueur;
      continue;
    }
    propre += nom[i++];
  }
  std::size_t debut = 0, fin = propre.size();
  while (debut < fin && est_blanc(propre[debut])) ++debut;
  while (fin > debut && est_blanc(propre[fin - 1])) --fin;
  propre = propre.substr(debut, fin - debut);
  // Only ASCII letters are lowered; the bytes of multi-byte UTF-8 characters pass through
  // unchanged.
  std::transform(propre.begin(), propre.end(), propre.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
  return propre;
}

int64_t secondes_messagerie(const Comptes& apps, const Comptes& sites) {
  int64_t m = 0;
  // Negative entries count as zero, so a bad figure cannot offset real messaging time.
  for (const auto& [nom, s] : apps)
    if (app_de_messagerie(nom)) m += std::max<int64_t>(s, 0);
  for (const auto& [nom, s] : sites)
    if (site_de_messagerie(nom)) m += std::max<int64_t>(s, 0);
  return m;
}

bool regle_en_vigueur(const std::string& cle_jour) {
  const std::string_view debut = std::string_view(cle_jour).substr(0, 10);
  // Year-month-day keys sort as text in date order, so no parsing is needed; the start day itself
  // is included.
  if (debut != debut_de_la_regle) return debut > debut_de_la_regle;
  return cle_jour.size() >= debut_de_la_regle.size();
}

int64_t secondes_comptees(const std::string& cle_jour, int64_t a, const Comptes& apps, const Comptes& sites,
                          int64_t b, const Comptes& apps_ailleurs) {
  // Both application maps feed one sum, so the free hour is shared and not granted twice. With
  // 3000 s in `apps` and 1000 s in `apps_ailleurs`, the excess is 400 s; a = 5000 and b = 2000
  // then give 6600.
  const int64_t m = secondes_messagerie(apps, sites) + secondes_messagerie(apps_ailleurs, {});
  const int64_t exces = regle_en_vigueur(cle_jour) && m > 3600 ? m - 3600 : 0;
  int64_t total = std::max<int64_t>(a, 0) + std::max<int64_t>(b, 0);
  // Taking off at most the total keeps the result from going below zero.
  total -= std::min(total, exces);
  return std::max<int64_t>(total, 0);
}

}  // namespace kavro::messagerie
