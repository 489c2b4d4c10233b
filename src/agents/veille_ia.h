#pragma once
// The AI-activity prompt: during a declared pause with no session running, an
// agent that has kept spending tokens for twenty minutes is named, and the user
// is asked whether that time should count (a notification with two buttons, or
// a notice shown with the counter status). At most once per half-day, 08-21 h.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "agents/totaux_tokens.h"
#include "engine/acces_reglages.h"
#include "engine/etat_compteur.h"
#include "platform/fils.h"
#include "platform/horloge.h"
#include "platform/notifications.h"

namespace kavro {

struct Compteur;
struct MoteurAvis;

inline constexpr std::chrono::seconds pas_veille_ia{5};
inline constexpr int verifications_par_permission = 6;
inline constexpr double ecart_activite = 180;       // silence that ends a stretch
inline constexpr double activite_requise = 1'200;   // stretch before asking
inline constexpr double espacement_annonces_ia = 60;
inline constexpr int64_t vie_avis_ia = 120;
inline constexpr std::string_view nom_avis_ia = "ai-working";
inline constexpr std::string_view lancement_avis_ia = "kavro.agent.working";

// One provider's activity stretch, seen from its token total.
struct SuiviFournisseur {
  bool vu = false;
  double debut = 0;    // Unix seconds
  double dernier = 0;  // last growth (or reset)
  int64_t total = 0;   // all days' total at the last growth
  bool operator==(const SuiviFournisseur&) const = default;
};

// What survives a restart, in the settings' ecrans "agentNotices".
struct MemoireAvisIa {
  std::optional<std::string> sentHalfDay;  // "YYYY-MM-DD-am" or "-pm"
  std::optional<std::string> mutedDay;     // the day "Not now" was chosen
  bool operator==(const MemoireAvisIa&) const = default;
};
// Texts are kept, anything else (or no value) is absent.
MemoireAvisIa lire_memoire_avis_ia(const nlohmann::json& ecrans);
void ecrire_memoire_avis_ia(const MemoireAvisIa& memoire, nlohmann::json& ecrans);

// The day key, "-", then "am" (local hours 0 to 12, noon included) or "pm".
std::string cle_demi_journee(const std::string& jour, int heure);

// The shared record; the per-second loop reads `avis` under its lock.
struct EtatVeilleIa {
  std::mutex verrou;
  std::array<SuiviFournisseur, 2> suivi;  // claude, codex
  std::optional<double> dernier_toast;
  MemoireAvisIa memoire;
  std::optional<NoteClan> avis;  // the pending in-app notice
};

// The pending notice as the status carries it (takes the lock).
std::optional<NoteClanVue> note_veille_ia(EtatVeilleIa& etat);

struct EntreesVeilleIa {
  std::shared_ptr<EtatVeilleIa> etat;
  std::shared_ptr<Compteur> compteur;
  std::shared_ptr<MoteurAvis> avis;
  AccesReglages* reglages = nullptr;
  std::function<PaireTokens()> totaux;  // each provider's tokens over all days
  const Horloge* horloge = nullptr;
  Notifications* notifications = nullptr;  // null: never a notification
  std::function<int(double)> heure_locale;
  std::function<std::string(double)> cle_jour;  // local day key of an instant
  std::function<bool()> francais;
  std::function<void(const std::string&)> geste;  // usage gestures
};

class VeilleIa : public std::enable_shared_from_this<VeilleIa> {
 public:
  explicit VeilleIa(EntreesVeilleIa entrees);

  // Reads once whether notifications may be shown.
  void commencer();
  // One check (every 5 s): activity stretches, then the prompt when it is due.
  void verifier();
  // A click on the notification: "later" mutes the prompt for today; anything
  // else (the "start" button or the notification itself) starts a session.
  void activer(const std::string& argument);
  // Starts a work session for today from the prompt and removes its notice.
  void demarrer_session_ia();

 private:
  void plus_tard();
  void enregistrer(const MemoireAvisIa& memoire);

  EntreesVeilleIa e_;
  bool permises_ = false;
  uint64_t verifications_ = 0;
};

// Starts the thread "kavro-veille-ia": reads the permission, then checks every 5 s.
bool demarrer_veille_ia(Fils& fils, std::shared_ptr<VeilleIa> veille, std::function<void(std::chrono::seconds)> dormir);

}  // namespace kavro
