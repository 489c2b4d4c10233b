#include "state/jours.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "state/ecriture.h"
#include "state/empreinte.h"
#include "state/temps.h"

namespace kavro {
namespace fs = std::filesystem;

namespace {

std::expected<std::string, std::error_code> lire_avec(const LecteurFichier& lire, const fs::path& chemin) {
  return lire ? lire(chemin) : lire_fichier_entier(chemin, TAILLE_JOURNEE_MAX);
}

std::error_code ecrire_avec(const RangementJours& r, const fs::path& chemin, std::string_view octets) {
  return r.ecrire ? r.ecrire(chemin, octets) : ecrire_atomiquement(chemin, octets);
}

void attendre_avec(const RangementJours& r, std::chrono::milliseconds duree) {
  if (r.attendre) r.attendre(duree);
  else std::this_thread::sleep_for(duree);
}

fs::path chemin_abime(const RangementJours& r, std::string_view cle, const Horloge& horloge) {
  return dossier_compte(r) / (std::string(cle) + ".json.abime-" + std::to_string(maintenant_secondes(horloge)));
}

// Moves a day file aside in its folder; an earlier file of that name is replaced.
std::error_code mettre_de_cote(const RangementJours& r, std::string_view cle, const Horloge& horloge) {
  std::error_code erreur;
  fs::rename(chemin_journee(r, cle), chemin_abime(r, cle, horloge), erreur);
  return erreur;
}

// A day read without its bad sessions: the original text is kept beside it as
// .json.abime-<now>, then the day file holds what was read. When the copy cannot be
// made the file stays as it is (the day is read the same way next time).
void reecrire_sans_sessions_abimees(const RangementJours& r, std::string_view cle, std::string_view original,
                                    const Journee& journee, const Horloge& horloge) {
  if (ecrire_avec(r, chemin_abime(r, cle, horloge), original)) return;
  (void)ecrire_avec(r, chemin_journee(r, cle), texte_canonique(journee));
}

bool est_nom_de_jour(std::string_view nom) {
  if (!nom.ends_with(".json")) return false;
  return est_cle_jour(nom.substr(0, nom.size() - 5));
}

}  // namespace

RangementJours rangement_jours(const fs::path& dossier_donnees, std::string compte) {
  RangementJours r;
  r.base = dossier_donnees / "days";
  r.dossier_compte = std::move(compte);
  return r;
}

bool est_nom_dossier_compte(std::string_view nom) {
  return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string_view::npos &&
         nom.find('\0') == std::string_view::npos;
}

fs::path dossier_compte(const RangementJours& r) {
  // The name comes from the settings file: it may only ever name one folder inside accounts.
  fs::path dossier = r.base / "accounts" / (est_nom_dossier_compte(r.dossier_compte) ? r.dossier_compte : "guest");
  std::error_code ignore;
  fs::create_directories(dossier, ignore);
  return dossier;
}

fs::path chemin_journee(const RangementJours& r, std::string_view cle) {
  return dossier_compte(r) / (std::string(cle) + ".json");
}

fs::path chemin_journee_prev(const RangementJours& r, std::string_view cle) {
  return dossier_compte(r) / (std::string(cle) + ".json.prev");
}

std::optional<Journee> lire_fichier_journee(const fs::path& chemin, std::string_view cle, const LecteurFichier& lire) {
  auto contenu = lire_avec(lire, chemin);
  if (!contenu) return std::nullopt;
  return journee_depuis_texte(*contenu, cle);
}

Journee charger_journee(RangementJours& r, std::string_view cle, const Horloge& horloge) {
  // A key is never turned into a path unless it is a real date.
  if (!est_cle_jour(cle)) return journee_vide(cle);
  fs::path chemin = chemin_journee(r, cle);
  std::expected<std::string, std::error_code> contenu;
  for (int lecture = 1; lecture <= LECTURES_JOUR_MAX; ++lecture) {
    contenu = lire_avec(r.lire, chemin);
    if (contenu || est_introuvable(contenu.error()) || est_abime(contenu.error())) break;
    if (lecture < LECTURES_JOUR_MAX) attendre_avec(r, PAUSE_ENTRE_LECTURES);
  }
  std::optional<Journee> journee;
  std::size_t ecartees = 0;
  if (contenu) journee = journee_sans_sessions_abimees(*contenu, cle, ecartees);
  if (journee) {
    r.illisibles.erase(std::string(cle));
    if (ecartees > 0) reecrire_sans_sessions_abimees(r, cle, *contenu, *journee, horloge);
    return std::move(*journee);
  }
  if (contenu || est_abime(contenu.error())) {
    if (mettre_de_cote(r, cle, horloge)) r.illisibles.insert(std::string(cle));
    else r.illisibles.erase(std::string(cle));
  } else if (est_introuvable(contenu.error())) {
    r.illisibles.erase(std::string(cle));
  } else {
    // It exists but could not be read: it stays, and the next save must not overwrite it.
    r.illisibles.insert(std::string(cle));
  }
  if (auto precedente = lire_fichier_journee(chemin_journee_prev(r, cle), cle, r.lire)) return std::move(*precedente);
  return journee_vide(cle);
}

namespace {

// The file as a save left it, if it is still a regular file.
std::optional<RangementJours::Ecrit> fichier_ecrit(const fs::path& chemin, std::size_t empreinte) {
  std::error_code erreur;
  if (fs::symlink_status(chemin, erreur).type() != fs::file_type::regular) return std::nullopt;
  const auto taille = fs::file_size(chemin, erreur);
  if (erreur) return std::nullopt;
  const auto modifie = fs::last_write_time(chemin, erreur);
  if (erreur) return std::nullopt;
  return RangementJours::Ecrit{empreinte, taille, modifie};
}

bool deja_ecrit(const RangementJours& r, const fs::path& chemin, std::size_t empreinte) {
  const auto it = r.ecrits.find(chemin.string());
  if (it == r.ecrits.end() || it->second.empreinte != empreinte) return false;
  const auto sur_le_disque = fichier_ecrit(chemin, empreinte);
  return sur_le_disque && sur_le_disque->taille == it->second.taille && sur_le_disque->modifie == it->second.modifie;
}

// .prev becomes a second name of the day file: nothing to copy, so a full disk
// cannot leave a cut copy; the earlier .prev stays when the link cannot be made.
std::error_code lier_comme_prev(const fs::path& chemin, const fs::path& prev) {
  const fs::path temporaire = chemin_temporaire(prev, hex_aleatoire_32());
  if (::link(chemin.c_str(), temporaire.c_str()) != 0) return {errno, std::generic_category()};
  const std::error_code erreur = ::rename(temporaire.c_str(), prev.c_str()) == 0
                                     ? std::error_code()
                                     : std::error_code(errno, std::generic_category());
  // A rename onto another name of the same file does nothing: the temporary name goes here.
  ::unlink(temporaire.c_str());
  return erreur;
}

// Before a save: the day file in place becomes .prev when it is a sound day. One the
// last save left needs no reading; one that is no day is set aside, as at a load; one
// that cannot be read stops the save, which must not overwrite it.
std::error_code garder_la_version_en_place(RangementJours& r, std::string_view cle, const fs::path& chemin,
                                           const Horloge& horloge) {
  const auto it = r.ecrits.find(chemin.string());
  const bool laissee = it != r.ecrits.end() && deja_ecrit(r, chemin, it->second.empreinte);
  std::expected<std::string, std::error_code> contenu;
  if (!laissee) {
    contenu = lire_avec(r.lire, chemin);
    if (!contenu && est_introuvable(contenu.error())) return {};
    if (!contenu && !est_abime(contenu.error())) return contenu.error();
    if (!contenu || !journee_depuis_texte(*contenu, cle)) {
      const std::error_code erreur = mettre_de_cote(r, cle, horloge);
      return erreur && fs::symlink_status(chemin).type() != fs::file_type::not_found ? erreur : std::error_code();
    }
  }
  const fs::path prev = chemin_journee_prev(r, cle);
  if (!lier_comme_prev(chemin, prev)) return {};
  // A file system without links: a whole copy, written atomically.
  if (laissee) contenu = lire_avec(r.lire, chemin);
  if (contenu) (void)ecrire_avec(r, prev, *contenu);
  return {};
}

}  // namespace

std::error_code enregistrer_journee(RangementJours& r, const Journee& journee, const Horloge& horloge) {
  if (!est_cle_jour(journee.date)) return std::make_error_code(std::errc::invalid_argument);
  std::string texte = texte_canonique(journee);
  fs::path chemin = chemin_journee(r, journee.date);
  const std::size_t empreinte = std::hash<std::string>{}(texte);
  if (!r.illisibles.contains(journee.date) && deja_ecrit(r, chemin, empreinte)) return {};
  std::error_code erreur;
  if (auto it = r.illisibles.find(journee.date); it != r.illisibles.end()) {
    erreur = mettre_de_cote(r, journee.date, horloge);
    if (erreur && fs::symlink_status(chemin).type() != fs::file_type::not_found) return erreur;
    r.illisibles.erase(it);
  } else if ((erreur = garder_la_version_en_place(r, journee.date, chemin, horloge))) {
    return erreur;
  }
  r.ecrits.erase(chemin.string());
  erreur = ecrire_avec(r, chemin, texte);
  if (!erreur) {
    if (auto ecrit = fichier_ecrit(chemin, empreinte)) r.ecrits.insert_or_assign(chemin.string(), *ecrit);
  }
  return erreur;
}

std::vector<std::string> jours_enregistres(const RangementJours& r) {
  std::vector<std::string> jours;
  std::error_code erreur;
  fs::directory_iterator it(dossier_compte(r), erreur);
  if (erreur) return jours;
  for (; it != fs::directory_iterator(); it.increment(erreur)) {
    if (erreur) break;
    std::string nom = it->path().filename().string();
    if (est_nom_de_jour(nom)) jours.push_back(nom.substr(0, 10));
  }
  std::sort(jours.begin(), jours.end());
  return jours;
}

std::vector<std::string> jours_precedents(std::string_view cle, int n) {
  std::vector<std::string> jours;
  auto date = lire_cle_jour(cle);
  if (!date || n <= 0) return jours;
  std::chrono::sys_days jour{*date};
  for (int i = n; i >= 1; --i) {
    std::chrono::year_month_day avant{jour - std::chrono::days{i}};
    int annee = static_cast<int>(avant.year());
    if (!avant.ok() || annee < 0 || annee > 9999) continue;
    jours.push_back(cle_de_date(avant));
  }
  return jours;
}

}  // namespace kavro
