/*
 * Fetches music from the server: the list of tracks per style as JSON, and single tracks as local
 * files whose path is returned. A requested name is first checked against the style and file
 * pattern or the fixed list, because it becomes both a server path and a file path. A track
 * already on disk is returned without a request; otherwise the reply's status, completeness and
 * first bytes are checked before it is stored.
 */
#include "windows/musique.h"

#include <algorithm>

#include "server/adresse_serveur.h"
#include "server/client_http.h"
#include "server/erreur_serveur.h"
#include "state/ecriture.h"
#include "state/json_borne.h"
#include "state/traduction.h"

namespace kavro {
namespace fs = std::filesystem;

// Names without extension; musique_piste adds ".m4a" for both the server path and the local file.
const std::array<std::string_view, 34> PISTES{
    "rain-01-resting-loopable", "rain-03-drainpipe", "rain-04-playbox-cove", "rain-05-light-rainfall",
    "s1-thymotic-moments", "s1-traveling-in-binaural", "s1-what-cant-be-undone", "s2-annas-log", "s2-catatonia",
    "s2-commence-orbit-Bvq", "s2-erasing-the-page", "s2-lost-empire", "s2-lucidity-flux", "s2-omfamnad",
    "s2-orthosie", "s2-particle-emission", "s2-solar-plexus-369", "s2-sunshine-rain", "s2-the-divine-BGaYkzX",
    "s3-a-gentle-pulse", "s3-aquarius", "s3-beneath-the-waves", "s3-clearer-views", "s3-holding-on-to-hope",
    "s3-opposite-to-destruction", "s3-pollinia", "s3-sailor-dream", "s3-satellites", "s3-the-lost-forest",
    "s3-tiny-surprises", "s3-travel-to-centaurus", "s3-video-call-from-los-angeles", "wind-04-gusts-snow-howling",
    "wind-05-mountain-leaves",
};

namespace {

constexpr size_t longueur_tige_max = 91;

bool alnum_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A fresh client: no session, no product header.
Resultat<ReponseHttp> obtenir(const Coeur& coeur, std::string_view chemin, std::chrono::seconds delai,
                              std::size_t plafond) {
  // The settings are read for each request, so a changed server address applies from the next one.
  auto url = url_serveur(lire_reglages(coeur).serverUrl, chemin);
  if (!url) return std::unexpected(texte_erreur(url.error()));
  ClientHttp client("");
  return client.envoyer(RequeteHttp{.methode = "GET",
                                    .url = *url,
                                    .delai = std::chrono::duration_cast<std::chrono::milliseconds>(delai),
                                    .plafond = plafond});
}

}  // namespace

// Splits "style/file.ext" at the first slash and accepts it only if every part passes. The results
// are copies, so they outlive the view passed in.
std::optional<std::pair<std::string, std::string>> lire_chemin_style(std::string_view nom) {
  auto barre = nom.find('/');
  if (barre == std::string_view::npos) return std::nullopt;
  std::string_view style = nom.substr(0, barre), fichier = nom.substr(barre + 1);
  if (std::ranges::find(STYLES_MUSIQUE, style) == STYLES_MUSIQUE.end()) return std::nullopt;
  // The last dot separates the extension, so "a.b.mp3" has the stem "a.b", which the character
  // test below refuses.
  auto point = fichier.rfind('.');
  if (point == std::string_view::npos) return std::nullopt;
  std::string_view tige = fichier.substr(0, point), extension = fichier.substr(point + 1);
  if (extension != "m4a" && extension != "mp3") return std::nullopt;
  if (tige.empty() || tige.size() > longueur_tige_max || !alnum_ascii(tige.front())) return std::nullopt;
  // With only letters, digits, "-" and "_" in the stem, neither ".." nor a second slash can reach
  // the file path.
  if (!std::ranges::all_of(tige, [](char c) { return alnum_ascii(c) || c == '-' || c == '_'; })) return std::nullopt;
  return std::pair{std::string(style), std::string(fichier)};
}

// Goes through the same parser as playback, so a track listed by musique_styles is also a name
// that musique_piste accepts.
bool nom_de_style_valide(std::string_view style, std::string_view nom) {
  return lire_chemin_style(std::string(style) + "/" + std::string(nom)).has_value();
}

// Has a side effect: each call deletes the "musique" folder, if there is one, and returns a
// different folder. Errors in the deletion are ignored, so tracks remain available.
fs::path dossier_musique(const fs::path& donnees) {
  std::error_code ignore;
  fs::remove_all(donnees / "musique", ignore);
  return donnees / "musique-origine";
}

bool ressemble_a_de_l_audio(std::string_view fichier, std::string_view corps) {
  if (fichier.ends_with(".mp3")) {
    // An MP3 file starts either with an ID3 tag or directly with a frame, whose first 11 bits are
    // set: FF FB passes, since FB & E0 is E0.
    if (corps.size() >= 3 && corps.starts_with("ID3")) return true;
    return corps.size() >= 2 && static_cast<unsigned char>(corps[0]) == 0xFF &&
           (static_cast<unsigned char>(corps[1]) & 0xE0) == 0xE0;
  }
  // An MP4 file begins with a 4-byte box size, so its "ftyp" mark is at offset 4.
  return corps.size() >= 12 && corps.substr(4, 4) == "ftyp";
}

// `fichier` and `chemin_serveur` are joined as they stand; musique_piste checks the name before
// calling.
Resultat<std::string> telecharger_piste(const Coeur& coeur, const fs::path& dossier, std::string_view fichier,
                                        std::string_view chemin_serveur) {
  const fs::path cible = dossier / fichier;
  std::error_code e;
  // Being present is enough: the rename below puts only a complete file under this name.
  if (fs::exists(cible, e)) return cible.string();
  auto reponse = obtenir(coeur, chemin_serveur, delai_piste, plafond_piste);
  if (!reponse) return std::unexpected(reponse.error());
  if (reponse->statut < 200 || reponse->statut > 299) return std::unexpected("HTTP " + std::to_string(reponse->statut));
  // A body cut at the limit may still begin like audio, so it has to be refused here.
  if (reponse->tronque) return std::unexpected("track larger than 64 MiB");
  if (!ressemble_a_de_l_audio(fichier, reponse->corps)) return std::unexpected("not an audio file");
  // A temporary file of its own, then a rename: two downloads of one track never
  // write the same file, and a reader only ever finds a whole track.
  if (auto erreur = ecrire_atomiquement(cible, reponse->corps)) return std::unexpected(traduire_erreur(erreur));
  return cible.string();
}

Json musique_styles(const Coeur& coeur) {
  Json reponse = Json::object();
  auto r = obtenir(coeur, "focus/styles.json", delai_styles, plafond_styles);
  // A failed request gives an empty object, whereas a received list gives one key per style, even
  // when its array is empty.
  if (!r || r->statut < 200 || r->statut > 299 || r->tronque) return reponse;
  // Text that is not valid JSON becomes null, and every style then gets an empty array.
  const Json corps = lire_json_borne(r->corps).value_or(Json());
  const Json* styles = corps.is_object() && corps.contains("styles") ? &corps["styles"] : nullptr;
  for (std::string_view style : STYLES_MUSIQUE) {
    Json liste = Json::array();
    const std::string cle(style);
    // The checks must come first: on a constant object, [] with a missing key is undefined
    // behaviour in this JSON library.
    if (styles && styles->is_object() && styles->contains(cle) && (*styles)[cle].is_array())
      for (const auto& element : (*styles)[cle])
        if (element.is_string() && nom_de_style_valide(style, element.get<std::string>()))
          liste.push_back(cle + "/" + element.get<std::string>());
    reponse[cle] = std::move(liste);
  }
  return reponse;
}

Resultat<std::string> musique_piste(const Coeur& coeur, std::string_view nom) {
  // The two kinds of name cannot be confused: a style path needs a slash and no entry of PISTES
  // has one.
  if (auto style = lire_chemin_style(nom)) {
    auto& [dossier_style, fichier] = *style;
    return telecharger_piste(coeur, dossier_musique(coeur.dossier) / dossier_style, fichier,
                             "focus/" + dossier_style + "/" + fichier);
  }
  if (std::ranges::find(PISTES, nom) == PISTES.end()) return std::unexpected("unknown track");
  const std::string id(nom);
  // Tracks without a style sit directly in the music folder: "s3-aquarius" is stored as
  // "s3-aquarius.m4a", next to the style folders.
  return telecharger_piste(coeur, dossier_musique(coeur.dossier), id + ".m4a", "focus/" + id + ".m4a");
}

void enregistrer_commandes_musique(Repartiteur& r, std::shared_ptr<Coeur> coeur) {
  // Each closure holds its own shared_ptr, so the Coeur lives as long as the commands. A network
  // failure here still gives a normal reply, the empty object.
  r.enregistrer("musique_styles", [coeur](const Json&) -> Reponse { return musique_styles(*coeur); });
  r.enregistrer("musique_piste", [coeur](const Json& args) -> Reponse {
    auto chemin = musique_piste(*coeur, args.value("nom", ""));
    // The plain text error is wrapped as a JSON string, the form in which a Reponse carries errors
    // here.
    if (!chemin) return std::unexpected(Json(chemin.error()));
    return Json(*chemin);
  });
}

}  // namespace kavro
