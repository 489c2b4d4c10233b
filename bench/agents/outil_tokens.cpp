// Whole-process figures of the token counter on a generated corpus:
//   outil_tokens generer <folder> [megabytes]      writes a corpus (default 1024 MB, ~2,000 files)
//   outil_tokens tour <folder> [nlohmann]          one scan with the memory file <folder>/token-usage-v1.json
//   outil_tokens ajouter <folder> <files> <bytes>  appends complete lines to that many generated files
// Each prints wall time, throughput and the peak resident memory of the process.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "agents/compteur_tokens.h"
#include "generateur_corpus.h"
#include "state/ecriture.h"

using namespace kavro;

namespace {

// Linux gives this in kilobytes. It is the highest value since the process started, so it never
// goes down between scans.
long pic_memoire_ko() {
  struct rusage r {};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

std::error_code ecrire_fichier(const std::filesystem::path& cible, std::string_view octets) {
  return ecrire_atomiquement(cible, octets);
}

// Scales the 1024 MB shape down or up, with minimum file counts so that small corpora keep some
// variety. For 10 MB it gives 6 MiB of Claude logs in 14 files, 2 MiB of Codex logs in 4 files,
// and 2 projects.
corpus::Parametres parametres(uint64_t megaoctets) {
  corpus::Parametres p;
  p.maintenant = int64_t(time(nullptr));
  const double part = double(megaoctets) / 1024.0;
  // The cast comes before the shift, so sizes are cut to whole MiB.
  p.octets_claude = uint64_t(700.0 * part) << 20;
  p.octets_codex = uint64_t(300.0 * part) << 20;
  p.fichiers_claude = std::max<size_t>(10, size_t(1500 * part));
  p.fichiers_codex = std::max<size_t>(4, size_t(300 * part));
  p.projets = std::max<size_t>(2, size_t(40 * part));
  return p;
}

int generer(const std::filesystem::path& dossier, uint64_t megaoctets) {
  auto debut = std::chrono::steady_clock::now();
  // The logs go in a subfolder, which leaves the memory file of later scans outside the tree that
  // is listed and measured.
  auto c = corpus::generer(dossier / "logs", parametres(megaoctets));
  size_t fichiers = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dossier / "logs")) fichiers += e.is_regular_file();
  // The time printed also covers the walks that measure and count the files, not the writing
  // alone.
  std::printf("corpus: %.1f MB in %zu files, %zu expected events, written in %.1f s\n", double(c.octets) / 1e6,
              fichiers, c.attendus.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  return 0;
}

double temps_processeur() {
  // This clock adds up the processor time of all threads in the process, so it can exceed the wall
  // time when work runs in parallel.
  struct timespec t {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void rapporter(const char* nom, const EtatTokens& etat, const TotauxJours& totaux, double mur, double processeur) {
  // The memory write is taken out of the wall time, so the MB/s figure is for the scan alone. The
  // processor time cannot be split this way and still includes it. MB here means 10^6 bytes.
  const double scan = mur - etat.bilan.secondes_ecriture;
  const auto somme = sommes_tokens(totaux);
  std::printf("%s (%s): %zu files listed, %zu read, %.1f MB read, %zu lines parsed\n", nom,
              etat.analyseur == Analyseur::simdjson ? "simdjson" : "nlohmann", etat.bilan.fichiers,
              etat.bilan.fichiers_lus, double(etat.bilan.octets_lus) / 1e6, etat.bilan.lignes_analysees);
  // The throughput is printed as 0 when the scan time is not positive, which avoids dividing by
  // it.
  std::printf("  scan %.2f ms wall (%.0f MB/s), %.2f ms processor with the write; memory write %s %.2f ms\n",
              scan * 1e3, scan > 0 ? double(etat.bilan.octets_lus) / 1e6 / scan : 0.0, processeur * 1e3,
              etat.bilan.memoire_ecrite ? "done" : "skipped", etat.bilan.secondes_ecriture * 1e3);
  std::printf("  memory: %zu events, %zu cursors; totals: claude %llu, codex %llu over %zu days\n",
              etat.memoire.events.size(), etat.memoire.cursors.size(), (unsigned long long)somme.first,
              (unsigned long long)somme.second, totaux.size());
}

// Loads the memory file, scans three times with the same state, then saves the memory. A first run
// on a new corpus shows a cold scan; the next run finds the saved cursors and shows a restart.
int tour(const std::filesystem::path& dossier, Analyseur analyseur) {
  EtatTokens etat;
  ajouter_sous_dossiers(etat.racines, dossier / "logs" / "claude", dossier / "logs" / "codex");
  etat.chemin_memoire = dossier / "token-usage-v1.json";
  etat.ecrire = ecrire_fichier;
  etat.analyseur = analyseur;
  auto t0 = std::chrono::steady_clock::now();
  etat.memoire = charger_memoire(etat.chemin_memoire);
  auto t1 = std::chrono::steady_clock::now();
  std::printf("memory load: %.2f ms (%zu events)\n", std::chrono::duration<double>(t1 - t0).count() * 1e3,
              etat.memoire.events.size());
  // Read before the scans fill the cursors; it decides how the first scan is named in the report.
  const bool deja = !etat.memoire.cursors.empty();
  // Later scans write only a changed memory: the first scan of this process is
  // measured as such one would be.
  etat.memoire_a_ecrire = false;
  // One value, a day ahead of the clock, serves the three scans, so time passing between them
  // changes nothing in their input.
  const double maintenant = double(time(nullptr)) + 86400;
  // The first pass does the real work, and the other two measure a scan of files already read.
  for (int tour = 0; tour < 3; ++tour) {
    auto debut = std::chrono::steady_clock::now();
    const double p0 = temps_processeur();
    auto totaux = tour_tokens(etat, maintenant);
    const double processeur = temps_processeur() - p0;
    const double mur = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    rapporter(tour == 0 ? (deja ? "first scan after a restart" : "cold scan") : "scan with nothing changed", etat, totaux,
              mur, processeur);
  }
  // Printed before the memory text is built, so that large string does not raise the figure.
  std::printf("peak resident memory %.1f MB\n", double(pic_memoire_ko()) / 1024.0);
  const auto t2 = std::chrono::steady_clock::now();
  const auto texte = texte_memoire(etat.memoire);
  // Writes whether or not the scans have already done so, since this step is measured on its own.
  ecrire_fichier(etat.chemin_memoire, texte);
  std::printf("memory file text and write: %.2f ms (%.2f MB)\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count() * 1e3,
              double(texte.size()) / 1e6);
  return 0;
}

// Appends to the largest logs on disk, at most as many as there are. The small Corpus made here
// lists just those files, so its expected events are the new ones and not the whole corpus.
int ajouter(const std::filesystem::path& dossier, size_t fichiers, uint64_t octets) {
  // The same generation again, without writing, would be slow: append to the
  // largest log files found instead, with fresh message ids.
  std::vector<std::pair<uint64_t, std::filesystem::path>> journaux;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dossier / "logs"))
    if (e.is_regular_file() && e.path().extension() == ".jsonl") journaux.push_back({e.file_size(), e.path()});
  // Sorting the reversed range puts the largest first, with equal sizes ordered by path from last
  // to first. In a default corpus the file with the 40 MiB line leads.
  std::sort(journaux.rbegin(), journaux.rend());
  corpus::Corpus c;
  for (size_t i = 0; i < fichiers && i < journaux.size(); ++i) {
    const auto& chemin = journaux[i].second;
    // generer puts Codex logs under logs/codex, so the path is enough to choose the line format.
    const bool codex = chemin.string().find("/codex/") != std::string::npos;
    c.fichiers.push_back({chemin, codex ? Fournisseur::codex : Fournisseur::claude, "ajout", 0});
    // Takes the entry just added. Each file gets its own seed from 1000 up, so two files in one
    // run do not receive the same message ids.
    corpus::ajouter_lignes(c, c.fichiers.size() - 1, octets, int64_t(time(nullptr)), 1000 + i);
  }
  std::printf("appended %llu bytes to %zu files (%zu new events)\n", (unsigned long long)octets, c.fichiers.size(),
              c.attendus.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a size the corpus is 1024 MB.
  if (argc >= 3 && std::strcmp(argv[1], "generer") == 0) return generer(argv[2], argc > 3 ? std::stoull(argv[3]) : 1024);
  // Anything but the exact word "nlohmann" selects simdjson, as does a missing argument.
  if (argc >= 3 && std::strcmp(argv[1], "tour") == 0)
    return tour(argv[2], argc > 3 && std::strcmp(argv[3], "nlohmann") == 0 ? Analyseur::nlohmann : Analyseur::simdjson);
  if (argc >= 5 && std::strcmp(argv[1], "ajouter") == 0) return ajouter(argv[2], std::stoul(argv[3]), std::stoull(argv[4]));
  std::fprintf(stderr, "usage: outil_tokens generer <folder> [MB] | tour <folder> [nlohmann] | ajouter <folder> <files> <bytes>\n");
  // An unknown command, or one with too few arguments, ends here with the usage text and status 2.
  return 2;
}
