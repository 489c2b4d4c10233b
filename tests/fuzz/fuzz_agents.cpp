// Any bytes as the end of an agent's log, split into lines as the AI-wait scan
// splits a tail, and as a Claude Code session file: no crash, no sanitizer report,
// and the classifiers decide on the last deciding line (a last line that decides
// alone decides the whole tail).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agents/scrutation_agents.h"
#include "state/json_borne.h"
#include "state/texte.h"

namespace {

void verifier(kavro::Classeur classeur, const std::vector<std::string_view>& lignes) {
  const auto statut = classeur(lignes);
  if (lignes.empty()) return;
  const std::string_view derniere[] = {lignes.back()};
  if (const auto seule = classeur(derniere); seule && seule != statut) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const std::string texte = kavro::utf8_nettoye(octets);
  const auto lignes = kavro::lignes_non_vides(texte);
  verifier(kavro::classer_claude, lignes);
  verifier(kavro::classer_codex, lignes);

  if (auto session = kavro::lire_json_borne(octets); session && session->is_object()) {
    auto statut = session->find("status");
    if (statut != session->end() && statut->is_string()) (void)kavro::lire_session_claude(*session, statut->get<std::string>());
  }
  return 0;
}
