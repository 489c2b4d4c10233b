/*
 * Builds the list of agents and their states from files on disk. scruter_agents first asks the
 * Claude session files, checked against the process table; if these say nothing it classifies the
 * tails of the project logs, and in both cases it adds the Codex logs of today and yesterday. The
 * two classifiers read a tail from its last line backwards and stop at the first line that settles
 * the state. CacheJournaux carries results from one scan to the next so that unchanged files need
 * no new read, and a scan drops the entries of files it did not meet.
 */
#include "agents/scrutation_agents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "agents/journaux_agents.h"
#include "agents/processus_agents.h"
#include "state/json_borne.h"
#include "state/temps.h"
#include "state/texte.h"

namespace kavro {

namespace {

// For the extension "json", "abjson" is refused because the character before the ending is b, not
// a dot. The size test also keeps that index from wrapping below zero.
bool a_extension(std::string_view nom, std::string_view extension) {
  // "x.json" has the extension "json"; ".json" alone is a hidden name without one.
  return nom.size() > extension.size() + 1 && nom.ends_with(extension) &&
         nom[nom.size() - extension.size() - 1] == '.';
}

// The names in a folder; nothing when it cannot be listed.
std::optional<std::vector<std::string>> noms_du_dossier(const std::filesystem::path& dossier, bool sans_lien = false) {
  // O_NOFOLLOW makes open fail when the folder itself is a symbolic link; links higher up in the
  // path are still followed.
  const int fd = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (sans_lien ? O_NOFOLLOW : 0));
  if (fd < 0) return std::nullopt;
  // On success the stream owns fd and closedir closes it; only when fdopendir fails must fd be
  // closed by hand.
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return std::nullopt;
  }
  std::vector<std::string> noms;
  while (dirent* e = readdir(d)) {
    std::string_view nom = e->d_name;
    if (nom != "." && nom != "..") noms.emplace_back(nom);
  }
  closedir(d);
  return noms;
}

// Bytes [debut, fin) of an open file; nothing when they cannot all be read.
std::optional<std::string> lire_plage(int fd, uint64_t debut, uint64_t fin) {
  // Needs debut <= fin, as the unsigned difference would otherwise wrap to a huge size.
  std::string octets(size_t(fin - debut), '\0');
  size_t lus = 0;
  while (lus < octets.size()) {
    // pread may return fewer bytes than asked, so the loop goes on from debut + lus.
    const ssize_t n = pread(fd, octets.data() + lus, octets.size() - lus, off_t(debut + lus));
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // shortened since its size was read: classify what is there
    lus += size_t(n);
  }
  octets.resize(lus);
  return octets;
}

// A log line's object; a line nesting deeper than an agent writes is none.
std::optional<Json> objet_json(std::string_view ligne) {
  auto j = lire_json_borne(ligne, profondeur_ligne_agent);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

// The pointer refers into objet and lasts only as long as that object; null stands for a missing
// key, which texte_egal accepts, so the two can be chained.
const Json* membre(const Json& objet, const char* cle) {
  auto it = objet.find(cle);
  return it == objet.end() ? nullptr : &*it;
}

bool texte_egal(const Json* valeur, std::string_view attendu) {
  return valeur && valeur->is_string() && valeur->get_ref<const std::string&>() == attendu;
}

// Looks for a tool_use block named AskUserQuestion in the message's content array. Content given
// as plain text has no blocks and gives false.
bool demande_a_l_utilisateur(const Json& ligne) {
  const Json* contenu = nullptr;
  if (const Json* message = membre(ligne, "message"); message && message->is_object()) contenu = membre(*message, "content");
  if (!contenu || !contenu->is_array()) return false;
  for (const Json& element : *contenu)
    if (element.is_object() && texte_egal(membre(element, "type"), "tool_use") &&
        texte_egal(membre(element, "name"), "AskUserQuestion"))
      return true;
  return false;
}

// A whole number of 1 or more: working agents still running in the background.
bool agents_en_arriere_plan(const Json* valeur) {
  if (!valeur) return false;
  // Unsigned is tested first because is_number_integer() is true for both kinds; a float such as
  // 2.0 falls through to false.
  if (valeur->is_number_unsigned()) return valeur->get<uint64_t>() >= 1;
  if (valeur->is_number_integer()) return valeur->get<int64_t>() >= 1;
  return false;
}

// An agent from a log, or nothing when its tail says nothing.
void ajouter_journal(std::vector<AgentEnAttente>& agents, const std::string& chemin, double maintenant, int64_t age,
                     Classeur classeur, CacheJournaux& cache, std::unordered_set<std::string>& vus,
                     std::string_view prefixe, Fournisseur fournisseur) {
  // Noted even when no status results, so that the cleanup closing scruter_agents keeps the cached
  // answer for this path.
  vus.insert(chemin);
  if (auto statut = statut_du_journal(chemin, maintenant, age, classeur, cache))
    agents.push_back({std::string(prefixe) + chemin, std::nullopt, fournisseur, *statut, std::nullopt});
}

void journaux_du_dossier(std::vector<AgentEnAttente>& agents, const std::filesystem::path& dossier, double maintenant,
                         int64_t age, Classeur classeur, CacheJournaux& cache, std::unordered_set<std::string>& vus,
                         std::string_view prefixe, Fournisseur fournisseur, bool sans_lien) {
  auto noms = noms_du_dossier(dossier, sans_lien);
  // A plain file among the project names cannot be opened as a folder, so it ends here and yields
  // nothing.
  if (!noms) return;
  for (const auto& nom : *noms)
    if (a_extension(nom, "jsonl"))
      ajouter_journal(agents, (dossier / nom).string(), maintenant, age, classeur, cache, vus, prefixe, fournisseur);
}

// What a file looks like now: changed by every write and every rename over it.
std::string signature_de(const struct stat& a) {
  // The change time is included because setting a file's modification time back does not set back
  // its change time.
  return fmt::format("{}:{}:{}.{}:{}.{}", a.st_ino, a.st_size, a.st_mtim.tv_sec, a.st_mtim.tv_nsec, a.st_ctim.tv_sec,
                     a.st_ctim.tv_nsec);
}

// A session file as the cache knows it, read again only when it changed (links
// followed); nothing when it is no regular file of at most taille_session_max.
const EntreeSession* session_lue(const std::filesystem::path& chemin, CacheJournaux& cache) {
  // O_NONBLOCK keeps the open from waiting on a pipe; fstat then judges the very file that was
  // opened, whatever the path names by then.
  const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat a {};
  if (fstat(fd, &a) != 0 || !S_ISREG(a.st_mode) || uint64_t(a.st_size) > taille_session_max) {
    close(fd);
    return nullptr;
  }
  EntreeSession& entree = cache.sessions[chemin.string()];
  std::string signature = signature_de(a);
  if (entree.signature != signature) {
    ++cache.lectures;
    std::string contenu;
    char tampon[16384];
    ssize_t n;
    // The file can grow after fstat, so the size is watched here as well. The loop can pass the
    // limit by one buffer at most, and content above the limit is not parsed.
    while (contenu.size() <= taille_session_max && (n = read(fd, tampon, sizeof tampon)) > 0)
      contenu.append(tampon, size_t(n));
    const Json session = contenu.size() <= taille_session_max ? lire_json_borne(contenu).value_or(Json()) : Json();
    const Json* statut = session.is_object() ? membre(session, "status") : nullptr;
    // Stored even when the content is no usable JSON, so such a file is parsed once per change and
    // not at each scan.
    entree = EntreeSession{std::move(signature), statut && statut->is_string(), std::nullopt};
    // agent can stay empty while avec_statut is true, when lire_session_claude turns the session
    // down; the file still counts as one that gives a status.
    if (entree.avec_statut) entree.agent = lire_session_claude(session, statut->get<std::string>());
  }
  close(fd);
  return &entree;
}

// Claude Code's live sessions; false when the sessions say nothing (no folder, or
// files of a release that writes no status), so the project logs stand in.
bool sessions_claude(const std::filesystem::path& dossier, TableProcessus& processus,
                     std::vector<AgentEnAttente>& agents, CacheJournaux& cache) {
  auto noms = noms_du_dossier(dossier / "sessions");
  if (!noms) {
    cache.sessions.clear();
    return false;
  }
  size_t fichiers = 0, avec_statut = 0;
  std::unordered_set<std::string> vues;
  for (const auto& nom : *noms) {
    if (!a_extension(nom, "json")) continue;
    ++fichiers;
    const auto chemin = dossier / "sessions" / nom;
    const EntreeSession* session = session_lue(chemin, cache);
    if (!session) continue;
    // Comes before the status test so that files without a status stay cached too; a file refused
    // by session_lue is left out and loses its old entry below.
    vues.insert(chemin.string());
    if (!session->avec_statut) continue;
    ++avec_statut;
    const auto& agent = session->agent;
    // Liveness is asked at each scan, even for a cached session, since a process can end without
    // its file changing. lire_session_claude sets pid in every agent it returns, so it can be
    // dereferenced.
    if (agent && processus_vivant(processus, *agent->pid, agent->debut)) agents.push_back(*agent);
  }
  std::erase_if(cache.sessions, [&](const auto& e) { return !vues.contains(e.first); });
  // A folder without session files gives true, so the logs are not consulted. Three files without
  // a status give false; one with a status among the three gives true.
  return fichiers == 0 || avec_statut > 0;
}

std::filesystem::path dossier_du_jour(const std::filesystem::path& codex, std::chrono::year_month_day date) {
  // The parts are padded with zeros: month 3 and day 7 give "03" and "07".
  return codex / "sessions" / fmt::format("{:04}", int(date.year())) / fmt::format("{:02}", unsigned(date.month())) /
         fmt::format("{:02}", unsigned(date.day()));
}

}  // namespace

DossiersAgents dossiers_agents(const std::filesystem::path& maison) {
  return {dossier_claude(maison), dossier_codex(maison)};
}

std::optional<StatutAgent> classer_claude(std::span<const std::string_view> lignes) {
  for (auto it = lignes.rbegin(); it != lignes.rend(); ++it) {
    // A cheap text search spares the JSON parse for lines that cannot matter; it only rules lines
    // out, and the parsed type decides.
    if (it->find("\"type\"") == std::string_view::npos) continue;
    const auto lue = objet_json(*it);
    if (!lue) continue;
    const Json& ligne = *lue;
    const Json* type = membre(ligne, "type");
    if (texte_egal(type, "user")) return StatutAgent::travaille;
    if (texte_egal(type, "assistant"))
      return demande_a_l_utilisateur(ligne) ? StatutAgent::attend : StatutAgent::travaille;
    if (texte_egal(type, "system") && texte_egal(membre(ligne, "subtype"), "turn_duration")) {
      // Returns instead of continuing, so older user or assistant lines cannot give a background
      // session a state.
      if (texte_egal(membre(ligne, "sessionKind"), "bg")) return std::nullopt;
      // A finished turn with a count of 2 still means work; a count of 0, or none, means the agent
      // waits.
      return agents_en_arriere_plan(membre(ligne, "pendingBackgroundAgentCount")) ? StatutAgent::travaille
                                                                                 : StatutAgent::attend;
    }
  }
  return std::nullopt;
}

std::optional<StatutAgent> classer_codex(std::span<const std::string_view> lignes) {
  for (auto it = lignes.rbegin(); it != lignes.rend(); ++it) {
    if (it->find("event_msg") == std::string_view::npos) continue;
    if (it->find("task_") == std::string_view::npos && it->find("turn_") == std::string_view::npos) continue;
    const auto ligne = objet_json(*it);
    if (!ligne) continue;
    const Json* payload = membre(*ligne, "payload");
    if (!payload || !payload->is_object()) continue;
    const Json* type = membre(*payload, "type");
    // The newest of these markers wins: task_started followed by turn_aborted gives interrompu.
    // Other payload types settle nothing and the loop goes on to the line before.
    if (texte_egal(type, "task_complete") || texte_egal(type, "turn_complete")) return StatutAgent::attend;
    if (texte_egal(type, "task_started") || texte_egal(type, "turn_started")) return StatutAgent::travaille;
    if (texte_egal(type, "turn_aborted")) return StatutAgent::interrompu;
  }
  return std::nullopt;
}

std::optional<AgentEnAttente> lire_session_claude(const Json& session, const std::string& statut) {
  if (!session.is_object()) return std::nullopt;
  const Json* pid = membre(session, "pid");
  if (!pid || !(pid->is_number_unsigned() || pid->is_number_integer())) return std::nullopt;
  if (pid->is_number_integer() && !pid->is_number_unsigned() && pid->get<int64_t>() < 1) return std::nullopt;
  const uint64_t numero = pid->is_number_unsigned() ? pid->get<uint64_t>() : uint64_t(pid->get<int64_t>());
  // These bounds make the later cast to uint32_t exact and keep 0 out.
  if (numero < 1 || numero > 4'294'967'295ULL) return std::nullopt;
  // Only a kind given as text and other than "interactive" excludes the session; a missing one is
  // accepted. The entrypoint test is lenient in the same way.
  if (const Json* genre = membre(session, "kind"); genre && genre->is_string() && !texte_egal(genre, "interactive"))
    return std::nullopt;
  if (const Json* entree = membre(session, "entrypoint");
      entree && entree->is_string() && entree->get_ref<const std::string&>().starts_with("sdk"))
    return std::nullopt;

  AgentEnAttente agent;
  agent.pid = uint32_t(numero);
  agent.fournisseur = Fournisseur::claude;
  // A status word not listed here gives inconnu, so the session is not dropped because of it.
  agent.statut = statut == "busy"                          ? StatutAgent::travaille
                 : statut == "idle" || statut == "waiting" ? StatutAgent::attend
                                                           : StatutAgent::inconnu;
  const Json* id = membre(session, "sessionId");
  // Without a sessionId in text form the process number stands in: pid 42 gives "claude:42".
  agent.nom = "claude:" + (id && id->is_string() ? id->get<std::string>() : std::to_string(numero));
  // The start time lets a reused process id be told from the agent's own process.
  if (const Json* debut = membre(session, "procStart")) {
    if (debut->is_number_unsigned()) {
      agent.debut = debut->get<uint64_t>();
    } else if (debut->is_string()) {
      const auto& texte = debut->get_ref<const std::string&>();
      uint64_t valeur = 0;
      auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
      // Text with anything but digits, or a number too large for 64 bits, leaves debut empty;
      // processus_vivant then answers false and sessions_claude does not list the agent.
      if (!texte.empty() && erreur == std::errc() && fin == texte.data() + texte.size() &&
          texte.find_first_not_of("0123456789") == std::string::npos)
        agent.debut = valeur;
    }
  }
  return agent;
}

std::optional<StatutAgent> statut_du_journal(const std::string& chemin, double maintenant, int64_t age_limite,
                                             Classeur classeur, CacheJournaux& cache) {
  struct stat a {};
  // lstat does not follow links, so a symbolic link is no regular file here and is refused.
  if (lstat(chemin.c_str(), &a) != 0 || !S_ISREG(a.st_mode)) {
    cache.entrees.erase(chemin);
    return std::nullopt;
  }
  const double modifie = double(a.st_mtim.tv_sec) + double(a.st_mtim.tv_nsec) / 1e9;
  // The age is cut to whole seconds: with a limit of 60, an age of 60.9 is accepted and 61.0 is
  // not. A modification time ahead of the clock counts as recent.
  if (modifie <= maintenant && std::floor(maintenant - modifie) > double(age_limite)) {
    cache.entrees.erase(chemin);
    return std::nullopt;
  }
  const uint64_t taille = uint64_t(a.st_size);
  // Comparing the doubles exactly works because both come from the same computation on the file's
  // time stamp. An empty status is a valid cached answer as well.
  if (auto it = cache.entrees.find(chemin);
      it != cache.entrees.end() && it->second.taille == taille && it->second.modifie == modifie)
    return it->second.statut;

  std::optional<StatutAgent> statut;
  const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd >= 0) {
    ++cache.lectures;
    // If the tail length were 100, a file of 250 bytes would be read from 150 and one of 80 bytes
    // from 0.
    const uint64_t debut = taille > longueur_queue ? taille - longueur_queue : 0;
    if (auto octets = lire_plage(fd, debut, taille)) {
      // The cut can fall inside a multi-byte character, so the tail is cleaned when it is not
      // valid UTF-8. lignes holds views, so texte must live until classeur returns.
      std::string texte = est_utf8_valide(*octets) ? std::move(*octets) : utf8_nettoye(*octets);
      auto lignes = lignes_non_vides(texte);
      // The tail began inside a line: its first part is not a whole line.
      if (taille > longueur_queue && !lignes.empty()) lignes.erase(lignes.begin());
      statut = classeur(lignes);
    }
    close(fd);
  }
  // The size stored is the one measured before the read, so lines added meanwhile make the sizes
  // differ at the next scan and cause a new read.
  cache.entrees[chemin] = EntreeQueue{taille, modifie, statut};
  return statut;
}

std::vector<AgentEnAttente> scruter_agents(const DossiersAgents& dossiers, TableProcessus& processus,
                                           CacheJournaux& cache, double maintenant) {
  std::vector<AgentEnAttente> agents;
  std::unordered_set<std::string> vus;
  // When this answers true the project logs are not visited, and their cached tails go in the
  // cleanup at the end.
  if (!sessions_claude(dossiers.claude, processus, agents, cache)) {
    agents.clear();
    const auto projets = dossiers.claude / "projects";
    if (auto noms = noms_du_dossier(projets)) {
      for (const auto& nom : *noms)
        journaux_du_dossier(agents, projets / nom, maintenant, age_journal_claude, classer_claude, cache, vus,
                            "claude-log:", Fournisseur::claude, true);
    }
  }

  using namespace std::chrono;
  // Without a local date the Codex logs are left out of this scan.
  if (auto date = date_locale_de(int64_t(std::floor(maintenant)))) {
    const year_month_day aujourdhui{year(int(date->annee)), month(unsigned(date->mois)), day(unsigned(date->jour))};
    // Going through sys_days carries over month and year ends: the day before the first of March
    // is the 28th or 29th of February. Reading that folder too keeps logs filed under yesterday in
    // view after midnight.
    const year_month_day hier{sys_days(aujourdhui) - days(1)};
    for (const auto& jour : {aujourdhui, hier})
      journaux_du_dossier(agents, dossier_du_jour(dossiers.codex, jour), maintenant, age_journal_codex, classer_codex,
                          cache, vus, "codex:", Fournisseur::codex, false);
  }

  // vus gathers the paths of both sources, so this must follow both walks; any earlier it would
  // evict entries still in use.
  std::erase_if(cache.entrees, [&](const auto& e) { return !vus.contains(e.first); });
  return agents;
}

}  // namespace kavro
