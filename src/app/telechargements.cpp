/*
 * Accepts blob downloads from the program's own pages, picks a file for each and reports the
 * result to the page that asked. brancher_telechargements installs two callbacks: one chooses the
 * destination before the transfer, the other handles its end. Both report through issue, so a page
 * reads the same event shape for success and failure.
 */
#include "app/telechargements.h"

#include "app/actifs.h"
#include "state/ecriture.h"
#include "state/texte.h"
#include "state/traduction.h"

namespace kavro {

namespace {

constexpr std::size_t longueur_max = 150;
constexpr std::string_view nom_par_defaut = "Kavro-telechargement";

// A cut at or before `n` bytes that never splits a UTF-8 sequence.
std::string_view couper_utf8(std::string_view texte, std::size_t n) {
  // Also keeps texte[n] in range below. Example: "aé" is the bytes 61 C3 A9; a cut at 2 would land
  // on A9, a continuation byte, so it moves back to 1 and leaves "a".
  if (texte.size() <= n) return texte;
  while (n > 0 && (static_cast<unsigned char>(texte[n]) & 0xC0) == 0x80) --n;
  return texte.substr(0, n);
}

// An empty path becomes null in the event, which is how a failure says that no file exists.
Json issue(const std::filesystem::path& fichier, const Resultat<void>& ecrit) {
  return Json{{"fichier", fichier.empty() ? Json(nullptr) : Json(fichier.string())},
              {"ok", ecrit.has_value()},
              {"erreur", ecrit ? Json(nullptr) : Json(ecrit.error())}};
}

}  // namespace

bool adresse_telechargeable(std::string_view adresse) {
  // The closing slash stops an origin that merely begins with ours from matching, and the strict
  // size test refuses the bare prefix.
  const std::string prefixe = "blob:" + std::string(origine_pages) + "/";
  return adresse.size() > prefixe.size() && adresse.starts_with(prefixe);
}

std::string nom_de_telechargement(std::string_view propose) {
  const std::string propre = utf8_nettoye(propose);
  std::string_view nom = propre;
  // Both separators count on every platform: "../../a.txt" becomes "a.txt". A name ending in a
  // separator becomes empty and takes the default name.
  if (auto barre = nom.find_last_of("/\\"); barre != std::string_view::npos) nom.remove_prefix(barre + 1);
  std::string sortie;
  for (char c : nom) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    // Applies until a first character is kept, so " ..notes.txt" gives "notes.txt" while later
    // dots and spaces stay.
    if (sortie.empty() && (c == '.' || c == ' ')) continue;
    sortie.push_back(c);
  }
  while (!sortie.empty() && (sortie.back() == ' ' || sortie.back() == '.')) sortie.pop_back();
  if (sortie.empty()) return std::string(nom_par_defaut);
  if (sortie.size() <= longueur_max) return sortie;
  // An ending of up to 16 bytes, dot included, survives the cut. A 200-byte name ending in ".json"
  // keeps those 5 bytes and 145 of the rest, 150 in all; a longer ending is cut like ordinary
  // text.
  const auto point = sortie.rfind('.');
  const std::string extension =
      point != std::string::npos && sortie.size() - point <= 16 ? sortie.substr(point) : std::string();
  std::string base(couper_utf8(std::string_view(sortie).substr(0, sortie.size() - extension.size()),
                               longueur_max - extension.size()));
  return base + extension;
}

// The callbacks keep references to bureau and coquille, so both must outlive telechargements' use
// of them.
void brancher_telechargements(Telechargements& telechargements, Bureau& bureau, Coquille& coquille) {
  auto destination = [&bureau, &coquille](const Telechargement& t) -> Resultat<std::filesystem::path> {
    auto echec = [&](std::string raison) -> Resultat<std::filesystem::path> {
      coquille.emettre_a(t.etiquette, "telechargement", issue({}, std::unexpected(raison)));
      return std::unexpected(std::move(raison));
    };
    // Refused without an event, unlike the failures below, which also tell the page.
    if (!adresse_telechargeable(t.adresse)) return std::unexpected("not a download of our pages");
    auto dossier = bureau.dossier_telechargements();
    if (!dossier) return echec("no download folder");
    auto fichier = creer_fichier_libre(*dossier, nom_de_telechargement(t.nom_propose));
    if (!fichier) return echec(traduire_erreur(fichier.error()));
    return *fichier;
  };
  auto fin = [&coquille](const Telechargement& t, const std::filesystem::path& fichier, Resultat<void> ecrit) {
    // Passing an error code keeps a failed removal from throwing; the page hears the write error
    // either way.
    std::error_code ignore;
    // A file left half-written is no file: the page is told it was not saved.
    if (!ecrit) std::filesystem::remove(fichier, ignore);
    coquille.emettre_a(t.etiquette, "telechargement", issue(ecrit ? fichier : std::filesystem::path(), ecrit));
  };
  telechargements.brancher(std::move(destination), std::move(fin));
}

}  // namespace kavro
