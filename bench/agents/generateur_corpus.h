#pragma once
// A deterministic, synthetic corpus of AI-agent logs in the formats Kavro's token
// counter reads (Claude Code projects/, Codex sessions/ and archived_sessions/),
// with the events the counter must find, for tests and the benchmark.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "agents/memoire_tokens.h"

namespace kavro::corpus {

struct Parametres {
  uint64_t graine = 1;
  int64_t maintenant = 1'765'000'000;  // lines are dated within the 80 days before
  uint64_t octets_claude = 700ull << 20;
  size_t fichiers_claude = 1500;
  size_t projets = 40;
  uint64_t octets_codex = 300ull << 20;
  size_t fichiers_codex = 300;
  // Multiplies every line size (a small corpus for tests keeps the same shapes).
  double echelle_lignes = 1.0;
  // Adds a 40 MiB single line holding a usage record (skipped by the counter).
  bool ligne_geante = true;
};

// What one generated file continues with, for later appends.
struct FichierGenere {
  std::filesystem::path chemin;
  Fournisseur fournisseur;
  std::string session;           // Codex: the session id used in keys
  uint64_t cumul = 0;            // Codex: last running total written
  bool derniere_ligne_complete = true;
};

struct Corpus {
  std::filesystem::path dossier_claude;  // CLAUDE_CONFIG_DIR
  std::filesystem::path dossier_codex;   // CODEX_HOME
  uint64_t octets = 0;
  std::vector<FichierGenere> fichiers;
  // The events a correct counter keeps (key -> event), built while writing.
  std::unordered_map<std::string, Evenement> attendus;
};

// Writes the corpus under `racine` (created; must be empty or missing).
Corpus generer(const std::filesystem::path& racine, const Parametres& p);

// Appends about `octets` of complete lines, dated `instant`, to a generated file
// and records the events they add in `corpus.attendus`.
void ajouter_lignes(Corpus& corpus, size_t indice_fichier, uint64_t octets, int64_t instant, uint64_t graine);

}  // namespace kavro::corpus
