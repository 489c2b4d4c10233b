/*
 * Keeps a small JSON record of a switch from one installed version to another, so that a version
 * that was never confirmed can be undone. The record starts in trial and is then erased on
 * confirmation, marked as stopped, or marked as refused once the `current` link has been put back.
 * Every decision rereads the record from the disk and compares it with the link or the running
 * version. The trial held in memory is separate state, shared between threads under a mutex.
 */
#include "update/bascule.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "state/ecriture.h"
#include "state/json_borne.h"
#include "update/manifeste.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

// The order must follow EtatBascule: the index is cast to the enum when reading, and the enum to
// the index when writing.
constexpr std::string_view noms_etats[] = {"essai", "arret", "refusee"};

std::optional<EtatBascule> etat_de(std::string_view nom) {
  for (size_t i = 0; i < std::size(noms_etats); ++i)
    if (noms_etats[i] == nom) return static_cast<EtatBascule>(i);
  return std::nullopt;
}

// "versions/<v>" with a version that names a folder.
bool cible_de_version(std::string_view cible) {
  return cible.starts_with("versions/") && version_nommable(cible.substr(9));
}

std::string version_de_cible(std::string_view cible) { return std::string(cible.substr(9)); }

std::atomic<bool> veillee{false};
std::mutex verrou_essai;
// The reference is not guarded by itself: hold verrou_essai for as long as it is used.
std::optional<Installation>& essai_global() {
  static std::optional<Installation> essai;
  return essai;
}

}  // namespace

std::optional<Bascule> lire_bascule(const fs::path& racine) {
  auto texte = lire_fichier_entier(racine / std::string(nom_bascule), 4096);
  if (!texte) return std::nullopt;
  auto j = lire_json_borne(*texte).value_or(Json());
  if (!j.is_object()) return std::nullopt;
  auto texte_de = [&](const char* cle) -> std::string {
    auto it = j.find(cle);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  Bascule b{texte_de("version"), texte_de("precedente")};
  auto etat = etat_de(texte_de("etat"));
  // Both names are checked here because callers build paths from them, one of which is removed
  // with all its content.
  if (!etat || !version_nommable(b.version) || !cible_de_version(b.precedente)) return std::nullopt;
  b.etat = *etat;
  return b;
}

std::error_code ecrire_bascule(const fs::path& racine, const Bascule& b) {
  nlohmann::json j = {{"version", b.version},
                      {"precedente", b.precedente},
                      {"etat", std::string(noms_etats[static_cast<size_t>(b.etat)])}};
  return ecrire_atomiquement(racine / std::string(nom_bascule),
                             j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void effacer_bascule(const fs::path& racine) {
  std::error_code ignore;
  fs::remove(racine / std::string(nom_bascule), ignore);
}

bool revenir_si_non_confirmee(const fs::path& racine) {
  auto b = lire_bascule(racine);
  if (!b || b->etat != EtatBascule::essai) return false;
  std::error_code ec;
  // A failed read and a link to another version both mean that this record does not describe what
  // is in place, so nothing is touched.
  if (fs::read_symlink(racine / "current", ec).string() != "versions/" + b->version || ec) return false;
  if (!restaurer_courant(racine, b->precedente)) return false;
  // Marked only after the link is back. If this write fails, the record still says trial but no
  // longer matches `current`, so a second call does nothing.
  b->etat = EtatBascule::refusee;
  (void)ecrire_bascule(racine, *b);
  return true;
}

ConstatBascule constater_bascule(const Installation& installation) {
  ConstatBascule constat;
  auto b = lire_bascule(installation.racine);
  if (!b) {
    effacer_bascule(installation.racine);  // unreadable: nothing to act on
    return constat;
  }
  // The running version's folder is never removed here, even if its record says refused.
  if (b->etat == EtatBascule::refusee && b->version != installation.version_courante) {
    constat.refusee = b->version;
    std::error_code ignore;
    fs::remove_all(installation.racine / "versions" / b->version, ignore);
  } else if (b->etat != EtatBascule::refusee && b->version == installation.version_courante &&
             "versions/" + b->version != b->precedente) {
    // The record stays on the disk during a trial, since confirmer_bascule and noter_arret_bascule
    // need to find it.
    constat.essai = *b;
    return constat;
  }
  effacer_bascule(installation.racine);
  return constat;
}

void confirmer_bascule(const Installation& installation) {
  auto b = lire_bascule(installation.racine);
  if (!b || b->version != installation.version_courante || b->etat == EtatBascule::refusee) return;
  // Erased before pruning, so that no record can ask for a return while folders are being removed;
  // `b` still holds the previous version in memory.
  effacer_bascule(installation.racine);
  elaguer_versions(installation.racine, installation.version_courante, version_de_cible(b->precedente));
}

void noter_arret_bascule(const Installation& installation) {
  auto b = lire_bascule(installation.racine);
  if (!b || b->version != installation.version_courante || b->etat != EtatBascule::essai) return;
  // revenir_si_non_confirmee acts only on a trial, so this state keeps it from undoing the
  // version, which can still be confirmed later.
  b->etat = EtatBascule::arret;
  (void)ecrire_bascule(installation.racine, *b);
}

void prendre_variable_veillee() {
  const char* valeur = std::getenv(variable_veillee);
  // Compared before the variable is removed, as the pointer belongs to the environment; removing
  // it keeps child processes from inheriting it.
  veillee = valeur && std::string_view(valeur) == "1";
  ::unsetenv(variable_veillee);
}

bool bascule_veillee() { return veillee.load(); }

void retenir_essai(std::optional<Installation> installation) {
  std::lock_guard garde(verrou_essai);
  essai_global() = std::move(installation);
}

std::optional<Installation> essai_retenu() {
  std::lock_guard garde(verrou_essai);
  return essai_global();
}

}  // namespace kavro
