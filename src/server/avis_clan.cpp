/*
 * Decides which clan notice, if any, the latest data deserves, and where it goes.
 * choisir_avis_clan has choisir test the candidates in a fixed order and keep at most one, then
 * placer_avis returns it for display or stores it as a short-lived note. What was already seen is
 * marked in the state's memory, which is converted to JSON and back, so that a notice does not
 * repeat. Calls on one state must follow each other in time, since standings are compared with
 * those of an earlier call.
 */
#include "server/avis_clan.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/applications.h"

namespace kavro::clan {

namespace {

// ---- Unicode text --------------------------------------------------------

// The code points of a UTF-8 text (an ill-formed sequence reads as U+FFFD).
template <typename F>
void pour_chaque_point(std::string_view texte, F&& f) {
  const auto* s = reinterpret_cast<const uint8_t*>(texte.data());
  // ICU's macros index with 32-bit integers, so the text must be shorter than 2 GiB.
  const int32_t n = int32_t(texte.size());
  int32_t i = 0;
  while (i < n) {
    UChar32 c;
    // U8_NEXT moves i past the sequence it reads and gives a negative value for an ill-formed one,
    // so the loop advances on bad input too.
    U8_NEXT(s, i, n, c);
    f(char32_t(c < 0 ? 0xFFFD : c));
  }
}

void ajouter_point(std::string& sortie, char32_t c) {
  uint8_t tampon[4];
  int32_t n = 0;
  // The macro checks nothing: c must be a valid code point, for which four bytes are enough.
  U8_APPEND_UNSAFE(tampon, n, UChar32(c));
  sortie.append(reinterpret_cast<const char*>(tampon), size_t(n));
}

size_t nombre_de_points(std::string_view texte) {
  size_t n = 0;
  pour_chaque_point(texte, [&](char32_t) { ++n; });
  return n;
}

// The first `n` code points.
std::string debut(std::string_view texte, size_t n) {
  std::string r;
  pour_chaque_point(texte, [&](char32_t c) {
    // The walk cannot be stopped from inside, so the remaining points are visited and ignored.
    if (n == 0) return;
    ajouter_point(r, c);
    --n;
  });
  return r;
}

// The full lower-case mapping of one code point, without context.
void en_minuscules(char32_t c, std::string& sortie) {
  if (c < 0x80) {
    sortie += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return;
  }
  // ICU lowers UTF-16 text, where a point above U+FFFF takes two units, hence the size of the
  // source.
  UChar source[2];
  int32_t longueur = 0;
  U16_APPEND_UNSAFE(source, longueur, UChar32(c));
  UChar resultat[8];
  UErrorCode erreur = U_ZERO_ERROR;
  const int32_t n = u_strToLower(resultat, 8, source, longueur, "", &erreur);
  if (U_FAILURE(erreur)) {
    // A failed mapping keeps the character as it was, so no text is lost.
    ajouter_point(sortie, c);
    return;
  }
  // One capital may become several code points: "İ" gives "i" followed by a combining dot.
  for (int32_t i = 0; i < n;) {
    UChar32 p;
    U16_NEXT(resultat, i, n, p);
    ajouter_point(sortie, char32_t(p));
  }
}

bool lettre_ou_chiffre(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Between U+0080 and U+00A9 there are no letters or digits, so the property lookup is skipped.
  if (c < 0xAA) return false;
  if (u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC)) return true;
  // Digits of other scripts, letter-like numerals and signs such as "²" are not alphabetic in
  // themselves, so their category is tested as well.
  const int8_t genre = u_charType(UChar32(c));
  return genre == U_DECIMAL_DIGIT_NUMBER || genre == U_LETTER_NUMBER || genre == U_OTHER_NUMBER;
}

// ---- Texts -----------------------------------------------------------------

std::string heure_habituelle(int64_t minute, bool fr) {
  // Minutes are counted from midnight: 545 gives 9 and 5, shown as "9 h 05" in French and "9:05"
  // in English; 540 gives "9 h" and "9:00".
  const int64_t h = minute / 60, m = minute % 60;
  if (!fr) return fmt::format("{}:{:02}", h, m);
  return m == 0 ? fmt::format("{} h", h) : fmt::format("{} h {:02}", h, m);
}

std::string texte_coupe(std::string_view texte) {
  // The limit counts code points, not bytes, so accents do not shorten the text and no character
  // is split. A longer text keeps 139 points plus the ellipsis, 140 in all.
  if (nombre_de_points(texte) <= 140) return std::string(texte);
  return debut(texte, 139) + "…";
}

// Groups of three digits: "1 234" (no-break space) in French, "1,234" in English.
std::string montant_groupe(uint64_t montant, bool fr) {
  std::string chiffres = std::to_string(montant);
  std::string r;
  for (size_t i = 0; i < chiffres.size(); ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three: for 1234567
    // that is before the 2 and before the 5.
    if (i > 0 && (chiffres.size() - i) % 3 == 0) r += fr ? "\u00A0" : ",";
    r += chiffres[i];
  }
  return r;
}

AvisClan avis(uint8_t genre, std::string titre, std::string texte, std::string gauche, std::string droite) {
  return AvisClan{genre, std::move(titre), std::move(texte), std::move(gauche), std::move(droite)};
}

// Names the teammate who has been live longest, or falls back on the user's usual start time when
// nobody else is live.
AvisClan avis_jour(const ContexteAvis& c, bool fr) {
  const MembreEnDirect* equipier = nullptr;
  const int64_t maintenant = int64_t(std::floor(c.instant));
  // A live member without a start time counts as starting now, so anyone with an earlier start is
  // preferred.
  auto depuis = [&](const MembreEnDirect& m) { return m.liveSince.value_or(maintenant); };
  for (const auto& m : c.membres)
    if (!m.isMe && m.live && (!equipier || depuis(m) < depuis(*equipier))) equipier = &m;
  if (!equipier) {
    const std::string heure = heure_habituelle(c.debut_habituel, fr);
    return fr ? avis(0, "Ta journée n’a pas commencé.", fmt::format("D’habitude, tu commences à {}.", heure),
                     "Ta journée", "n’a pas commencé")
              : avis(0, "Your day hasn’t started.", fmt::format("You usually start at {}.", heure), "Your day",
                     "hasn’t started");
  }
  const std::string nom = premier_mot(equipier->name);
  const int64_t ecart = equipier->liveSince ? maintenant - *equipier->liveSince : 0;
  // At least one minute is shown, which also covers a missing start time or one slightly in the
  // future.
  const std::string duree = texte_duree(ecart > 60 ? ecart : 60);
  return fr ? avis(0, fmt::format("{} bosse depuis {}.", nom, duree), "Ta journée n’a pas commencé.",
                   fmt::format("{} bosse", nom), fmt::format("depuis {}", duree))
            : avis(0, fmt::format("{} has been working for {}.", nom, duree), "Your day hasn’t started.",
                   fmt::format("{} working", nom), fmt::format("for {}", duree));
}

AvisClan avis_lockin(const Lockin& l, bool fr) {
  const std::string nom = premier_mot(l.byName);
  return fr ? avis(1, fmt::format("{} lance une session commune de {} h.", nom, l.hours),
                   "Rejoins-le maintenant pour bosser ensemble.", fmt::format("{} lance", nom),
                   fmt::format("une session commune de {} h", l.hours))
            : avis(1, fmt::format("{} is locking in for {} h.", nom, l.hours), "Join now and work together.",
                   fmt::format("{} locks in", nom), fmt::format("{} h together", l.hours));
}

AvisClan avis_demande(const DemandeRecue& d, bool fr) {
  const std::string nom = premier_mot(d.demandeur);
  return fr ? avis(2, fmt::format("{} veut rejoindre {}.", nom, d.nom_clan), "Accepte ou refuse dans Réglages › Clan.",
                   fmt::format("{} veut", nom), "rejoindre le clan")
            : avis(2, fmt::format("{} wants to join {}.", nom, d.nom_clan), "Accept or refuse in Settings › Clan.",
                   fmt::format("{} wants", nom), "to join the clan");
}

AvisClan avis_acceptee(const std::string& clan, bool fr) {
  return fr ? avis(3, fmt::format("Tu es dans {}.", clan), "Ta demande est acceptée. Le classement du clan est ouvert.",
                   "Demande", "acceptée")
            : avis(3, fmt::format("You’re in {}.", clan), "Your request was accepted. The clan’s ranking is open.",
                   "Request", "accepted");
}

AvisClan avis_mention(const MessageClan& m, bool fr) {
  const std::string nom = premier_mot(m.name);
  return fr ? avis(4, fmt::format("{} t’a cité dans le clan", nom), texte_coupe(m.text), fmt::format("{} t’a cité", nom),
                   "dans le clan")
            : avis(4, fmt::format("{} mentioned you in the clan", nom), texte_coupe(m.text),
                   fmt::format("{} mentioned", nom), "you in the clan");
}

AvisClan avis_depassement(const std::string& nom_membre, int64_t avance, bool fr) {
  const std::string nom = premier_mot(nom_membre);
  const std::string duree = texte_duree(avance);
  return fr ? avis(5, fmt::format("{} vient de te passer devant", nom), fmt::format("{} d’avance sur toi aujourd’hui.", duree),
                   nom, "vient de te passer devant")
            : avis(5, fmt::format("{} just passed you", nom), fmt::format("{} ahead of you today.", duree), nom,
                   "just passed you");
}

AvisClan avis_encaissement(const MessageClan& m, bool fr) {
  // The title already says everything, so the text is empty; joindre and annonce_avis_clan both
  // leave out an empty text.
  return avis(6, phrase_encaissement(m, fr), "", "💰 " + premier_mot(m.name),
              fr ? "a collecté du cash" : "collected cash");
}

// ---- The decision's steps ------------------------------------------------

struct Depassement {
  std::string nom;
  int64_t avance = 0;
};

const LigneClassement* ligne_moi(const std::vector<LigneClassement>& lignes) {
  auto it = std::ranges::find_if(lignes, &LigneClassement::isMe);
  return it == lignes.end() ? nullptr : &*it;
}

// Finds a member who was behind the user in the previous standings and is ahead now. With the user
// going from 3600 to 3700 seconds and a mate from 3000 to 4000, the mate is reported 300 seconds
// ahead.
std::optional<Depassement> detecter_depassement(EtatVeilleClan& etat, const ContexteAvis& c) {
  if (!c.classement) return std::nullopt;
  // The new standings are stored before any later return, so the next comparison starts from them
  // whatever is decided here.
  auto precedent = std::exchange(etat.classement_precedent, std::make_pair(c.aujourdhui, *c.classement));
  // The first standings, or those of another day, serve just as a starting point: totals of two
  // days cannot be compared.
  if (!precedent || precedent->first != c.aujourdhui) return std::nullopt;
  const auto& avant = precedent->second;
  const LigneClassement* moi_avant = ligne_moi(avant);
  const LigneClassement* moi_maintenant = ligne_moi(*c.classement);
  // A user missing from the standings counts as zero seconds.
  const int64_t avant_moi = moi_avant ? moi_avant->seconds : 0;
  const int64_t maintenant_moi = moi_maintenant ? moi_maintenant->seconds : 0;
  const LigneClassement* choisi = nullptr;
  for (const auto& x : *c.classement) {
    if (x.isMe || x.seconds <= maintenant_moi) continue;
    auto p = std::ranges::find(avant, x.code, &LigneClassement::code);
    // A member absent from the earlier standings, or already level with the user or ahead, has not
    // overtaken anyone.
    if (p == avant.end() || p->seconds >= avant_moi) continue;
    // Of several, the one closest ahead of the user wins, and equal totals are settled by name, so
    // the order of the list does not matter.
    if (!choisi || x.seconds < choisi->seconds || (x.seconds == choisi->seconds && x.name < choisi->name)) choisi = &x;
  }
  if (!choisi) return std::nullopt;
  const bool travaille = c.en_session && (c.etat == EtatChoisi::travail || c.etat == EtatChoisi::reunion);
  // Nothing is reported while the user works or within ten minutes of the last overtake. As the
  // standings are already replaced, an overtake held back here is not found again later.
  if (travaille || (etat.dernier_depassement && c.instant - *etat.dernier_depassement < 600)) return std::nullopt;
  etat.dernier_depassement = c.instant;
  return Depassement{choisi->name, choisi->seconds - maintenant_moi};
}

int64_t plus_haut_id(const std::vector<MessageClan>& messages) {
  int64_t top = 0;
  for (const auto& m : messages) top = std::max(top, m.id);
  return messages.empty() ? 0 : top;
}

std::optional<AvisClan> encaissement_du_chat(EtatVeilleClan& etat, const ContexteAvis& c, bool fr) {
  const auto& messages = *c.messages;
  const int64_t top = plus_haut_id(messages);
  // With no mark yet, every positive id is new, so a recent cash message can be announced from the
  // very first chat; mentions differ on this point.
  const int64_t dernier = etat.memoire.lastCashId.value_or(0);
  if (dernier >= top) return std::nullopt;
  // The mark moves to the highest id even if nothing qualifies. When several cash messages arrive
  // together, the newest is announced and the others are passed over.
  etat.memoire.lastCashId = top;
  const int64_t maintenant = int64_t(std::floor(c.instant));
  const MessageClan* choisi = nullptr;
  for (const auto& m : messages)
    if (est_encaissement(maintenant, dernier, m) && (!choisi || m.id > choisi->id)) choisi = &m;
  if (!choisi) return std::nullopt;
  return avis_encaissement(*choisi, fr);
}

std::optional<AvisClan> mention_du_chat(EtatVeilleClan& etat, const ContexteAvis& c, bool fr) {
  const auto& messages = *c.messages;
  const int64_t top = plus_haut_id(messages);
  // An empty first chat sets the mark to 0, so messages that arrive after it do count as new.
  if (!etat.memoire.lastMentionId) {
    // The first chat seen after a fresh start is not announced.
    etat.memoire.lastMentionId = top;
    return std::nullopt;
  }
  if (messages.empty() || *etat.memoire.lastMentionId >= top) return std::nullopt;
  const int64_t dernier = *etat.memoire.lastMentionId;
  // The mark passes every message in this batch, including older mentions that lose to the newest
  // one.
  etat.memoire.lastMentionId = top;
  const MessageClan* choisi = nullptr;
  for (const auto& m : messages)
    if (m.id > dernier && est_mentionne(m.text, c.prenom) && (!choisi || m.id > choisi->id)) choisi = &m;
  if (!choisi) return std::nullopt;
  return avis_mention(*choisi, fr);
}

std::optional<AvisClan> avis_du_lockin(EtatVeilleClan& etat, const ContexteAvis& c, bool fr) {
  auto& ids = etat.memoire.lockinIds;
  if (std::ranges::find(ids, c.lockin->id) != ids.end()) return std::nullopt;
  // The id is remembered before the next test, so a lock-in skipped because the user was working
  // is not announced afterwards.
  ids.push_back(c.lockin->id);
  // Ids are added at the end, so trimming from the front drops the oldest.
  if (ids.size() > LOCKINS_RETENUS) ids.erase(ids.begin(), ids.end() - LOCKINS_RETENUS);
  // Two lock-in notices a day at most; choisir resets the count when the day changes.
  if (etat.memoire.lockinCount >= 2 || (c.en_session && c.etat == EtatChoisi::travail)) return std::nullopt;
  etat.memoire.lockinCount += 1;
  return avis_lockin(*c.lockin, fr);
}

// True once a day, while no work is recorded and the user is not off, in the two hours after the
// usual start: a start at 540 covers minutes 540 to 659.
bool jour_a_annoncer(const MemoireAvis& m, const ContexteAvis& c) {
  return m.startSentOn != c.aujourdhui && c.secondes_jour == 0 && !c.en_session && !c.off_demain &&
         c.etat != EtatChoisi::off && c.minute >= c.debut_habituel && c.minute < c.debut_habituel + 120;
}

// Makes one line of title and text. A title ending in a mark gets just a space, and another gets
// ". ", as in "… just passed you. 10 min ahead of you today."
std::string joindre(const AvisClan& a) {
  if (a.texte.empty()) return a.titre;
  if (a.genre == mention) return a.titre + " · " + a.texte;
  if (!a.titre.empty() && (a.titre.back() == '.' || a.titre.back() == '?' || a.titre.back() == '!'))
    return a.titre + " " + a.texte;
  return a.titre + ". " + a.texte;
}

// The order of the tests is the priority. Each return leaves the later candidates unmarked, so a
// mention or lock-in passed over now can still come out at the next call.
std::optional<AvisClan> choisir(EtatVeilleClan& etat, const ContexteAvis& c, bool fr) {
  const int64_t maintenant = int64_t(std::floor(c.instant));
  expirer_note(etat, maintenant, c.etat);
  if (etat.memoire.lockinDay != c.aujourdhui) {
    etat.memoire.lockinDay = c.aujourdhui;
    etat.memoire.lockinCount = 0;
  }
  // Runs before the returns below so that the stored standings stay current even when another
  // notice wins. An overtake found in such a call is not kept for later.
  const auto depasse = detecter_depassement(etat, c);

  // The user's own join request is held while it is pending. Once it is gone from the context and
  // its clan is among the user's clans, it was accepted; until the clan appears, the held request
  // waits.
  if (c.demande) {
    etat.demande_retenue = c.demande;
  } else if (etat.demande_retenue && std::ranges::find(c.ids_clans, etat.demande_retenue->clanId) != c.ids_clans.end()) {
    // The name is copied first, because the reset destroys the request that holds it.
    const std::string clan = etat.demande_retenue->clanName;
    etat.demande_retenue.reset();
    etat.accepte_a_noter = true;
    return avis_acceptee(clan, fr);
  }

  // Request ids are expected to grow: a request with the same or a lower id was already announced.
  if (c.demande_recue && c.demande_recue->latestRequestId > etat.memoire.lastRequestId) {
    etat.memoire.lastRequestId = c.demande_recue->latestRequestId;
    return avis_demande(*c.demande_recue, fr);
  }
  if (c.messages) {
    // If a cash notice returns here, the mention mark has not moved, so a mention in the same
    // messages is found at the next call.
    if (auto a = encaissement_du_chat(etat, c, fr)) return a;
    if (auto a = mention_du_chat(etat, c, fr)) return a;
  }
  if (c.lockin)
    if (auto a = avis_du_lockin(etat, c, fr)) return a;
  if (depasse && c.alerte_depasse && etat.memoire.overtakeSentOn != c.aujourdhui) {
    // The day is marked here and not in the detection, so an overtake with the alert turned off
    // does not use up the day's notice.
    etat.memoire.overtakeSentOn = c.aujourdhui;
    return avis_depassement(depasse->nom, depasse->avance, fr);
  }
  if (jour_a_annoncer(etat.memoire, c)) {
    etat.memoire.startSentOn = c.aujourdhui;
    return avis_jour(c, fr);
  }
  return std::nullopt;
}

// ---- clanNotices ---------------------------------------------------------

using JsonReglages = nlohmann::json;

JsonReglages ou_null(const std::optional<std::string>& t) { return t ? JsonReglages(*t) : JsonReglages(nullptr); }
JsonReglages ou_null(const std::optional<int64_t>& n) { return n ? JsonReglages(*n) : JsonReglages(nullptr); }

// An unsigned value above the signed 64-bit maximum would turn negative when converted, so it is
// rejected.
bool entier_64(const JsonReglages& v) {
  return v.is_number_integer() &&
         !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()));
}

// A member read as `T`: absent or null leaves it empty; a wrong type fails the whole memory.
bool lire_texte(const JsonReglages& o, const char* cle, std::optional<std::string>& sortie) {
  auto it = o.find(cle);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  sortie = it->get<std::string>();
  return true;
}
bool lire_entier(const JsonReglages& o, const char* cle, std::optional<int64_t>& sortie) {
  auto it = o.find(cle);
  if (it == o.end() || it->is_null()) return true;
  if (!entier_64(*it)) return false;
  sortie = it->get<int64_t>();
  return true;
}

}  // namespace

EtatChoisi etat_choisi(std::string_view etat) {
  if (etat == "meeting") return EtatChoisi::reunion;
  if (etat == "pause") return EtatChoisi::pause;
  if (etat == "off") return EtatChoisi::off;
  // An unknown or empty state counts as working, which holds back overtakes and, during a session,
  // lock-ins.
  return EtatChoisi::travail;
}

std::optional<std::string_view> nom_avis(uint8_t genre) {
  switch (genre) {
    case jour_pas_commence: return "day-not-started";
    case lockin: return "lockin";
    case depassement: return "overtake";
    default: return std::nullopt;
  }
}

std::string_view etiquette_avis(uint8_t genre) {
  switch (genre) {
    case jour_pas_commence: return "kavro.clan.start";
    case lockin: return "kavro.clan.lockin";
    case demande_a_decider: return "kavro.clan.request";
    case demande_acceptee: return "kavro.clan.accepted";
    case mention: return "kavro.clan.mention";
    case depassement: return "kavro.overtake";
    default: return "kavro.clan.cash";
  }
}

std::string_view page_avis(uint8_t genre) {
  switch (genre) {
    case jour_pas_commence: return "today";
    case demande_a_decider: return "settings:clan";
    default: return "leaderboard";
  }
}

// These kinds get the "go" action in an announcement, and as a note they disappear once the user
// starts working.
bool invite_au_travail(uint8_t genre) { return genre == jour_pas_commence || genre == lockin || genre == depassement; }

nlohmann::json memoire_en_json(const MemoireAvis& m) {
  JsonReglages ids = JsonReglages::array();
  for (int64_t id : m.lockinIds) ids.push_back(id);
  return JsonReglages{{"startSentOn", ou_null(m.startSentOn)},   {"lockinIds", ids},
              {"lockinDay", ou_null(m.lockinDay)},       {"lockinCount", m.lockinCount},
              {"lastRequestId", m.lastRequestId},        {"lastMentionId", ou_null(m.lastMentionId)},
              {"overtakeSentOn", ou_null(m.overtakeSentOn)}, {"lastCashId", ou_null(m.lastCashId)}};
}

// Reads the memory all or nothing: one value of the wrong type gives a blank memory, not a
// half-filled one, while missing keys keep their defaults.
MemoireAvis memoire_depuis_json(const nlohmann::json& v) {
  MemoireAvis m;
  if (!v.is_object()) return {};
  if (!lire_texte(v, "startSentOn", m.startSentOn) || !lire_texte(v, "lockinDay", m.lockinDay) ||
      !lire_texte(v, "overtakeSentOn", m.overtakeSentOn) || !lire_entier(v, "lastMentionId", m.lastMentionId) ||
      !lire_entier(v, "lastCashId", m.lastCashId))
    return {};
  std::optional<int64_t> requete;
  if (!lire_entier(v, "lastRequestId", requete)) return {};
  m.lastRequestId = requete.value_or(0);
  if (auto it = v.find("lockinCount"); it != v.end() && !it->is_null()) {
    // Parsed JSON holds whole numbers from zero up as unsigned, so -1 and 2.0 are both refused, as
    // is a count too large for 32 bits.
    if (!it->is_number_unsigned() || it->get<uint64_t>() > std::numeric_limits<uint32_t>::max()) return {};
    m.lockinCount = uint32_t(it->get<uint64_t>());
  }
  if (auto it = v.find("lockinIds"); it != v.end() && !it->is_null()) {
    if (!it->is_array()) return {};
    for (const auto& id : *it) {
      if (!entier_64(id)) return {};
      m.lockinIds.push_back(id.get<int64_t>());
    }
  }
  return m;
}

void expirer_note(EtatVeilleClan& etat, int64_t maintenant, EtatChoisi choisi) {
  if (!etat.note) return;
  const bool travaille = choisi == EtatChoisi::travail || choisi == EtatChoisi::reunion;
  // A note made at 1000 with a duration of 120 is gone from 1120 on. One that invites to work also
  // goes as soon as the user is working or in a meeting.
  if (maintenant - etat.note->creee >= etat.note->duree || (etat.note->aller && travaille)) etat.note.reset();
}

std::optional<AvisClan> choisir_avis_clan(EtatVeilleClan& etat, const ContexteAvis& contexte, bool francais) {
  // The memory is already marked at this point, so a notice that ends up as a note is not
  // announced again later.
  auto a = choisir(etat, contexte, francais);
  if (!a) return std::nullopt;
  const bool charbon = a->genre == lockin;
  return placer_avis(etat, std::move(*a), contexte, charbon);
}

// Returns the notice when it may be shown at once; otherwise it becomes the state's note and the
// result is empty.
std::optional<AvisClan> placer_avis(EtatVeilleClan& etat, AvisClan a, const ContexteAvis& c, bool charbon) {
  const bool espace = !c.dernier_avis || c.instant - *c.dernier_avis >= 60;
  // Both hours are included, so announcements run from 8:00 to 21:59, at least 60 seconds after
  // the previous one.
  if (c.annonces && c.heure >= 8 && c.heure <= 21 && espace) return a;
  NoteClan note;
  note.gauche = a.gauche;
  note.droite = a.droite;
  note.texte = joindre(a);
  if (auto nom = nom_avis(a.genre)) note.nom = std::string(*nom);
  note.creee = int64_t(std::floor(c.instant));
  note.duree = 120;
  note.aller = invite_au_travail(a.genre);
  note.charbon = charbon;
  // There is room for one note, so a newer one replaces whatever was still waiting.
  etat.note = std::move(note);
  return std::nullopt;
}

DescriptionAnnonce annonce_avis_clan(const AvisClan& a, bool fr) {
  DescriptionAnnonce d;
  d.lancement = std::string(etiquette_avis(a.genre));
  d.lignes.push_back(a.titre);
  if (!a.texte.empty()) d.lignes.push_back(a.texte);
  if (invite_au_travail(a.genre)) d.actions.push_back({fr ? "Je m’y mets" : "Count me in", "go"});
  return d;
}

std::string texte_duree(int64_t s) {
  // Negative durations read as zero. Seconds are cut, not rounded: 59 gives "0 min", 3599 gives
  // "59 min" and 3900 gives "1h05".
  s = std::max<int64_t>(s, 0);
  if (s < 3600) return fmt::format("{} min", s / 60);
  return fmt::format("{}h{:02}", s / 3600, (s / 60) % 60);
}

std::string premier_mot(std::string_view texte) {
  size_t i = 0;
  while (i < texte.size()) {
    size_t fin = texte.find(' ', i);
    if (fin == std::string_view::npos) fin = texte.size();
    // Leading and repeated spaces are skipped; a text with no word in it is returned unchanged.
    if (fin > i) return std::string(texte.substr(i, fin - i));
    i = fin + 1;
  }
  return std::string(texte);
}

// The table holds lower-case letters only, so plier_texte lowers the text first. Some letters
// become two, as "œ" gives "oe", and others pass through as they are.
std::string sans_accent(char32_t c) {
  switch (c) {
    case U'ß': return "ss";
    case U'à': case U'á': case U'â': case U'ã': case U'ä': case U'å': case U'ā': return "a";
    case U'æ': return "ae";
    case U'ç': case U'ć': case U'č': return "c";
    case U'è': case U'é': case U'ê': case U'ë': case U'ē': case U'ę': case U'ě': return "e";
    case U'ì': case U'í': case U'î': case U'ï': case U'ī': return "i";
    case U'ñ': case U'ń': case U'ň': return "n";
    case U'ò': case U'ó': case U'ô': case U'õ': case U'ö': case U'ø': case U'ō': return "o";
    case U'œ': return "oe";
    case U'ś': case U'š': return "s";
    case U'ù': case U'ú': case U'û': case U'ü': case U'ū': case U'ů': return "u";
    case U'ý': case U'ÿ': return "y";
    case U'ź': case U'ż': case U'ž': return "z";
    default: {
      std::string r;
      ajouter_point(r, c);
      return r;
    }
  }
}

std::string plier_texte(std::string_view texte) {
  // Lowering comes first so that "É" becomes "é" and then "e"; the other way round, the capital
  // would miss the table.
  std::string minuscules;
  minuscules.reserve(texte.size());
  pour_chaque_point(texte, [&](char32_t c) { en_minuscules(c, minuscules); });
  std::string r;
  r.reserve(minuscules.size());
  pour_chaque_point(minuscules, [&](char32_t c) {
    if (c < 0x80) r += char(c);
    else r += sans_accent(c);
  });
  return r;
}

// Both sides are folded the same way, so the name "Zoé" is found in "@ZOE!" but not in "@zoelie",
// where a letter follows.
bool est_mentionne(std::string_view texte, std::string_view nom) {
  const std::string_view propre = rogner(nom);
  if (propre.empty()) return false;
  const std::string aiguille = "@" + plier_texte(propre);
  const std::string botte = plier_texte(texte);
  // A match followed by a letter or digit does not end the search: a later one in the same text
  // may stand alone.
  for (size_t p = botte.find(aiguille); p != std::string::npos; p = botte.find(aiguille, p + aiguille.size())) {
    const size_t apres = p + aiguille.size();
    if (apres == botte.size()) return true;
    char32_t suivant = 0;
    // Four bytes hold at least one whole code point; the first is kept, and whatever the cut
    // leaves after it is ignored.
    pour_chaque_point(std::string_view(botte).substr(apres, 4), [&](char32_t c) {
      if (!suivant) suivant = c;
    });
    if (!lettre_ou_chiffre(suivant)) return true;
  }
  return false;
}

bool est_encaissement(int64_t maintenant, int64_t dernier, const MessageClan& m) {
  if (m.id <= dernier) return false;
  if (m.text.size() < 5 || !m.text.starts_with("💰 ")) return false;
  // Times above ten billion are taken as milliseconds: 1700000000000 becomes 1700000000, while a
  // value already in seconds stays.
  const int64_t cree = m.createdAt <= 10'000'000'000 ? m.createdAt : m.createdAt / 1000;
  const int64_t age = maintenant - cree;
  // Up to a minute in the future is accepted, for clocks that disagree, and from ten minutes on
  // the message is too old.
  return age >= -60 && age < 600;
}

std::string phrase_encaissement(const MessageClan& m, bool fr) {
  // What the pages post to the clan's chat, in French whatever the language.
  static constexpr std::string_view prefixe = "💰 J'ai encaissé";
  // A text not in the pages' own wording is shown as written.
  if (!m.text.starts_with(prefixe)) return m.text;
  std::string qui = premier_mot(m.name);
  if (qui.empty()) qui = fr ? "Quelqu'un" : "Someone";
  const std::string_view reste = std::string_view(m.text).substr(prefixe.size());
  uint64_t montant = 0;
  // Digits count as an amount only if a euro sign is present; without one the sentence leaves the
  // amount out.
  if (reste.find("€") != std::string_view::npos) {
    // The first nine digits after the prefix, across separators: "1 234 €" is 1234.
    int chiffres = 0;
    for (char c : reste) {
      if (c < '0' || c > '9') continue;
      montant = montant * 10 + uint64_t(c - '0');
      // Stopping at nine digits keeps the sum far from overflow, however long the text is.
      if (++chiffres == 9) break;
    }
  }
  // An amount of zero is treated like a missing one.
  if (montant >= 1)
    return fr ? fmt::format("💰 {} a collecté {}\u00A0€ de cash", qui, montant_groupe(montant, fr))
              : fmt::format("💰 {} collected €{} in cash", qui, montant_groupe(montant, fr));
  return fr ? fmt::format("💰 {} a collecté du cash", qui) : fmt::format("💰 {} collected cash", qui);
}

}  // namespace kavro::clan
