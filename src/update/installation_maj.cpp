#include "update/installation_maj.h"

#include <fmt/format.h>

#include "server/adresse_serveur.h"
#include "server/client_http.h"
#include "server/envois.h"
#include "server/serveur.h"
#include "state/coeur.h"
#include "state/temps.h"
#include "state/traduction.h"
#include "update/archive.h"
#include "update/bascule.h"
#include "update/decision_maj.h"
#include "update/dossier_installation.h"
#include "update/etat_maj.h"
#include "update/place_disque.h"
#include "update/registre_maj.h"
#include "update/relance.h"
#include "update/signature.h"
#include "update/telechargement.h"
#include "update/verification_maj.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

void changer_progression(std::string texte) {
  modifier_etat_maj([&](EtatMaj& e) { e.progression = std::move(texte); });
}

// "Downloading… 42%" as the archive comes, once per whole percent.
SuiviTelechargement suivre_progression() {
  return [dernier = -1](uint64_t recus, std::optional<uint64_t> total) mutable {
    if (!total || *total == 0) return;
    const int pourcent = static_cast<int>(std::min<uint64_t>(100, recus * 100 / *total));
    if (pourcent == dernier) return;
    dernier = pourcent;
    changer_progression(traduire_avec("Downloading… %@%", std::to_string(pourcent)));
  };
}

// Marks the install as running; false when one already runs.
bool commencer_installation() {
  bool libre = false;
  std::string telechargement = traduire("Downloading…");
  modifier_etat_maj([&](EtatMaj& e) {
    if (e.installationEnCours) return;
    e.installationEnCours = true;
    e.erreur.reset();
    e.retour.reset();
    e.progression = telechargement;
    libre = true;
  });
  return libre;
}

// Why the release's archive is refused for good, when it is: for what it holds,
// or damaged (not for this computer or the network).
std::optional<std::string> raison_du_refus(const ErreurMaj& erreur) {
  if (erreur.cle == texte_maj::contenu_refuse) return "contenu";
  if (erreur.cle == texte_maj::archive_abimee) return "abimee";
  return std::nullopt;
}

void terminer_installation(const ContexteMaj& c, const Manifeste& m, const ResultatMaj<IssueInstallation>& issue) {
  const bool installee = issue && *issue == IssueInstallation::installee;
  std::string relance = installee ? traduire("Relaunching…") : std::string();
  // The refusal outlives this run: neither the user nor the automatic task of a later start downloads it again.
  if (!issue)
    if (auto raison = raison_du_refus(issue.error()))
      noter_archive_refusee(c, ArchiveRefusee{m.version, m.sha256.value_or(""), *raison});
  modifier_etat_maj([&](EtatMaj& e) {
    e.installationEnCours = false;
    if (issue) e.erreur.reset();
    else e.erreur = issue.error().texte;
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

ResultatMaj<DossierTelechargement> obtenir_archive(const ContexteMaj& c, const Installation& installation,
                                                   const Manifeste& m, const std::string& sha256) {
  auto url = url_telechargement(choisir_base(c), m.url, sha256);
  if (!url) return std::unexpected(erreur_maj(texte_maj::adresse, url.error()));
  std::optional<DossierTelechargement> dossier = reprendre_telechargement(installation.racine, sha256);
  // Said by the manifest: a download that would not fit beside the user's data is not asked for.
  if (m.taille) {
    const uint64_t gardes = dossier ? std::min(*m.taille, dossier->octets_gardes()) : 0;
    if (auto manque = manque_de_place(installation.racine, *m.taille - gardes, c.reserve_donnees)) {
      if (dossier) dossier->jeter();  // what a try left gives its room back too
      return std::unexpected(std::move(*manque));
    }
  }
  if (!dossier) {
    auto nouveau = DossierTelechargement::creer(installation.racine);
    if (!nouveau) return std::unexpected(nouveau.error());
    dossier = std::move(*nouveau);
  }
  const LimitesTelechargement limites{
      .taille_max = c.taille_max_archive, .silence = c.silence_telechargement, .reserve = c.reserve_donnees};
  auto archive = telecharger_archive(*dossier, *url, sha256, agent_utilisateur(), limites, suivre_progression());
  if (!archive) {
    // What arrived is kept for the next try; an empty folder is not.
    if (dossier->octets_gardes() > 0) garder_telechargement(sha256, std::move(*dossier));
    else dossier->jeter();
    return std::unexpected(archive.error());
  }
  return std::move(*dossier);
}

// An unpacking failure: the archive refused as unsafe, damaged, or the disk.
ErreurMaj erreur_depliage(ErreurDepliage erreur) {
  switch (erreur.cause) {
    case CauseDepliage::disque: return erreur_maj(texte_maj::ecriture, std::move(erreur.detail));
    case CauseDepliage::abimee: return erreur_maj(texte_maj::archive_abimee, std::move(erreur.detail));
    case CauseDepliage::contenu: break;
  }
  return erreur_maj(texte_maj::contenu_refuse, std::move(erreur.detail));
}

// Unpacks and checks the new version beside the others, hands the session
// over and switches "current" to it on trial. Nothing changes when it fails.
ResultatMaj<IssueInstallation> mettre_en_place(const ContexteMaj& c, const Installation& installation,
                                               const fs::path& archive, const Manifeste& m, bool automatique) {
  // The whole archive is read and checked, and its room measured, before anything is written.
  const LimitesDepliage limites{c.taille_max_depliee, c.entrees_max};
  auto apercu = examiner_archive(archive, limites);
  if (!apercu) return std::unexpected(erreur_depliage(apercu.error()));
  if (auto manque = manque_de_place(installation.racine / "versions", apercu->octets, c.reserve_donnees))
    return std::unexpected(std::move(*manque));
  auto partiel = creer_dossier_partiel(installation.racine, m.version);
  if (!partiel) return std::unexpected(partiel.error());
  auto echec = [&](ErreurMaj erreur) -> ResultatMaj<IssueInstallation> {
    std::error_code ignore;
    fs::remove_all(*partiel, ignore);
    return std::unexpected(std::move(erreur));
  };
  if (auto r = deplier_archive(archive, *partiel, limites); !r)
    return echec(erreur_depliage(r.error()));
  if (auto r = verifier_version_programme(*partiel / "bin" / "kavro", m.version, c.delai_version); !r)
    return echec(erreur_maj(texte_maj::demarrage_refuse, r.error()));
  if (auto r = placer_version(installation, *partiel, m.version); !r) return echec(r.error());

  // On trial from the switch on: the previous version watches the new one.
  const Bascule essai{m.version, "versions/" + installation.version_courante, EtatBascule::essai};
  auto retirer_version = [&] {
    std::error_code ignore;
    fs::remove_all(installation.racine / "versions" / m.version, ignore);
  };
  if (auto e = ecrire_bascule(installation.racine, essai)) {
    retirer_version();
    return std::unexpected(erreur_ecriture(nom_bascule, e));
  }
  maj_en_installation = true;
  sauver_passation(c);
  auto precedente = basculer_courant(installation.racine, m.version);
  if (!precedente) {
    maj_en_installation = false;
    retirer_passation(c);
    effacer_bascule(installation.racine);
    retirer_version();
    return std::unexpected(precedente.error());
  }
  noter_arrivee(c,
                Arrivee{.version = m.version,
                        .notes = m.notes,
                        .notesFr = m.notesFr,
                        .a = maintenant_secondes(*c.horloge),
                        .automatique = automatique},
                automatique);
  demander_relance(Relance{.programme = programme_courant(installation.racine),
                           .racine = installation.racine,
                           .cible_precedente = *precedente,
                           .programme_precedent = c.executable});
  return IssueInstallation::installee;
}

ResultatMaj<IssueInstallation> derouler(const ContexteMaj& c, const Manifeste& m, bool automatique) {
  auto sha256 = verifier_signature(m.version, m.sha256, m.signature, c.cles);
  if (!sha256) {
    retenir_telechargement_offert(std::nullopt);  // what a refused release left goes
    return std::unexpected(ErreurMaj{sha256.error(), {}});
  }
  if (!version_nommable(m.version))
    return std::unexpected(
        erreur_maj(texte_maj::contenu_refuse,
                   traduire_avec("the version %@ cannot name a folder", fmt::format("{:?}", m.version))));
  if (auto sans = erreur_sans_maj(c.executable)) return std::unexpected(*sans);
  const Installation installation = *installation_de(c.executable);

  auto dossier = obtenir_archive(c, installation, m, *sha256);
  if (!dossier) return std::unexpected(dossier.error());

  if (c.sauver_journee) c.sauver_journee();
  const bool synchronise = synchroniser_aujourdhui(c);
  if (automatique) {
    if (c.attendre) c.attendre(std::chrono::seconds(4));
    auto decision = decider_maj(c, copier_etat_maj(), m, false);
    if (!synchronise || decision.genre != GenreDecision::installer) {
      garder_telechargement(*sha256, std::move(*dossier));
      return IssueInstallation::pas_maintenant;
    }
  }

  changer_progression(traduire("Installing…"));
  auto issue = mettre_en_place(c, installation, dossier->archive(), m, automatique);
  dossier->jeter();
  return issue;
}

}  // namespace

std::optional<ErreurMaj> erreur_sans_maj(const fs::path& executable) {
  switch (genre_installation(executable)) {
    case GenreInstallation::utilisateur: return std::nullopt;
    case GenreInstallation::systeme: return erreur_maj(texte_maj::gere_par_systeme, executable.string());
    case GenreInstallation::construction: return erreur_maj(texte_maj::dossier_construction, executable.string());
    case GenreInstallation::autre: break;
  }
  return erreur_maj(texte_maj::hors_installation, executable.string());
}

ResultatMaj<IssueInstallation> installer_mise_a_jour(const ContexteMaj& c, const Manifeste& m, bool automatique) {
  if (!plus_recente(m.version, version_kavro())) return std::unexpected(erreur_maj(texte_maj::deja_a_jour));
  // Refused once for what it holds or as damaged: it is not downloaded again.
  if (auto refusee = copier_etat_maj().archiveRefusee; refusee && meme_publication(*refusee, m))
    return std::unexpected(
        erreur_maj(refusee->raison == "abimee" ? texte_maj::archive_abimee : texte_maj::contenu_refuse));
  if (!commencer_installation()) return std::unexpected(ErreurMaj{});
  auto issue = derouler(c, m, automatique);
  // Short of room, the release is not at fault: it is tried again later, as often as it takes.
  if (!issue && automatique && issue.error().cle != texte_maj::place) noter_essai(c, m.version);
  terminer_installation(c, m, issue);
  return issue;
}

ResultatMaj<void> installer_maj(const ContexteMaj& c) {
  if (auto sans = erreur_sans_maj(c.executable)) return std::unexpected(*sans);
  std::optional<Manifeste> manifeste = copier_etat_maj().enLigne;
  if (!manifeste) {
    auto trouve = chercher_maj(c);
    if (!trouve) return std::unexpected(trouve.error());
    if (!*trouve) return std::unexpected(erreur_maj(texte_maj::deja_a_jour));
    manifeste = std::move(*trouve);
  }
  auto issue = installer_mise_a_jour(c, *manifeste, false);
  if (!issue) return std::unexpected(issue.error());
  return {};
}

}  // namespace kavro
