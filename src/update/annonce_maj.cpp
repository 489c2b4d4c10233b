/*
 * Decides whether a new version is worth a desktop notification, builds its wording and remembers
 * that it was shown. The delayed task calls annoncer_maj, which works on a copy of the update
 * state and passes a series of checks before it shows anything. The text goes through a small
 * pipeline: pick the notes, take one usable line, drop a prefix the title already covers, then
 * shorten. Shortening works on code points, so a cut never splits a UTF-8 sequence.
 */
#include "update/annonce_maj.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cctype>

#include <fmt/format.h>

#include "state/coeur.h"
#include "state/temps.h"
#include "state/texte.h"
#include "update/etat_maj.h"

namespace kavro {
namespace {

constexpr std::string_view cle_annoncee = "majAnnoncee";
// Counted in code points before the ellipsis is added, so a text without spaces can come out at
// 141.
constexpr size_t longueur_max = 140;

// The code points of a UTF-8 text (the notes come from JSON: valid UTF-8).
std::u32string points(std::string_view t) {
  std::u32string r;
  for (size_t i = 0; i < t.size();) {
    auto c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the length of the sequence: for "é" (C3 A9) n is 2, C3 & 1F leaves 3,
    // and 3 << 6 | 29 gives E9.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t p = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n && i + k < t.size(); ++k) p = (p << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    r += p;
    i += n;
  }
  return r;
}

std::string utf8(std::u32string_view p) {
  std::string r;
  for (char32_t c : p) {
    if (c < 0x80) {
      r += char(c);
    } else if (c < 0x800) {
      r += char(0xC0 | (c >> 6));
      r += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      r += char(0xE0 | (c >> 12));
      r += char(0x80 | ((c >> 6) & 0x3F));
      r += char(0x80 | (c & 0x3F));
    } else {
      r += char(0xF0 | (c >> 18));
      r += char(0x80 | ((c >> 12) & 0x3F));
      r += char(0x80 | ((c >> 6) & 0x3F));
      r += char(0x80 | (c & 0x3F));
    }
  }
  return r;
}

// Upper case of one code point, by the Unicode tables of the C.UTF-8 locale.
char32_t majuscule(char32_t c) {
  // Created on the first call and kept for the life of the process; if it cannot be created, only
  // ASCII letters are raised.
  static locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (!unicode) return c < 0x80 ? char32_t(std::toupper(int(c))) : c;
  return char32_t(towupper_l(wint_t(c), unicode));
}

// The first line of the notes that is not empty once trimmed and rid of list marks.
std::optional<std::string> premiere_ligne(std::string_view notes) {
  while (!notes.empty()) {
    auto fin = notes.find('\n');
    std::string_view ligne = notes.substr(0, fin);
    notes = fin == std::string_view::npos ? std::string_view() : notes.substr(fin + 1);
    if (ligne.ends_with('\r')) ligne.remove_suffix(1);
    ligne = sans_blancs(ligne);
    // Marks are stripped only while they touch each other: "-- x" gives "x", but "- * x" gives "*
    // x", because the blank ends the loop.
    for (;;) {
      if (ligne.starts_with('-') || ligne.starts_with('*')) ligne.remove_prefix(1);
      else if (ligne.starts_with("\u2022")) ligne.remove_prefix(3);
      else break;
    }
    ligne = sans_blancs(ligne);
    if (!ligne.empty()) return std::string(ligne);
  }
  return std::nullopt;
}

std::string raccourcir(std::string ligne) {
  std::u32string p = points(ligne);
  if (p.size() > 0 && p[0] != 0) p[0] = majuscule(p[0]);
  if (p.size() <= longueur_max) return utf8(p);
  p.resize(longueur_max);
  // Cuts back to the last space so that no half word is shown; without a space, all 140 points
  // stay.
  if (auto espace = p.rfind(U' '); espace != std::u32string::npos) p.resize(espace);
  static constexpr std::u32string_view fin_a_retirer = U" ,;:.\u2014\u2013-";
  while (!p.empty() && fin_a_retirer.find(p.back()) != std::u32string_view::npos) p.pop_back();
  return utf8(p) + "\u2026";
}

}  // namespace

std::string titre_annonce(const Manifeste& m, bool francais) {
  return fmt::format(fmt::runtime(francais ? "Kavro {} est disponible" : "Kavro {} is available"), m.version);
}

std::string corps_annonce(const Manifeste& m, bool francais) {
  std::optional<std::string> notes;
  // Blank French notes count as absent, so a French reader then gets the general notes.
  if (francais && m.notesFr && !sans_blancs(*m.notesFr).empty()) notes = m.notesFr;
  else notes = m.notes;
  auto ligne = notes ? premiere_ligne(*notes) : std::nullopt;
  if (!ligne)
    return francais ? "Mets à jour depuis le menu de la flamme ou dans Réglages."
                    : "Update from the flame's menu or in Settings.";
  // With version 1.24.0, "Kavro for Linux 1.24.0: faster start" becomes "faster start", and
  // raccourcir then makes it "Faster start".
  for (const char* modele : {"Kavro for Windows {}:", "Kavro for Linux {}:", "Kavro {}:"}) {
    const std::string prefixe = fmt::format(fmt::runtime(modele), m.version);
    if (ligne->starts_with(prefixe)) {
      *ligne = std::string(sans_blancs(std::string_view(*ligne).substr(prefixe.size())));
      break;
    }
  }
  return raccourcir(*ligne);
}

void tache_annonce(EntreesAnnonce entrees) {
  // Read before the capture moves the struct; the lambda then owns its inputs, including a share
  // of `coeur`.
  Executeur* executeur = entrees.executeur;
  executeur->plus_tard(std::chrono::seconds(60), [entrees = std::move(entrees)] { annoncer_maj(entrees); });
}

// Needs `coeur`, `horloge` and `heure_locale` to be set. An early return records nothing, so the
// version can still be announced by a later call.
void annoncer_maj(const EntreesAnnonce& e) {
  const EtatMaj etat = copier_etat_maj();
  if (!etat.enLigne || !etat.disponible || etat.installationEnCours) return;
  const Manifeste& m = *etat.enLigne;

  std::optional<std::string> annoncee;
  const Reglages reglages = lire_reglages(*e.coeur);
  if (reglages.ecrans.is_object())
    if (auto it = reglages.ecrans.find(std::string(cle_annoncee)); it != reglages.ecrans.end() && it->is_string())
      annoncee = it->get<std::string>();

  // Without a callback the user is taken to be busy, and nothing is shown.
  const bool occupe = e.occupe ? e.occupe() : true;
  const int heure = e.heure_locale(kavro::maintenant(*e.horloge));
  if (!plus_recente(m.version, version_kavro()) || occupe) return;
  if (annoncee && !plus_recente(m.version, *annoncee)) return;
  // Both bounds are included: from 8:00 to 21:59 local time.
  if (heure < 8 || heure > 21) return;

  const bool francais = e.francais && e.francais();
  if (!e.notifications) return;
  DescriptionAnnonce annonce{.lancement = "kavro-maj", .lignes = {titre_annonce(m, francais), corps_annonce(m, francais)}};
  auto ouvrir = e.ouvrir_mises_a_jour;
  auto montree = e.notifications->montrer(annonce, [ouvrir](const std::string&) {
    if (ouvrir) ouvrir();
  });
  // The version is recorded only once the toast was accepted; after a failure it stays
  // unannounced.
  if (!montree) return;
  (void)modifier_reglages(*e.coeur, [&](Reglages& r) {
    if (!r.ecrans.is_object()) r.ecrans = nlohmann::json::object();
    r.ecrans[std::string(cle_annoncee)] = m.version;
  });
}

}  // namespace kavro
