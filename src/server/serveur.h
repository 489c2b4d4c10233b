#pragma once
// The server client's own records and what it is given by the rest of the
// program. One Serveur lives for the whole process beside Coeur.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/coffre.h"
#include "platform/executeur.h"
#include "platform/types.h"
#include "server/corps_synchro.h"
#include "server/gestes.h"
#include "server/suivi_envois.h"
#include "server/verrou_jour.h"
#include "state/coeur.h"
#include "state/garde.h"

namespace kavro {

// Name of the session token in the secret store.
inline constexpr std::string_view NOM_SECRET_SESSION = "Kavro/session";

// AI token totals per day key: (claude, codex), the token counter's own shape.
using TokensParJour = std::map<std::string, std::pair<uint64_t, uint64_t>>;

// Calls into the counter, the token counter and the clans. An empty function
// means that part is not there: its step is skipped.
struct LiensServeur {
  // The live status of the per-second loop; nothing before its first tick.
  std::function<std::optional<VueDirecte>()> statut_direct;
  // The running work session ends "manual" and the day is saved (in the folder in use).
  std::function<void()> terminer_session_manuelle;
  // The counter takes today's record of the (new) account folder.
  std::function<void()> nouvelle_journee_compte;
  // The other devices' seconds and per-application seconds of today.
  std::function<void(int64_t secondes, const TableSecondes& apps)> donner_ailleurs;
  // AI token totals per day key.
  std::function<TokensParJour()> tokens_par_jour;
  // Clans: load the list (nothing on failure), keep a clan from sign-up, resolve a kept code.
  std::function<std::optional<std::vector<Json>>()> charger_clans;
  std::function<void(const Json& clan)> retenir_clan;
  std::function<void()> resoudre_code_garde;
  // The folder where the user's browser saves downloads (invitation installers).
  std::function<std::optional<std::filesystem::path>()> dossier_telechargements;
  // The configured server answers again after it did not: the pages read again what failed.
  std::function<void()> serveur_revenu;
};

// Where the state lives: the last kind and detail sent for today.
struct GenreEnvoye {
  std::optional<std::string> genre;
  std::optional<std::string> detail;
  int64_t depuis = 0;
};

struct EtatSecours {
  std::optional<int64_t> direct_jusqua;
  uint32_t echecs = 0;
};

struct Serveur {
  Serveur(Coeur& coeur, Executeur& executeur, Coffre* coffre, LiensServeur liens = {});
  Serveur(const Serveur&) = delete;
  Serveur& operator=(const Serveur&) = delete;

  Coeur& coeur;
  Executeur& executeur;
  Coffre* coffre;  // null: the token lives in memory for this run only
  LiensServeur liens;

  Garde<std::map<std::string, std::shared_ptr<VerrouJour>, std::less<>>> verrous_jours;
  Garde<GenreEnvoye> genre_envoye;
  Garde<EtatSecours> secours;
  std::atomic<bool> envoi_tokens_en_cours{false};
  // The session went to memory instead of the secret store, and that was said.
  std::atomic<bool> session_en_memoire_dite{false};
  // A probe of the configured server is due or running (it does not answer).
  std::atomic<bool> veille_retour{false};
  // envoyes.json and envoyes-secondes.json change together, under this lock.
  std::mutex verrou_envoyes;
  JournalGestes gestes;
};

const Horloge& horloge(const Serveur& serveur);
int64_t maintenant_secondes(const Serveur& serveur);
std::string aujourdhui(const Serveur& serveur);

// The send state in Coeur (built at setup; an empty slot is filled on first use).
template <typename F>
decltype(auto) avec_suivi(const Serveur& serveur, F&& fn) {
  return serveur.coeur.hors_ligne.avec([&](std::shared_ptr<SuiviEnvois>& p) -> decltype(auto) {
    if (!p) p = std::make_shared<SuiviEnvois>();
    return std::forward<F>(fn)(*p);
  });
}

std::shared_ptr<VerrouJour> verrou_du_jour(Serveur& serveur, std::string_view cle);

}  // namespace kavro
