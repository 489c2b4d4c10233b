/*
 * Draws red-screen messages at random from a bag of titles and keeps that bag in one JSON file per
 * tone. A state is read with lire_tirage, then tirer_message draws through tirer_dans and writes
 * the changed state back. A state that cannot be read comes out empty, and the next draw fills it
 * from the table. Titles are stored instead of indexes, so reordering a table does not disturb a
 * saved bag.
 */
#include "windows/tirage.h"

#include <algorithm>

#include "platform/types.h"
#include "state/ecriture.h"
#include "state/json_borne.h"
#include "windows/textes_rouges.h"

namespace kavro {
namespace {

std::vector<std::string> titres(bool calme, bool francais) {
  std::vector<std::string> t;
  for (const auto& m : table_messages(calme, francais)) t.emplace_back(m.titre);
  return t;
}

std::optional<std::string> texte_ou_rien(const Json& objet, const char* cle) {
  auto it = objet.find(cle);
  if (it == objet.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void remplacer_tout(std::string& texte, std::string_view motif, std::string_view par) {
  // The search resumes after the inserted text. For 780 s, "3 MINUTES" becomes "13 MINUTES", which
  // contains the pattern again, and searching from the same place would never end.
  for (auto pos = texte.find(motif); pos != std::string::npos; pos = texte.find(motif, pos + par.size()))
    texte.replace(pos, motif.size(), par);
}

}  // namespace

std::filesystem::path chemin_tirage(const std::filesystem::path& dossier, bool calme) {
  return dossier / (calme ? "ecran-rouge-calme.json" : "ecran-rouge.json");
}

Tirage tirage_depuis_texte(std::string_view texte) {
  Tirage tirage;
  Json objet = lire_json_borne(texte).value_or(Json());
  if (!objet.is_object()) return tirage;
  if (auto sac = objet.find("sac"); sac != objet.end() && sac->is_array()) {
    for (const auto& titre : *sac)
      if (titre.is_string()) tirage.sac.push_back(titre.get<std::string>());
  }
  tirage.derniere = texte_ou_rien(objet, "derniere");
  tirage.forme = texte_ou_rien(objet, "forme");
  return tirage;
}

Tirage lire_tirage(const std::filesystem::path& chemin) {
  auto texte = lire_fichier_entier(chemin, TAILLE_FICHIER_MAX);
  if (!texte) return {};
  return tirage_depuis_texte(*texte);
}

std::string texte_tirage(const Tirage& tirage) {
  Json objet = Json::object();
  objet["sac"] = tirage.sac;
  objet["derniere"] = tirage.derniere ? Json(*tirage.derniere) : Json(nullptr);
  objet["forme"] = tirage.forme ? Json(*tirage.forme) : Json(nullptr);
  return objet.dump();
}

void sauver_tirage(const std::filesystem::path& chemin, const Tirage& tirage) {
  (void)ecrire_atomiquement(chemin, texte_tirage(tirage));
}

std::size_t tirer_dans(Tirage& tirage, bool calme, bool francais, std::mt19937_64& hasard) {
  const auto candidats = titres(calme, francais);
  auto est_candidat = [&](const std::string& t) {
    return std::find(candidats.begin(), candidats.end(), t) != candidats.end();
  };
  // The saved bag may come from the other language or an older table. After a switch from English
  // to French in the normal tone, "SLACKER" goes and "BROKIE" stays.
  std::erase_if(tirage.sac, [&](const std::string& t) { return !est_candidat(t); });
  if (tirage.sac.empty()) tirage.sac = candidats;

  auto choix_possibles = [&] {
    std::vector<std::string> choix;
    for (const auto& t : tirage.sac)
      if (!tirage.derniere || t != *tirage.derniere) choix.push_back(t);
    return choix;
  };
  auto choix = choix_possibles();
  // A loaded bag can hold nothing but the title drawn last. Refilling leaves at least seven
  // choices, as the smallest table has eight unique titles; with none, size() - 1 below would wrap
  // around.
  if (choix.empty()) {
    tirage.sac = candidats;
    choix = choix_possibles();
  }
  std::uniform_int_distribution<std::size_t> loi(0, choix.size() - 1);
  const std::string pris = choix[loi(hasard)];
  tirage.sac.erase(std::find(tirage.sac.begin(), tirage.sac.end(), pris));
  tirage.derniere = pris;
  return static_cast<std::size_t>(std::find(candidats.begin(), candidats.end(), pris) - candidats.begin());
}

std::size_t tirer_message(Tirage& tirage, bool calme, bool francais, const std::filesystem::path& dossier,
                          std::mt19937_64& hasard) {
  const auto index = tirer_dans(tirage, calme, francais, hasard);
  sauver_tirage(chemin_tirage(dossier, calme), tirage);
  return index;
}

std::string mettre_minutes(std::string_view texte, long long d) {
  std::string resultat(texte);
  // From 180 to 239 s the text is already right, and under a minute the division would give 0.
  if (d < 60 || (d >= 180 && d < 240)) return resultat;
  remplacer_tout(resultat, "3 MINUTES", std::to_string(d / 60) + " MINUTES");
  if (d >= 300 && d < 360) {
    remplacer_tout(resultat, "TROIS MINUTES", "CINQ MINUTES");
    remplacer_tout(resultat, "THREE MINUTES", "FIVE MINUTES");
  }
  return resultat;
}

}  // namespace kavro
