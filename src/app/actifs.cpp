#include "app/actifs.h"

#include <sys/random.h>

#include <algorithm>
#include <array>

#include <brotli/decode.h>
#include <fmt/format.h>

#include "app/configuration.h"
#include "platform/fatal.h"
#include "state/texte.h"

namespace kavro {
namespace {

std::string nonce_aleatoire() {
  std::array<unsigned char, 16> octets{};
  std::size_t lus = 0;
  while (lus < octets.size()) {
    ssize_t n = getrandom(octets.data() + lus, octets.size() - lus, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      fatal("getrandom failed");
    }
    lus += static_cast<std::size_t>(n);
  }
  std::string texte;
  for (unsigned char o : octets) texte += fmt::format("{:02x}", o);
  return texte;
}

// Replaces every occurrence of `marqueur` by a fresh nonce; returns the nonces.
std::vector<std::string> remplacer_marqueurs(std::string& corps, std::string_view marqueur) {
  std::vector<std::string> nonces;
  for (std::size_t pos = corps.find(marqueur); pos != std::string::npos;
       pos = corps.find(marqueur, pos)) {
    nonces.push_back(nonce_aleatoire());
    corps.replace(pos, marqueur.size(), nonces.back());
    pos += nonces.back().size();
  }
  return nonces;
}

struct Directive {
  std::string nom;
  std::vector<std::string> sources;
};

std::vector<std::string> mots(std::string_view texte) {
  std::vector<std::string> resultat;
  std::size_t i = 0;
  while (i < texte.size()) {
    while (i < texte.size() && texte[i] == ' ') ++i;
    std::size_t debut = i;
    while (i < texte.size() && texte[i] != ' ') ++i;
    if (i > debut) resultat.emplace_back(texte.substr(debut, i - debut));
  }
  return resultat;
}

std::vector<Directive> lire_politique(std::string_view politique) {
  std::vector<Directive> directives;
  std::size_t debut = 0;
  while (debut <= politique.size()) {
    std::size_t fin = politique.find(';', debut);
    if (fin == std::string_view::npos) fin = politique.size();
    auto parties = mots(politique.substr(debut, fin - debut));
    if (!parties.empty()) {
      Directive d{parties.front(), {parties.begin() + 1, parties.end()}};
      directives.push_back(std::move(d));
    }
    debut = fin + 1;
  }
  return directives;
}

Directive& directive(std::vector<Directive>& directives, std::string_view nom) {
  for (auto& d : directives)
    if (d.nom == nom) return d;
  directives.push_back({std::string(nom), {}});
  return directives.back();
}

void ajouter_self(Directive& d) {
  if (std::find(d.sources.begin(), d.sources.end(), "'self'") == d.sources.end())
    d.sources.push_back("'self'");
}

std::string ecrire_politique(const std::vector<Directive>& directives) {
  std::string texte;
  for (const auto& d : directives) {
    if (!texte.empty()) texte += "; ";
    texte += d.nom;
    for (const auto& s : d.sources) texte += " " + s;
  }
  return texte;
}

std::span<const std::string_view> hachages_en_ligne(const EnsembleActifs& ensemble,
                                                    std::string_view chemin) {
  for (const auto& p : ensemble.hachages_pages)
    if (p.chemin == chemin) return p.en_ligne;
  return {};
}

// The page's policy, its markers replaced in `corps`.
std::string politique_de_page(const EnsembleActifs& ensemble, std::string_view chemin,
                              std::string& corps, std::string_view politique) {
  auto directives = lire_politique(politique);
  auto nonces_scripts = remplacer_marqueurs(corps, marqueur_nonce_script);
  auto& scripts = directive(directives, "script-src");
  ajouter_self(scripts);
  for (const auto& n : nonces_scripts) scripts.sources.push_back("'nonce-" + n + "'");
  for (auto h : ensemble.hachages_scripts) scripts.sources.emplace_back(h);
  for (auto h : hachages_en_ligne(ensemble, chemin)) scripts.sources.emplace_back(h);

  auto nonces_styles = remplacer_marqueurs(corps, marqueur_nonce_style);
  if (!nonces_styles.empty()) {
    auto& styles = directive(directives, "style-src");
    ajouter_self(styles);
    for (const auto& n : nonces_styles) styles.sources.push_back("'nonce-" + n + "'");
  }
  return ecrire_politique(directives);
}

ReponseActif introuvable() {
  return ReponseActif{404, "text/plain", "not found", {}};
}

bool commence_par(std::string_view texte, std::string_view debut) {
  return texte.substr(0, debut.size()) == debut;
}

}  // namespace

const EntreeActif* trouver_actif(const EnsembleActifs& ensemble, std::string_view chemin) {
  auto it = std::lower_bound(ensemble.entrees.begin(), ensemble.entrees.end(), chemin,
                             [](const EntreeActif& e, std::string_view c) { return e.chemin < c; });
  return it != ensemble.entrees.end() && it->chemin == chemin ? &*it : nullptr;
}

std::optional<std::string> decompresser_actif(const EntreeActif& entree) {
  std::string corps(entree.taille, '\0');
  std::size_t taille = corps.size();
  auto etat = BrotliDecoderDecompress(entree.taille_compressee, entree.compresse, &taille,
                                      reinterpret_cast<uint8_t*>(corps.data()));
  if (etat != BROTLI_DECODER_RESULT_SUCCESS || taille != entree.taille) return std::nullopt;
  return corps;
}

std::string adresse_de_page(std::string_view page, std::string_view langue) {
  const std::size_t debut_fragment = std::min(page.find('#'), page.size());
  const std::string_view chemin_et_requete = page.substr(0, debut_fragment);
  const std::size_t point_interrogation = chemin_et_requete.find('?');
  const std::string_view requete =
      point_interrogation == std::string_view::npos ? std::string_view() : chemin_et_requete.substr(point_interrogation + 1);
  std::string adresse = fmt::format("{}/{}", origine_pages, chemin_et_requete);
  bool nommee = false;
  for (std::size_t debut = 0; debut <= requete.size() && !nommee;) {
    const std::size_t fin = std::min(requete.find('&', debut), requete.size());
    const std::string_view parametre = requete.substr(debut, fin - debut);
    nommee = parametre == "lang" || parametre.starts_with("lang=");
    debut = fin + 1;
  }
  if (!nommee)
    adresse += fmt::format("{}lang={}", point_interrogation == std::string_view::npos ? "?" : requete.empty() ? "" : "&", langue);
  adresse += page.substr(debut_fragment);
  return adresse;
}

std::string cle_de_requete(std::string_view adresse) {
  adresse = adresse.substr(0, adresse.find_first_of("?#"));
  if (commence_par(adresse, origine_pages)) adresse.remove_prefix(origine_pages.size());
  std::string chemin = decoder_pourcent(adresse);
  if (chemin.empty()) chemin = "index.html";
  std::string cle;
  std::size_t debut = 0;
  while (debut <= chemin.size()) {
    std::size_t fin = chemin.find_first_of("/\\", debut);
    if (fin == std::string::npos) fin = chemin.size();
    if (fin > debut) cle += "/" + chemin.substr(debut, fin - debut);
    debut = fin + 1;
  }
  return cle.empty() ? "/index.html" : cle;
}

const EntreeActif* resoudre_actif(const EnsembleActifs& ensemble, std::string_view adresse) {
  std::string cle = cle_de_requete(adresse);
  for (const std::string& essai : {cle, cle + ".html", cle + "/index.html", std::string("/index.html")})
    if (const auto* entree = trouver_actif(ensemble, essai)) return entree;
  return nullptr;
}

std::string type_de_contenu(std::string_view chemin, std::string_view debut) {
  static constexpr std::pair<std::string_view, std::string_view> par_extension[] = {
      {"css", "text/css"},       {"less", "text/css"},
      {"sass", "text/css"},      {"styl", "text/css"},
      {"csv", "text/csv"},       {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"}, {"mjs", "text/javascript"},
      {"json", "application/json"}, {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},     {"rtf", "application/rtf"},
      {"bin", "application/octet-stream"},
  };
  auto point = chemin.rfind('.');
  auto barre = chemin.rfind('/');
  if (point != std::string_view::npos && (barre == std::string_view::npos || point > barre)) {
    auto extension = chemin.substr(point + 1);
    for (auto [ext, type] : par_extension)
      if (ext == extension) return std::string(type);
  }
  auto octets = [&](std::size_t pos, std::string_view attendu) {
    return debut.size() >= pos + attendu.size() && debut.substr(pos, attendu.size()) == attendu;
  };
  using namespace std::string_view_literals;
  if (octets(0, "\x00\x01\x00\x00\x00"sv)) return "application/font-sfnt";
  if (octets(0, "OTTO")) return "application/font-sfnt";
  if (octets(0, "wOF2")) return "font/woff2";
  if (octets(0, "wOFF")) return "font/woff";
  // WebKitGTK plays no "audio/m4a": the MPEG-4 audio type is the one it knows.
  if (octets(4, "ftypM4A")) return "audio/mp4";
  if (octets(4, "ftyp")) return "video/mp4";
  if (octets(0, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (octets(0, "\xff\xd8\xff"sv)) return "image/jpeg";
  if (octets(0, "GIF8")) return "image/gif";
  if (octets(0, "RIFF") && octets(8, "WEBP")) return "image/webp";
  if (octets(0, "RIFF") && octets(8, "WAVE")) return "audio/wav";
  if (octets(0, "OggS")) return "audio/ogg";
  if (octets(0, "ID3")) return "audio/mpeg";
  return "text/html";
}

ReponseActif servir_actif(const EnsembleActifs& ensemble, std::string_view adresse,
                          std::string_view politique) {
  if (adresse.find("://") != std::string_view::npos && !commence_par(adresse, origine_pages))
    return introuvable();
  auto apres_origine = adresse.substr(commence_par(adresse, origine_pages) ? origine_pages.size() : 0);
  if (!apres_origine.empty() && apres_origine.find_first_of("/?#") != 0) return introuvable();

  const EntreeActif* entree = resoudre_actif(ensemble, adresse);
  if (!entree) return introuvable();
  auto corps = decompresser_actif(*entree);
  if (!corps) fatal(fmt::format("embedded asset {} is damaged", entree->chemin));

  ReponseActif reponse;
  reponse.type = type_de_contenu(entree->chemin, std::string_view(*corps).substr(0, 16));
  if (entree->chemin.ends_with(".html")) {
    reponse.entetes.emplace_back("Content-Security-Policy",
                                 politique_de_page(ensemble, entree->chemin, *corps, politique));
  }
  reponse.corps = std::move(*corps);
  return reponse;
}

ReponseActif servir_actif(std::string_view adresse) {
  return servir_actif(actifs_embarques(), adresse, politique_securite);
}

}  // namespace kavro
