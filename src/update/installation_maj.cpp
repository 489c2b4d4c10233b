#include "update/installation_maj.h"

#include <mutex>

#include <fmt/format.h>

#include "server/adresse_serveur.h"
#include "server/envois.h"
#include "server/serveur.h"
#include "state/coeur.h"
#include "state/temps.h"
#include "state/traduction.h"
#include "update/archive.h"
#include "update/decision_maj.h"
#include "update/dossier_installation.h"
#include "update/etat_maj.h"
#include "update/registre_maj.h"
#include "update/relance.h"
#include "update/signature.h"
#include "update/telechargement.h"
#include "update/verification_maj.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

// The verified archive of an automatic attempt that had to wait: the next
// attempt of the same version hashes it again instead of downloading it.
std::mutex verrou_gardee;
std::optional<ArchiveTelechargee>& archive_gardee() {
  static std::optional<ArchiveTelechargee> archive;
  return archive;
}

void jeter(const ArchiveTelechargee& archive) {
  std::error_code ignore;
  fs::remove_all(archive.dossier, ignore);
}

std::optional<ArchiveTelechargee> reprendre_archive(std::string_view sha256) {
  std::optional<ArchiveTelechargee> archive;
  {
    std::lock_guard garde(verrou_gardee);
    archive.swap(archive_gardee());
  }
  if (!archive) return std::nullopt;
  if (archive->sha256 == sha256 && archive_intacte(*archive)) return archive;
  jeter(*archive);
  return std::nullopt;
}

void garder_archive(ArchiveTelechargee archive) {
  std::lock_guard garde(verrou_gardee);
  if (archive_gardee() && archive_gardee()->dossier != archive.dossier) jeter(*archive_gardee());
  archive_gardee() = std::move(archive);
}

void changer_progression(const std::string& cle) {
  std::string texte = traduire(cle);
  modifier_etat_maj([&](EtatMaj& e) { e.progression = texte; });
}

// Marks the install as running; false when one already runs.
bool commencer_installation() {
  bool libre = false;
  std::string telechargement = traduire("Downloading…");
  modifier_etat_maj([&](EtatMaj& e) {
    if (e.installationEnCours) return;
    e.installationEnCours = true;
    e.erreur.reset();
    e.progression = telechargement;
    libre = true;
  });
  return libre;
}

void terminer_installation(const ContexteMaj& c, const Resultat<IssueInstallation>& issue) {
  const bool installee = issue && *issue == IssueInstallation::installee;
  std::string relance = installee ? traduire("Relaunching…") : std::string();
  modifier_etat_maj([&](EtatMaj& e) {
    e.installationEnCours = false;
    if (issue) e.erreur.reset();
    else e.erreur = issue.error();
    e.progression = relance;
  });
  if (installee && c.demander_sortie) c.demander_sortie(0);
}

// The base the archive comes from: the configured server, or the host that
// answered the check when it is the same service.
std::string choisir_base(const ContexteMaj& c) {
  const std::string configure = lire_reglages(*c.coeur).serverUrl;
  auto memorisee = lire_serveur_maj();
  if (memorisee && normaliser_serveur(*memorisee) == normaliser_serveur(configure)) return *memorisee;
  return configure;
}

// One sync of today; false when it ended in a connection or server error.
bool synchroniser_aujourdhui(const ContexteMaj& c) {
  if (!c.serveur || !est_connecte(*c.coeur)) return true;
  auto r = synchroniser(*c.serveur, journee_aujourdhui(*c.serveur));
  return r || est_sans_session(r.error());
}

Resultat<ArchiveTelechargee> obtenir_archive(const ContexteMaj& c, const Installation& installation,
                                             const Manifeste& m, const std::string& sha256) {
  if (auto gardee = reprendre_archive(sha256)) return *gardee;
  auto url = url_telechargement(choisir_base(c), m.url, sha256);
  if (!url) return std::unexpected(url.error());
  auto client = client_maj();
  return telecharger_archive(*client, *url, installation.racine, sha256, c.taille_max_archive,
                             c.delai_telechargement);
}

// Unpacks and checks the new version beside the others, hands the session
// over and switches "current" to it. Nothing changes when it fails.
Resultat<IssueInstallation> mettre_en_place(const ContexteMaj& c, const Installation& installation,
                                            const ArchiveTelechargee& archive, const Manifeste& m,
                                            bool automatique) {
  auto partiel = creer_dossier_partiel(installation.racine, m.version);
  if (!partiel) return std::unexpected(partiel.error());
  auto echec = [&](std::string texte) -> Resultat<IssueInstallation> {
    std::error_code ignore;
    fs::remove_all(*partiel, ignore);
    return std::unexpected(std::move(texte));
  };
  if (auto r = deplier_archive(archive.fichier, *partiel, {c.taille_max_depliee, c.entrees_max}); !r)
    return echec(r.error());
  if (auto r = verifier_version_programme(*partiel / "bin" / "kavro", m.version, c.delai_version); !r)
    return echec(r.error());
  if (auto r = placer_version(installation, *partiel, m.version); !r) return echec(r.error());

  maj_en_installation = true;
  sauver_passation(c);
  auto precedente = basculer_courant(installation.racine, m.version);
  if (!precedente) {
    maj_en_installation = false;
    retirer_passation(c);
    std::error_code ignore;
    fs::remove_all(installation.racine / "versions" / m.version, ignore);
    return std::unexpected(precedente.error());
  }
  noter_arrivee(c,
                Arrivee{.version = m.version,
                        .notes = m.notes,
                        .notesFr = m.notesFr,
                        .a = maintenant_secondes(*c.horloge),
                        .automatique = automatique},
                automatique);
  elaguer_versions(installation.racine, m.version, installation.version_courante);
  demander_relance(Relance{.programme = programme_courant(installation.racine),
                           .racine = installation.racine,
                           .cible_precedente = *precedente,
                           .programme_precedent = c.executable});
  return IssueInstallation::installee;
}

Resultat<IssueInstallation> derouler(const ContexteMaj& c, const Manifeste& m, bool automatique) {
  auto sha256 = verifier_signature(m.version, m.sha256, m.signature, c.cles);
  if (!sha256) return std::unexpected(sha256.error());
  if (!version_nommable(m.version))
    return std::unexpected(fmt::format("the update's version {:?} cannot name a folder", m.version));
  auto installation = installation_de(c.executable);
  if (!installation) return std::unexpected(std::string(texte_dossier_inconnu));

  auto archive = obtenir_archive(c, *installation, m, *sha256);
  if (!archive) return std::unexpected(archive.error());

  if (c.sauver_journee) c.sauver_journee();
  const bool synchronise = synchroniser_aujourdhui(c);
  if (automatique) {
    if (c.attendre) c.attendre(std::chrono::seconds(4));
    auto decision = decider_maj(c, copier_etat_maj(), m, false);
    if (!synchronise || decision.genre != GenreDecision::installer) {
      garder_archive(std::move(*archive));
      return IssueInstallation::pas_maintenant;
    }
  }

  changer_progression("Installing…");
  auto issue = mettre_en_place(c, *installation, *archive, m, automatique);
  jeter(*archive);
  return issue;
}

}  // namespace

Resultat<IssueInstallation> installer_mise_a_jour(const ContexteMaj& c, const Manifeste& m, bool automatique) {
  if (!plus_recente(m.version, version_kavro)) return std::unexpected(std::string(texte_deja_a_jour));
  if (!commencer_installation()) return std::unexpected(std::string());
  auto issue = derouler(c, m, automatique);
  if (!issue && automatique) noter_essai(c, m.version);
  terminer_installation(c, issue);
  return issue;
}

Resultat<void> installer_maj(const ContexteMaj& c) {
  std::optional<Manifeste> manifeste = copier_etat_maj().enLigne;
  if (!manifeste) {
    auto trouve = chercher_maj(c);
    if (!trouve) return std::unexpected(trouve.error());
    if (!*trouve) return std::unexpected(std::string(texte_deja_a_jour));
    manifeste = std::move(*trouve);
  }
  auto issue = installer_mise_a_jour(c, *manifeste, false);
  if (!issue) return std::unexpected(issue.error());
  return {};
}

void oublier_archive_gardee() {
  std::lock_guard garde(verrou_gardee);
  if (archive_gardee()) jeter(*archive_gardee());
  archive_gardee().reset();
}

}  // namespace kavro
