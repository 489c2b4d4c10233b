/*
 * Parses the text of a process's stat file and answers two questions by reading processes through
 * a TableProcessus. These functions keep nothing between calls. A process that cannot be read
 * counts as a no.
 */
#include "agents/processus_agents.h"

#include <charconv>
#include <limits>
#include <sys/types.h>

namespace kavro {

namespace {

template <typename T>
bool nombre(std::string_view mot, T& valeur) {
  // The whole word must be a number in the range of T: "12x", an empty word and an overflow are
  // refused.
  auto [fin, erreur] = std::from_chars(mot.data(), mot.data() + mot.size(), valeur);
  return erreur == std::errc() && fin == mot.data() + mot.size();
}

}  // namespace

std::optional<InfosProcessus> lire_stat_processus(std::string_view texte) {
  const auto parenthese = texte.rfind(')');
  if (parenthese == std::string_view::npos) return std::nullopt;
  // For "7 (a) b) S 1" the rest is " S 1".
  std::string_view reste = texte.substr(parenthese + 1);
  // Field 3 comes first after the name; field 22 is the 20th word.
  InfosProcessus infos;
  int champ = 3;
  bool etat_lu = false, parent_lu = false;
  while (!reste.empty()) {
    const auto debut = reste.find_first_not_of(" \n");
    if (debut == std::string_view::npos) break;
    reste.remove_prefix(debut);
    const auto fin = std::min(reste.find_first_of(" \n"), reste.size());
    const std::string_view mot = reste.substr(0, fin);
    reste.remove_prefix(fin);
    if (champ == 3) {
      if (mot.size() != 1) return std::nullopt;
      infos.etat = mot[0];
      etat_lu = true;
    } else if (champ == 4) {
      if (!nombre(mot, infos.parent)) return std::nullopt;
      parent_lu = true;
    } else if (champ == 22) {
      if (!nombre(mot, infos.debut)) return std::nullopt;
      return etat_lu && parent_lu ? std::optional(infos) : std::nullopt;
    }
    ++champ;
  }
  return std::nullopt;
}

bool processus_vivant(TableProcessus& table, uint64_t pid, std::optional<uint64_t> debut) {
  // The range test comes before the cast to uint32_t, which would turn 4294967297 into 1.
  if (!debut || pid == 0 || pid > uint64_t(std::numeric_limits<pid_t>::max())) return false;
  auto infos = table.lire(uint32_t(pid));
  if (!infos || infos->etat == 'Z' || infos->etat == 'X' || !infos->a_l_utilisateur) return false;
  return *debut == infos->debut;
}

bool descend_de(TableProcessus& table, uint32_t pid, int64_t devant) {
  // The parent chain can reach 0, which would then match a devant of 0.
  if (devant <= 0) return false;
  int64_t courant = pid;
  for (int i = 0; i < processus_cherches; ++i) {
    // Compared before the read, so pid itself counts. With the chain 900, 500, 20 and devant 500,
    // the second round answers true.
    if (courant == devant) return true;
    if (courant <= 0 || courant > std::numeric_limits<pid_t>::max()) return false;
    auto infos = table.lire(uint32_t(courant));
    if (!infos) return false;
    courant = infos->parent;
  }
  return false;
}

}  // namespace kavro
