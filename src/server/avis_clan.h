#pragma once
// The clan notices: what happened in the user's clans turned into at most one
// notice per round (a join request, a cash message, a mention, a lock-in, an
// overtake on today's board, the day not started), the memory that keeps each
// one from coming back, and the note kept for the status when a notice cannot
// go out as a desktop notification.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/etat_compteur.h"
#include "platform/notifications.h"
#include "platform/types.h"
#include "server/clans.h"

namespace kavro::clan {


// One chat message of another member.
struct MessageClan {
  int64_t id = 0;
  int64_t createdAt = 0;  // seconds or milliseconds
  std::string name, text;
  bool operator==(const MessageClan&) const = default;
};

// A shared work session of the clan the user may still join.
struct Lockin {
  std::string byName;
  int64_t id = 0;
  int64_t hours = 1;
  bool operator==(const Lockin&) const = default;
};

// A member on today's board, as the live list reads it.
struct MembreEnDirect {
  std::optional<int64_t> liveSince;
  std::string name;
  bool isMe = false;
  bool live = false;  // working or in a meeting now
};

// A member on today's board, as the overtake check reads it.
struct LigneClassement {
  std::string code, name;
  int64_t seconds = 0;
  bool isMe = false;
  bool operator==(const LigneClassement&) const = default;
};

// Someone asks to join a clan the user decides on.
struct DemandeRecue {
  int64_t latestRequestId = 0;
  std::string demandeur;
  std::string nom_clan;
};

// What must survive a restart so that a notice is not given twice (the
// settings' ecrans.clanNotices).
struct MemoireAvis {
  std::optional<std::string> startSentOn;
  std::vector<int64_t> lockinIds;  // oldest first, at most 20
  std::optional<std::string> lockinDay;
  uint32_t lockinCount = 0;
  int64_t lastRequestId = 0;
  std::optional<int64_t> lastMentionId;
  std::optional<std::string> overtakeSentOn;
  std::optional<int64_t> lastCashId;
  bool operator==(const MemoireAvis&) const = default;
};

inline constexpr size_t LOCKINS_RETENUS = 20;

// The eight members, null for what is absent (the settings' own JSON form).
nlohmann::json memoire_en_json(const MemoireAvis& memoire);
// Missing members are empty; a value that cannot be read as a whole gives the empty memory.
MemoireAvis memoire_depuis_json(const nlohmann::json& valeur);

struct EtatVeilleClan {
  MemoireAvis memoire;
  std::optional<NoteClan> note;
  std::optional<double> dernier_depassement;  // the last overtake candidate kept
  std::optional<DemandeRetenue> demande_retenue;
  std::optional<std::pair<std::string, std::vector<LigneClassement>>> classement_precedent;
  bool accepte_a_noter = false;  // a join acceptance was announced; its gesture is still to log
};

// The user's chosen state, as the status snapshot says it.
enum class EtatChoisi : uint8_t { travail = 0, reunion = 1, pause = 2, off = 3 };
EtatChoisi etat_choisi(std::string_view etat);

struct ContexteAvis {
  std::optional<double> dernier_avis;  // the last desktop notification of the whole program
  std::string aujourdhui;
  std::vector<MembreEnDirect> membres;
  std::vector<std::string> ids_clans;
  std::string prenom;
  std::optional<Lockin> lockin;
  std::optional<DemandeRecue> demande_recue;
  std::optional<DemandeRetenue> demande;
  std::optional<std::vector<MessageClan>> messages;     // chat rounds only
  std::optional<std::vector<LigneClassement>> classement;  // board rounds only
  double instant = 0;
  int64_t minute = 0;
  int64_t secondes_jour = 0;
  int64_t debut_habituel = 570;
  int heure = 12;
  bool annonces = false;
  bool en_session = false;
  bool off_demain = false;
  bool alerte_depasse = true;
  EtatChoisi etat = EtatChoisi::travail;
};

enum GenreAvis : uint8_t {
  jour_pas_commence = 0,
  lockin = 1,
  demande_a_decider = 2,
  demande_acceptee = 3,
  mention = 4,
  depassement = 5,
  encaissement = 6,
};

struct AvisClan {
  uint8_t genre = 0;
  std::string titre, texte, gauche, droite;
  bool operator==(const AvisClan&) const = default;
};

// The clan note is the status's NoteClan; its `nom` ("day-not-started", "lockin",
// "overtake") is empty for the other notices, its `bouton` always absent.

// The notice name of the usage gestures (kinds 0, 1 and 5).
std::optional<std::string_view> nom_avis(uint8_t genre);
// The launch value of the kind's notification.
std::string_view etiquette_avis(uint8_t genre);
// The page a click on the kind's notification opens.
std::string_view page_avis(uint8_t genre);
// Kinds 0, 1 and 5 invite the user to work: a "go" button.
bool invite_au_travail(uint8_t genre);

// Drops the note when it has lived its time, or when it invites to work and the
// user now works or meets.
void expirer_note(EtatVeilleClan& etat, int64_t maintenant, EtatChoisi choisi);

// At most one notice of this round (state held). A notice that cannot be shown
// now is kept as the note and nothing is returned.
std::optional<AvisClan> choisir_avis_clan(EtatVeilleClan& etat, const ContexteAvis& contexte, bool francais);
std::optional<AvisClan> placer_avis(EtatVeilleClan& etat, AvisClan avis, const ContexteAvis& contexte, bool charbon);

// The notification of a notice (no markup: the desktop layer escapes it).
DescriptionAnnonce annonce_avis_clan(const AvisClan& avis, bool francais);

// "0 min" below an hour, then "1h05".
std::string texte_duree(int64_t secondes);
// The first word (split at U+0020); the text itself when it has none.
std::string premier_mot(std::string_view texte);
// Lower-cased (full Unicode mapping) with accents folded: "Ébène" gives "ebene".
std::string plier_texte(std::string_view texte);
std::string sans_accent(char32_t c);
// "@name" in the text, folded, not followed by a letter or digit.
bool est_mentionne(std::string_view texte, std::string_view nom);
// A "💰 " message above `dernier`, posted less than 10 minutes ago (at most 60 s ahead).
bool est_encaissement(int64_t maintenant, int64_t dernier, const MessageClan& message);
// The sentence of a cash notice, in French (`fr`) or English.
std::string phrase_encaissement(const MessageClan& message, bool fr);

}  // namespace kavro::clan
