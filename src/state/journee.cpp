/*
 * Converts a day record to JSON and reads it back from parsed text. Writing follows the field
 * order and leaves out absent optional parts. Reading goes through a Brut tree: each record is
 * first reduced to an array of member pointers in field order, then each pointer is read by a
 * helper that decides what a missing, null or ill-typed value means. Core fields are strict and
 * lose the whole day when they are wrong, while the optional parts simply become absent. The entry
 * points differ in their source and in whether unreadable sessions are dropped and counted.
 */
#include "state/journee.h"

#include <array>
#include <limits>

#include "state/json_brut.h"

namespace kavro {

// Counters are 0, tables empty and optional parts absent. The date is the key itself, which is
// what the reader demands of a stored day.
Journee journee_vide(std::string_view cle) {
  Journee journee;
  journee.date = std::string(cle);
  return journee;
}

// ---- writing ----

namespace {

Json table_en_json(const TableSecondes& table) {
  // Starting from an explicit object makes an empty table come out as {}; a default value would be
  // null, which lire_table refuses.
  Json objet = Json::object();
  for (const auto& [nom, secondes] : table) objet[nom] = secondes;
  return objet;
}

// A braced list whose items are all pairs starting with a string becomes a JSON object, not an
// array.
Json intervalle_en_json(const Intervalle& i) { return Json{{"start", i.start}, {"end", i.end}}; }

Json session_en_json(const Session& s) {
  Json objet{{"start", s.start}, {"end", s.end}, {"seconds", s.seconds}, {"endReason", s.endReason}};
  if (s.intervals) objet["intervals"] = intervalles_en_json(*s.intervals);
  return objet;
}

Json signes_en_json(const SignesDeVie& s) {
  return Json{{"clicks", s.clicks}, {"keys", s.keys}, {"appSwitches", s.appSwitches}, {"softwareInputs", s.softwareInputs}};
}

Json plage_en_json(const PlagePerdue& p) {
  Json objet{{"start", p.start}, {"end", p.end}};
  if (p.place) objet["place"] = *p.place;
  return objet;
}

// The optional end is added between start and removed, to keep the members in field order.
Json ecran_rouge_en_json(const EcranRougeDuJour& e) {
  Json objet{{"start", e.start}};
  if (e.end) objet["end"] = *e.end;
  objet["removed"] = e.removed;
  objet["reason"] = e.reason;
  if (e.delay) objet["delay"] = *e.delay;
  return objet;
}

Json devant_en_json(const Devant& d) {
  Json objet{{"start", d.start}, {"end", d.end}, {"name", d.name}};
  if (d.lost) objet["lost"] = *d.lost;
  return objet;
}

template <typename T, typename F>
Json liste_en_json(const std::vector<T>& liste, F&& convertir) {
  // Explicit for the same reason as in table_en_json: an empty list must be [] and not null, or it
  // would read back as absent or be refused.
  Json tableau = Json::array();
  for (const auto& element : liste) tableau.push_back(convertir(element));
  return tableau;
}

}  // namespace

Json intervalles_en_json(const std::vector<Intervalle>& intervalles) {
  return liste_en_json(intervalles, intervalle_en_json);
}

// The assignments follow NOMS_JOURNEE, so the object form and the array form list the fields in
// the same order. The last nine fields are optional, and skipping them when absent lets the reader
// tell "not recorded" from zero or an empty list.
Json journee_en_json(const Journee& j) {
  Json objet = Json::object();
  objet["date"] = j.date;
  objet["seconds"] = j.seconds;
  objet["apps"] = table_en_json(j.apps);
  objet["tasks"] = table_en_json(j.tasks);
  objet["idleEvents"] = j.idleEvents;
  objet["sessions"] = liste_en_json(j.sessions, session_en_json);
  objet["sites"] = table_en_json(j.sites);
  objet["wasted"] = j.wasted;
  objet["wastedSites"] = table_en_json(j.wastedSites);
  if (j.lifeSigns) objet["lifeSigns"] = signes_en_json(*j.lifeSigns);
  if (j.calls) objet["calls"] = intervalles_en_json(*j.calls);
  if (j.idleEventsKeyboard) objet["idleEventsKeyboard"] = *j.idleEventsKeyboard;
  if (j.pauses) objet["pauses"] = intervalles_en_json(*j.pauses);
  if (j.lostSpans) objet["lostSpans"] = liste_en_json(*j.lostSpans, plage_en_json);
  if (j.redScreens) objet["redScreens"] = liste_en_json(*j.redScreens, ecran_rouge_en_json);
  if (j.front) objet["front"] = liste_en_json(*j.front, devant_en_json);
  if (j.agentSeconds) objet["agentSeconds"] = *j.agentSeconds;
  if (j.agentSpans) objet["agentSpans"] = intervalles_en_json(*j.agentSpans);
  return objet;
}

// ---- reading ----

namespace {

// The members of a record, given as an object (any order, other keys skipped, a
// known key twice is a fault) or as an array in field order (at most N elements).
template <size_t N>
using Champs = std::array<const Brut*, N>;

// Returns one pointer per name, null when the member is missing. With the names start and end,
// {"end":20,"x":1,"start":10} and [10,20] both give pointers to 10 and 20. The pointers refer into
// valeur, which must outlive them. A JSON null that is present gives a non-null pointer, so
// callers have to test for it separately.
template <size_t N>
std::optional<Champs<N>> champs_du_record(const Brut& valeur, const std::array<std::string_view, N>& noms) {
  Champs<N> champs{};
  if (valeur.est_objet()) {
    for (const auto& [cle, membre] : valeur.membres) {
      for (size_t i = 0; i < N; ++i) {
        if (cle != noms[i]) continue;
        // A slot already filled means the key came twice; the record is refused rather than
        // choosing between the two values.
        if (champs[i] != nullptr) return std::nullopt;
        champs[i] = &membre;
      }
    }
    return champs;
  }
  if (valeur.est_tableau()) {
    if (valeur.elements.size() > N) return std::nullopt;
    // A shorter array leaves the trailing slots null, as if those members were missing from an
    // object.
    for (size_t i = 0; i < valeur.elements.size(); ++i) champs[i] = &valeur.elements[i];
    return champs;
  }
  return std::nullopt;
}

// Required integer.
bool lire_requis(const Brut* champ, int64_t& cible) {
  // cible is written only on success, so a failed read leaves its previous value.
  if (champ == nullptr) return false;
  auto entier = champ->en_entier();
  if (!entier) return false;
  cible = *entier;
  return true;
}

// Integer, 0 (or the given default) when missing.
bool lire_entier_ou(const Brut* champ, int64_t& cible) {
  // The default is whatever cible already holds. A field that is present must still be an integer:
  // a wrong type is an error, not a reason to use the default.
  if (champ == nullptr) return true;
  return lire_requis(champ, cible);
}

// Integer, null or missing.
bool lire_entier_optionnel(const Brut* champ, std::optional<int64_t>& cible) {
  // Both cases succeed and leave cible untouched, hence empty for a freshly built record.
  if (champ == nullptr || champ->est_nul()) return true;
  auto entier = champ->en_entier();
  if (!entier) return false;
  cible = *entier;
  return true;
}

// An empty string is accepted; only a missing field or another type fails.
bool lire_chaine_requise(const Brut* champ, std::string& cible) {
  if (champ == nullptr || !champ->est_chaine()) return false;
  cible = champ->chaine;
  return true;
}

std::optional<Intervalle> lire_intervalle(const Brut& valeur) {
  static constexpr std::array<std::string_view, 2> noms{"start", "end"};
  // The array form of an interval has exactly two elements, start then end.
  if (valeur.est_tableau() && valeur.elements.size() != 2) return std::nullopt;
  auto champs = champs_du_record(valeur, noms);
  if (!champs) return std::nullopt;
  Intervalle i;
  if (!lire_requis((*champs)[0], i.start) || !lire_requis((*champs)[1], i.end)) return std::nullopt;
  return i;
}

// All or nothing: one unreadable element refuses the whole list. An empty array succeeds with an
// empty list, which is not the same result as nullopt.
template <typename T, typename F>
std::optional<std::vector<T>> lire_liste(const Brut& valeur, F&& lire_element) {
  if (!valeur.est_tableau()) return std::nullopt;
  std::vector<T> liste;
  liste.reserve(valeur.elements.size());
  for (const auto& element : valeur.elements) {
    auto lu = lire_element(element);
    if (!lu) return std::nullopt;
    liste.push_back(std::move(*lu));
  }
  return liste;
}

std::optional<TableSecondes> lire_table(const Brut* champ) {
  // A missing table counts as empty, but one that is present must be an object holding only
  // integers, or the caller refuses the day.
  if (champ == nullptr) return TableSecondes{};
  if (!champ->est_objet()) return std::nullopt;
  TableSecondes table;
  for (const auto& [nom, valeur] : champ->membres) {
    auto entier = valeur.en_entier();
    if (!entier) return std::nullopt;
    table.insert_or_assign(nom, *entier);  // the last of a repeated key wins
  }
  return table;
}

// The first four fields are required, so the array form needs four or five elements.
std::optional<Session> lire_session(const Brut& valeur) {
  static constexpr std::array<std::string_view, 5> noms{"start", "end", "seconds", "endReason", "intervals"};
  auto champs = champs_du_record(valeur, noms);
  if (!champs) return std::nullopt;
  Session s;
  if (!lire_requis((*champs)[0], s.start) || !lire_requis((*champs)[1], s.end) ||
      !lire_requis((*champs)[2], s.seconds) || !lire_chaine_requise((*champs)[3], s.endReason))
    return std::nullopt;
  // Null or missing intervals are fine. A list that is there but does not read fails the session,
  // instead of passing for a session without intervals.
  if (const Brut* intervalles = (*champs)[4]; intervalles != nullptr && !intervalles->est_nul()) {
    s.intervals = lire_intervalles(*intervalles);
    if (!s.intervals) return std::nullopt;
  }
  return s;
}

// Each counter defaults to 0, so {} and [] both read as four zeros, while a counter of the wrong
// type fails the record.
std::optional<SignesDeVie> lire_signes(const Brut& valeur) {
  static constexpr std::array<std::string_view, 4> noms{"clicks", "keys", "appSwitches", "softwareInputs"};
  auto champs = champs_du_record(valeur, noms);
  if (!champs) return std::nullopt;
  SignesDeVie s;
  if (!lire_entier_ou((*champs)[0], s.clicks) || !lire_entier_ou((*champs)[1], s.keys) ||
      !lire_entier_ou((*champs)[2], s.appSwitches) || !lire_entier_ou((*champs)[3], s.softwareInputs))
    return std::nullopt;
  return s;
}

std::optional<PlagePerdue> lire_plage(const Brut& valeur) {
  static constexpr std::array<std::string_view, 3> noms{"start", "end", "place"};
  auto champs = champs_du_record(valeur, noms);
  if (!champs) return std::nullopt;
  PlagePerdue p;
  if (!lire_requis((*champs)[0], p.start) || !lire_requis((*champs)[1], p.end)) return std::nullopt;
  // A missing or null place stays absent; any other value has to be a string.
  if (const Brut* lieu = (*champs)[2]; lieu != nullptr && !lieu->est_nul()) {
    if (!lieu->est_chaine()) return std::nullopt;
    p.place = lieu->chaine;
  }
  return p;
}

std::optional<EcranRougeDuJour> lire_ecran_rouge(const Brut& valeur) {
  static constexpr std::array<std::string_view, 5> noms{"start", "end", "removed", "reason", "delay"};
  auto champs = champs_du_record(valeur, noms);
  if (!champs) return std::nullopt;
  // The new record carries the defaults of its struct: removed stays 0 and reason stays "away"
  // when the text lacks them.
  EcranRougeDuJour e;
  if (!lire_requis((*champs)[0], e.start) || !lire_entier_optionnel((*champs)[1], e.end) ||
      !lire_entier_ou((*champs)[2], e.removed) || !lire_entier_optionnel((*champs)[4], e.delay))
    return std::nullopt;
  // Unlike end and delay, reason may be missing but not null, since whatever is present must be a
  // string.
  if (const Brut* raison = (*champs)[3]; raison != nullptr && !lire_chaine_requise(raison, e.reason))
    return std::nullopt;
  return e;
}

std::optional<Devant> lire_devant(const Brut& valeur) {
  static constexpr std::array<std::string_view, 4> noms{"start", "end", "name", "lost"};
  auto champs = champs_du_record(valeur, noms);
  if (!champs) return std::nullopt;
  Devant d;
  if (!lire_requis((*champs)[0], d.start) || !lire_requis((*champs)[1], d.end) ||
      !lire_chaine_requise((*champs)[2], d.name))
    return std::nullopt;
  // Three states are kept apart: true, false and not recorded. Null and missing both give the last
  // one.
  if (const Brut* perdu = (*champs)[3]; perdu != nullptr && !perdu->est_nul()) {
    if (!perdu->est_booleen()) return std::nullopt;
    d.lost = perdu->booleen;
  }
  return d;
}

// A leniently read part: null or a wrong shape leaves it absent.
template <typename T, typename F>
void lire_partie(const Brut* champ, std::optional<T>& cible, F&& lire) {
  if (champ == nullptr || champ->est_nul()) return;
  // The optional returned by lire replaces cible, so a failed read leaves it empty and the caller
  // is not told. The day still loads without that part, and journee_en_json then leaves it out.
  cible = lire(*champ);
}

// The position of a name is the index used in lire_journee_brute, from c[0] for date to c[17] for
// agentSpans, and also its place in the array form. Moving or inserting a name shifts both; a name
// added at the end leaves the earlier positions alone.
constexpr std::array<std::string_view, 18> NOMS_JOURNEE{
    "date",     "seconds", "apps",      "tasks",       "idleEvents", "sessions",
    "sites",    "wasted",  "wastedSites", "lifeSigns", "calls",      "idleEventsKeyboard",
    "pauses",   "lostSpans", "redScreens", "front",    "agentSeconds", "agentSpans"};

}  // namespace

std::optional<std::vector<Intervalle>> lire_intervalles(const Brut& valeur) {
  return lire_liste<Intervalle>(valeur, lire_intervalle);
}

// Same rules for a tree already parsed by the JSON library, except that members other than start
// and end are ignored, even if the element has many. One bad element refuses the whole list.
std::optional<std::vector<Intervalle>> lire_intervalles(const Json& valeur) {
  if (!valeur.is_array()) return std::nullopt;
  auto entier = [](const Json& v) -> std::optional<int64_t> {
    // The library's is_number_integer is also true for unsigned values, so these are excluded here
    // and range-checked on the next line.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
    // 9223372036854775807 still fits and is accepted; 9223372036854775808 is refused instead of
    // wrapping to a negative number.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return static_cast<int64_t>(v.get<uint64_t>());
    return std::nullopt;
  };
  std::vector<Intervalle> liste;
  for (const auto& element : valeur) {
    std::optional<int64_t> debut, fin;
    if (element.is_array() && element.size() == 2) {
      debut = entier(element[0]);
      fin = entier(element[1]);
    } else if (element.is_object() && element.contains("start") && element.contains("end")) {
      // Indexing a const object requires the key to exist, which the contains tests have just
      // established.
      debut = entier(element["start"]);
      fin = entier(element["end"]);
    }
    // Also catches elements of any other shape, since neither branch has then filled debut and
    // fin.
    if (!debut || !fin) return std::nullopt;
    liste.push_back({*debut, *fin});
  }
  return liste;
}

namespace {

// The sessions that read; a bad one is left out and counted when `ecartees` is given,
// else it makes the whole list unreadable.
std::optional<std::vector<Session>> lire_sessions(const Brut& valeur, std::size_t* ecartees) {
  // A value that is not an array goes to the strict reader too, which refuses it: single sessions
  // can be dropped, but not a whole field of the wrong type.
  if (ecartees == nullptr || !valeur.est_tableau()) return lire_liste<Session>(valeur, lire_session);
  std::vector<Session> sessions;
  for (const auto& element : valeur.elements) {
    // With three sessions of which the second lacks its seconds, two are kept in their order and
    // the count rises by 1. The strict path would return nothing.
    if (auto s = lire_session(element)) sessions.push_back(std::move(*s));
    else ++*ecartees;
  }
  return sessions;
}

// Shared by the strict and the tolerant entry points; a null ecartees selects the strict one. Only
// the handling of sessions differs between them.
std::optional<Journee> lire_journee_brute(const Brut& valeur, std::string_view cle, std::size_t* ecartees) {
  auto champs = champs_du_record(valeur, NOMS_JOURNEE);
  if (!champs) return std::nullopt;
  const auto& c = *champs;
  Journee j;
  if (!lire_chaine_requise(c[0], j.date)) return std::nullopt;
  // Missing tables come back empty, so after the check below an empty optional can only mean a
  // malformed table.
  auto apps = lire_table(c[2]), tasks = lire_table(c[3]), sites = lire_table(c[6]), perdus = lire_table(c[8]);
  if (!lire_entier_ou(c[1], j.seconds) || !apps || !tasks || !lire_entier_ou(c[4], j.idleEvents) || !sites ||
      !lire_entier_ou(c[7], j.wasted) || !perdus)
    return std::nullopt;
  j.apps = std::move(*apps);
  j.tasks = std::move(*tasks);
  j.sites = std::move(*sites);
  j.wastedSites = std::move(*perdus);
  // A day without a sessions member is valid and keeps an empty list; a null one is present and
  // therefore goes through lire_sessions.
  if (c[5] != nullptr) {
    auto sessions = lire_sessions(*c[5], ecartees);
    if (!sessions) return std::nullopt;
    j.sessions = std::move(*sessions);
  }
  auto entier = [](const Brut& b) { return b.en_entier(); };
  // From here on nothing can refuse the day by its shape: a damaged optional part is lost alone.
  lire_partie(c[9], j.lifeSigns, lire_signes);
  // The lambda picks the Brut overload; the bare name lire_intervalles is ambiguous as a template
  // argument because a Json overload exists.
  lire_partie(c[10], j.calls, [](const Brut& b) { return lire_intervalles(b); });
  lire_partie(c[11], j.idleEventsKeyboard, entier);
  lire_partie(c[12], j.pauses, [](const Brut& b) { return lire_intervalles(b); });
  lire_partie(c[13], j.lostSpans, [](const Brut& b) { return lire_liste<PlagePerdue>(b, lire_plage); });
  lire_partie(c[14], j.redScreens, [](const Brut& b) { return lire_liste<EcranRougeDuJour>(b, lire_ecran_rouge); });
  lire_partie(c[15], j.front, [](const Brut& b) { return lire_liste<Devant>(b, lire_devant); });
  lire_partie(c[16], j.agentSeconds, entier);
  lire_partie(c[17], j.agentSpans, [](const Brut& b) { return lire_intervalles(b); });
  // A readable day stored under another key is refused, so one day's data cannot be taken for
  // another's. This comes after the sessions are read, so ecartees may be above 0 even when
  // nothing is returned.
  if (j.date != cle) return std::nullopt;
  return j;
}

}  // namespace

std::optional<Journee> journee_depuis_brut(const Brut& valeur, std::string_view cle) {
  return lire_journee_brute(valeur, cle, nullptr);
}

// Text that does not parse and a tree that is not a day both give nothing; the caller cannot tell
// them apart.
std::optional<Journee> journee_depuis_texte(std::string_view texte, std::string_view cle) {
  auto valeur = lire_brut(texte);
  if (!valeur) return std::nullopt;
  return journee_depuis_brut(*valeur, cle);
}

std::optional<Journee> journee_sans_sessions_abimees(std::string_view texte, std::string_view cle,
                                                     std::size_t& ecartees) {
  // Reset before parsing, because lire_sessions only adds to it; the count is then 0 as well when
  // the text does not parse at all.
  ecartees = 0;
  auto valeur = lire_brut(texte);
  if (!valeur) return std::nullopt;
  return lire_journee_brute(*valeur, cle, &ecartees);
}

}  // namespace kavro
