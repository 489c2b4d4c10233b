/*
 * Turns page addresses into disk files and answers requests for them, whole or by range. A request
 * goes through three steps in order: the address is decoded to a path, the path is resolved and
 * checked against the allowed folders, then the range is read against the file's size. Only the
 * resolved path is opened, so the check and the read concern the same name.
 */
#include "app/fichiers_locaux.h"

#include <charconv>
#include <fstream>

#include <fmt/format.h>

#include "app/configuration.h"
#include "state/texte.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> reel(const fs::path& chemin) {
  std::error_code erreur;
  // canonical needs the path to exist, so a missing file gives nothing here.
  auto resultat = fs::canonical(chemin, erreur);
  if (erreur) return std::nullopt;
  return resultat;
}

// `chemin` lies below `racine` (both real), directly when `toute_profondeur` is false.
bool sous(const fs::path& chemin, const fs::path& racine, bool toute_profondeur) {
  if (!toute_profondeur) return chemin.parent_path() == racine;
  std::string prefixe = racine.string();
  // The final slash keeps a neighbour out: /d/musique-origine2/x starts with /d/musique-origine
  // but not with /d/musique-origine/.
  if (!prefixe.ends_with('/')) prefixe += '/';
  return chemin.string().starts_with(prefixe) && chemin.string().size() > prefixe.size();
}

std::optional<uint64_t> nombre(std::string_view texte) {
  if (texte.empty()) return std::nullopt;
  uint64_t valeur = 0;
  auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  // The whole text must be digits: "12x", "-3" and a value above 64 bits all give nothing.
  if (erreur != std::errc() || fin != texte.data() + texte.size()) return std::nullopt;
  return valeur;
}

std::string type_de_fichier(const fs::path& chemin, std::string_view debut) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".mp3", "audio/mpeg"}, {".m4a", "audio/mp4"},  {".aac", "audio/aac"},
      {".ogg", "audio/ogg"},  {".oga", "audio/ogg"},  {".opus", "audio/ogg"},
      {".wav", "audio/wav"},  {".flac", "audio/flac"}, {".webm", "audio/webm"},
      {".mp4", "video/mp4"},  {".png", "image/png"},  {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"}, {".gif", "image/gif"}, {".webp", "image/webp"},
  };
  std::string extension = chemin.extension().string();
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto [ext, type] : types)
    if (ext == extension) return std::string(type);
  auto reconnu = type_de_contenu("", debut);
  // Content recognised as HTML is sent as plain bytes, so that a file from the disk is not shown
  // as a page.
  return reconnu == "text/html" ? "application/octet-stream" : reconnu;
}

ReponseActif erreur(int statut, std::string_view texte) {
  return ReponseActif{statut, "text/plain", std::string(texte), {}};
}

}  // namespace

std::string adresse_fichier_local(std::string_view chemin) {
  std::string adresse = std::string(origine_fichiers) + "/";
  // Slashes are encoded too: "/home/a b" becomes "%2Fhome%2Fa%20b" after the origin's slash. The
  // work is done byte by byte, so a UTF-8 letter gives several escapes.
  for (unsigned char c : chemin) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      adresse += static_cast<char>(c);
    else
      adresse += fmt::format("%{:02X}", c);
  }
  return adresse;
}

std::optional<std::string> chemin_d_adresse(std::string_view adresse) {
  if (!adresse.starts_with(origine_fichiers)) return std::nullopt;
  adresse.remove_prefix(origine_fichiers.size());
  // The query is cut before decoding, so a "?" in a file name, sent as %3F, survives.
  adresse = adresse.substr(0, adresse.find_first_of("?#"));
  if (!adresse.starts_with('/')) return std::nullopt;
  // "/%2Fhome%2F…" (the whole path encoded) and "/home/…" name the same file.
  std::string chemin = decoder_pourcent(adresse);
  // The encoded form decodes to "//home/a.mp3", its own slash after the address's one, so one of
  // them goes.
  if (chemin.starts_with("//")) chemin.erase(0, 1);
  // A lone "/" names no file, and a zero byte would cut the path short in system calls.
  if (chemin.size() < 2 || chemin.find('\0') != std::string::npos) return std::nullopt;
  return chemin;
}

std::optional<fs::path> dans_la_portee(const fs::path& chemin, const fs::path& dossier_donnees) {
  // Links are resolved before the comparison: a link inside a music folder that points elsewhere
  // is judged by its target.
  auto fichier = reel(chemin);
  std::error_code e;
  if (!fichier || !fs::is_regular_file(*fichier, e)) return std::nullopt;
  for (const auto& motif : portee_fichiers) {
    // The allowed folder is resolved as well, so it may itself be a link. One that does not exist
    // is skipped.
    auto racine = reel(dossier_donnees / motif.dossier);
    if (racine && sous(*fichier, *racine, motif.toute_profondeur)) return fichier;
  }
  return std::nullopt;
}

PlageDemandee lire_plage(std::string_view entete, uint64_t taille) {
  constexpr std::string_view unite = "bytes=";
  if (!entete.starts_with(unite) || entete.find(',') != std::string_view::npos) return {};
  auto intervalle = entete.substr(unite.size());
  auto tiret = intervalle.find('-');
  if (tiret == std::string_view::npos) return {};
  auto premier = intervalle.substr(0, tiret), dernier = intervalle.substr(tiret + 1);
  auto insatisfiable = PlageDemandee{LecturePlage::Insatisfiable, {}};

  if (premier.empty()) {  // the last n bytes
    auto n = nombre(dernier);
    if (!n) return {};
    if (*n == 0 || taille == 0) return insatisfiable;
    // For a 1000-byte file, "bytes=-200" gives 800 to 999, and "bytes=-5000" gives the whole file,
    // 0 to 999.
    return {LecturePlage::Valide, {taille - std::min(*n, taille), taille - 1}};
  }
  auto debut = nombre(premier);
  if (!debut) return {};
  // An open end becomes the largest value and is cut to the last byte below: "bytes=500-" on 1000
  // bytes gives 500 to 999.
  auto fin = dernier.empty() ? std::optional<uint64_t>(UINT64_MAX) : nombre(dernier);
  if (!fin || *fin < *debut) return {};
  // This also catches an empty file, so taille - 1 on the next line cannot wrap around.
  if (*debut >= taille) return insatisfiable;
  return {LecturePlage::Valide, {*debut, std::min(*fin, taille - 1)}};
}

ReponseActif servir_fichier_local(std::string_view adresse, std::string_view entete_plage,
                                  const fs::path& dossier_donnees) {
  auto chemin = chemin_d_adresse(adresse);
  if (!chemin) return erreur(404, "not found");
  auto fichier = dans_la_portee(*chemin, dossier_donnees);
  // A missing file also ends here with 403, because its path cannot be resolved.
  if (!fichier) return erreur(403, "outside the music folders");

  std::ifstream flux(*fichier, std::ios::binary);
  std::error_code e;
  auto taille = fs::file_size(*fichier, e);
  if (!flux || e) return erreur(404, "not found");

  auto demande = lire_plage(entete_plage, taille);
  if (demande.etat == LecturePlage::Insatisfiable) {
    auto r = erreur(416, "range not satisfiable");
    r.entetes.emplace_back("Content-Range", fmt::format("bytes */{}", taille));
    return r;
  }
  Plage plage = demande.etat == LecturePlage::Valide ? demande.plage
                                                     : Plage{0, taille == 0 ? 0 : taille - 1};
  // Both ends are included, hence the + 1: "bytes=0-0" is one byte. An empty file has no last
  // byte, so its length is set apart.
  uint64_t longueur = taille == 0 ? 0 : plage.fin - plage.debut + 1;

  ReponseActif reponse;
  reponse.corps.resize(longueur);
  flux.seekg(static_cast<std::streamoff>(plage.debut));
  flux.read(reponse.corps.data(), static_cast<std::streamsize>(longueur));
  // If the file shrank after its size was taken, the request fails rather than send a body padded
  // with zeros.
  if (static_cast<uint64_t>(flux.gcount()) != longueur) return erreur(404, "not found");

  char debut[16] = {};
  // The first bytes are read again from the start, since the body of a range request may begin in
  // the middle of the file.
  std::ifstream(*fichier, std::ios::binary).read(debut, sizeof debut);
  reponse.type = type_de_fichier(*fichier, std::string_view(debut, sizeof debut));
  reponse.entetes.emplace_back("Accept-Ranges", "bytes");
  // Our pages read a track with fetch() and play it from a blob: WebKit's media
  // player loads no custom scheme. No other origin may read it.
  reponse.entetes.emplace_back("Access-Control-Allow-Origin", std::string(origine_pages));
  if (demande.etat == LecturePlage::Valide) {
    reponse.statut = 206;
    reponse.entetes.emplace_back("Content-Range",
                                 fmt::format("bytes {}-{}/{}", plage.debut, plage.fin, taille));
  }
  return reponse;
}

}  // namespace kavro
