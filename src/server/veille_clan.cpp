/*
 * Runs rounds, five seconds apart, that read the chosen clan's data at slower rhythms and combine
 * it with the counter's state and the past days. choisir_avis_clan then picks at most one notice,
 * which is shown and counted. Rounds do not overlap, since the next is planned when one ends, so
 * their own fields need no lock; `etat` is also touched by commands and notification clicks, and
 * goes through its guard. A click or the clan_y_aller command can lead on to joining a lock-in.
 */
#include "server/veille_clan.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/etats.h"
#include "server/appels.h"
#include "server/clans.h"
#include "server/envois.h"
#include "server/etat_compte.h"
#include "server/gestes.h"
#include "server/serveur.h"
#include "state/jours.h"
#include "state/temps.h"
#include "state/traduction.h"

namespace kavro::clan {

namespace {

constexpr std::chrono::seconds entre_deux_tours{5};
constexpr std::chrono::seconds delai_appel{10};
constexpr int jours_passes_lus = 14;

bool francais() { return langue_interface() == "fr"; }

std::optional<int64_t> entier_signe(const Json& objet, const char* cle) {
  if (!objet.is_object()) return std::nullopt;
  auto it = objet.find(cle);
  if (it == objet.end() || !it->is_number_integer()) return std::nullopt;
  // A value above the signed range is dropped here, because get would turn it into a different
  // number.
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return it->get<int64_t>();
}

bool vrai(const Json& objet, const char* cle) {
  // Only a JSON true counts: 1, "true" or a missing key are all false.
  return objet.is_object() && objet.value(cle, Json(nullptr)) == Json(true);
}

// The first clan whose join requests the user decides on, with its latest request.
std::optional<DemandeRecue> demande_recue(const std::vector<Json>& clans) {
  for (const Json& c : clans) {
    if (!vrai(c, "decides")) continue;
    auto id = entier_signe(c, "latestRequestId");
    // A clan without a usable request id does not end the search; the next one is tried.
    if (!id) continue;
    return DemandeRecue{*id, texte_json(c, "latestRequestName").value_or("?"), texte_json(c, "name").value_or("")};
  }
  return std::nullopt;
}

}  // namespace

// The user's own messages, system ones and those without an id are dropped. Other missing fields
// do not reject a message.
std::optional<MessageClan> lire_message(const Json& v) {
  if (!v.is_object() || vrai(v, "isMe") || vrai(v, "system")) return std::nullopt;
  auto id = entier_signe(v, "id");
  if (!id) return std::nullopt;
  MessageClan m;
  m.id = *id;
  m.createdAt = entier_json(v.value("createdAt", Json(nullptr)));
  m.name = texte_json(v, "name").value_or("");
  m.text = texte_json(v, "text").value_or("");
  return m;
}

std::optional<Lockin> lire_lockin(const Json& v, int64_t maintenant) {
  auto id = entier_signe(v, "id");
  if (!id) return std::nullopt;
  // Without joinUntil, joining stays open 600 seconds after the start: startsAt 1000 gives 1600,
  // and at 1600 exactly it is still open. With neither field, the limit counts from now.
  int64_t limite = entier_signe(v, "startsAt").value_or(maintenant) + 600;
  if (auto jusqua = entier_signe(v, "joinUntil")) limite = *jusqua;
  if (limite < maintenant || !vrai(v, "canJoin") || vrai(v, "joined")) return std::nullopt;
  if (texte_json(v, "state") == "cancelled") return std::nullopt;
  return Lockin{texte_json(v, "byName").value_or(""), *id, entier_signe(v, "hours").value_or(1)};
}

MembreEnDirect lire_membre(const Json& v) {
  MembreEnDirect m;
  m.liveSince = entier_signe(v, "liveSince");
  m.name = texte_json(v, "name").value_or("");
  m.isMe = vrai(v, "isMe");
  auto etat = texte_json(v, "liveState");
  m.live = etat == "working" || etat == "meeting";
  return m;
}

LigneClassement lire_ligne(const Json& v) {
  LigneClassement l;
  l.code = texte_json(v, "code").value_or("");
  l.name = texte_json(v, "name").value_or("");
  auto entier = [&](const char* cle) -> std::optional<int64_t> {
    // None here means "try the next key", which differs from the 0 given to an oversized integer:
    // that one stops the search.
    if (!v.is_object() || !v.contains(cle) || !v[cle].is_number_integer()) return std::nullopt;
    return entier_signe(v, cle).value_or(0);  // too large for 64 signed bits: 0
  };
  // A periodRealSeconds of 0 is a real answer and is kept; "seconds" serves only when the first
  // key is missing or not an integer.
  l.seconds = entier("periodRealSeconds").or_else([&] { return entier("seconds"); }).value_or(0);
  l.isMe = vrai(v, "isMe");
  return l;
}

ResumeJour resume_de(const Journee& jour) {
  ResumeJour r{jour.date, jour.seconds, std::nullopt};
  // Takes the earliest start whatever the order of the sessions; a day without sessions keeps no
  // start.
  if (!jour.sessions.empty()) r.premier_debut = std::ranges::min_element(jour.sessions, {}, &Session::start)->start;
  return r;
}

// The usual start is the median over the latest 14 past days that have one, or 570 when there are
// none. Starts of 600, 540 and 570 give 570; with an even count the upper middle is taken, so 540,
// 550, 600 and 610 give 600.
int64_t debut_habituel(const std::vector<ResumeJour>& jours, const std::string& aujourdhui) {
  std::vector<int64_t> minutes;
  for (const ResumeJour& j : jours) {
    if (j.date == aujourdhui || !j.premier_debut) continue;
    if (auto m = minute_locale(*j.premier_debut)) minutes.push_back(*m);
  }
  if (minutes.empty()) return 570;
  // Must come before the sort: it drops the oldest days by position, which relies on `jours` being
  // oldest first.
  if (minutes.size() > 14) minutes.erase(minutes.begin(), minutes.end() - 14);
  std::ranges::sort(minutes);
  return minutes[minutes.size() / 2];
}

// Counts the empty days back from yesterday to the last day with time. Totals of 3600, 0, 0
// (oldest first) give 2; if yesterday has time, there is no absence.
std::optional<int> jours_sans_session(const std::vector<ResumeJour>& jours, const std::string& aujourdhui) {
  int k = 0;
  for (auto it = jours.rbegin(); it != jours.rend(); ++it) {
    if (it->date >= aujourdhui) continue;
    if (it->seconds > 0) return k == 0 ? std::nullopt : std::optional(k);
    ++k;
  }
  // No worked day in the whole list: nothing is reported, so an absence longer than the days read
  // gives no note.
  return std::nullopt;
}

NoteClan note_absence(int k, std::optional<int64_t> secondes_clan, int64_t maintenant, bool fr) {
  const std::string jours = k == 1 ? (fr ? "1 jour" : "1 day") : fmt::format(fmt::runtime(fr ? "{} jours" : "{} days"), k);
  NoteClan note;
  note.gauche = fmt::format(fmt::runtime(fr ? "{} sans session." : "{} without a session."), jours);
  if (secondes_clan) {
    const int64_t s = *secondes_clan;
    // From one hour on, only whole hours are shown: 7199 seconds gives "1 h".
    const std::string duree = s < 3600 ? texte_duree(s) : fmt::format("{} h", s / 3600);
    note.droite = fmt::format(fmt::runtime(fr ? "Ton clan a fait {}." : "Your clan did {}."), duree);
  }
  note.texte = note.droite.empty() ? note.gauche : note.gauche + " " + note.droite;
  note.creee = maintenant;
  note.duree = 600;
  return note;
}

EtatVeilleClan etat_depuis_reglages(const nlohmann::json& ecrans) {
  EtatVeilleClan e;
  if (ecrans.is_object() && ecrans.contains(CLE_MEMOIRE)) e.memoire = memoire_depuis_json(ecrans[std::string(CLE_MEMOIRE)]);
  return e;
}

// What one round has read. An absent list means not read this time or a failed call; an empty list
// means the server answered with nothing to keep.
struct VeilleClan::Lectures {
  std::optional<std::vector<MessageClan>> messages;
  std::optional<std::vector<LigneClassement>> classement;
};

VeilleClan::VeilleClan(DependancesVeille dependances, EtatVeilleClan initial)
    : etat(std::move(initial)), d_(std::move(dependances)) {
  // Recorded now so that the first round does not take the current account for a new one.
  generation_vue_ = d_.serveur->coeur.generation.load();
}

// The object must already be held by a shared_ptr, since programmer calls shared_from_this. Call
// it once: a second call would start a second chain of rounds.
void VeilleClan::demarrer() {
  annonces_ = d_.notifications && d_.notifications->permises();
  programmer();
}

void VeilleClan::programmer() {
  // The next wait starts when a round ends: a server that hangs holds one task at most.
  d_.serveur->executeur.plus_tard_reseau(entre_deux_tours, [self = shared_from_this()] {
    self->tour();
    self->programmer();
  });
}

// Copies the state under the counter's lock, so the round works on one consistent picture and
// holds no lock during its server calls.
EtatCompteur VeilleClan::instantane() const {
  if (!d_.compteur) return EtatCompteur{};
  std::lock_guard verrou(d_.compteur->verrou);
  return etat_du_compteur(*d_.compteur);
}

void VeilleClan::tour() {
  Serveur& s = *d_.serveur;
  Coeur& coeur = s.coeur;
  // Incremented first, so the first round has n_ = 1 and the "% k == 1" readings are due at once.
  ++n_;
  const double t = maintenant(horloge(s));
  const int64_t secondes = int64_t(std::floor(t));
  const EtatCompteur statut = instantane();
  const EtatChoisi choisi = etat_choisi(statut.etat);

  // A note belongs to the account it was made for, and expires even while signed out.
  const uint64_t generation = coeur.generation.load();
  etat.avec([&](EtatVeilleClan& e) {
    if (generation != generation_vue_) e.note.reset();
    expirer_note(e, secondes, choisi);
  });
  generation_vue_ = generation;
  if (!est_connecte(coeur)) return;

  if (n_ % 6 == 0) annonces_ = d_.notifications && d_.notifications->permises();
  const std::string jour = aujourdhui(s);
  std::optional<std::string> id;
  if (auto clan = clan_choisi(coeur)) id = texte_json(*clan, "id");

  Lectures lues;
  lire_serveur(lues, id, jour, secondes);

  const std::vector<ResumeJour> jours = jours_passes(secondes);
  // The day is marked before the check, so a failed call is not repeated until tomorrow. Without a
  // chosen clan the day stays unmarked, and the check can still run once there is one.
  if (jour_absence_ != jour && id) {
    jour_absence_ = jour;
    verifier_absence(jours, *id, jour, secondes);
  }

  const Reglages reglages = lire_reglages(coeur);
  const std::vector<Json> clans = coeur.clans.copie();
  ContexteAvis c;
  {
    // Held only to copy the time of the last notice; the choice itself runs without this lock.
    std::lock_guard verrou(d_.avis->verrou);
    c.dernier_avis = d_.avis->dernier_avis;
  }
  c.aujourdhui = jour;
  c.membres = membres_;
  for (const Json& clan : clans)
    if (auto i = texte_json(clan, "id")) c.ids_clans.push_back(*i);
  c.prenom = premier_mot(reglages.name);
  c.lockin = lockin_;
  c.demande_recue = demande_recue(clans);
  c.demande = demande_en_cours(coeur);
  c.messages = std::move(lues.messages);
  c.classement = std::move(lues.classement);
  c.instant = t;
  c.minute = minute_locale(secondes).value_or(0);
  c.secondes_jour = statut.secondesJour;
  c.debut_habituel = debut_habituel(jours, jour);
  c.heure = heure_locale(t);
  c.annonces = annonces_;
  c.en_session = statut.sessionEnCours;
  c.off_demain = statut.offJusquaDemain;
  c.alerte_depasse = !preference_desactivee(reglages.ecrans, "alerteDepasse");
  c.etat = choisi;

  std::optional<AvisClan> avis;
  std::optional<MemoireAvis> a_ecrire;
  bool accepte = false;
  // The choice and the memory it updates stay together under the guard. What must follow is copied
  // out, so the settings write and the notification happen after the guard is released.
  etat.avec([&](EtatVeilleClan& e) {
    const MemoireAvis avant = e.memoire;
    avis = choisir_avis_clan(e, c, francais());
    // Reads and clears the flag in one step, so an accepted request is recorded once.
    accepte = std::exchange(e.accepte_a_noter, false);
    // Compared with the copy taken before, so rounds that change nothing do not write the
    // settings.
    if (e.memoire != avant) a_ecrire = e.memoire;
  });
  if (accepte) s.gestes.ajouter(Geste::demande_acceptee());
  if (a_ecrire) ecrire_memoire(*a_ecrire);
  if (avis) montrer(*avis, t);
}

void VeilleClan::lire_serveur(Lectures& l, const std::optional<std::string>& id, const std::string& jour,
                              int64_t maintenant) {
  Serveur& s = *d_.serveur;
  // Due on rounds 1, 25, 49: about every two minutes, plus the time the rounds take. The lock-in
  // below is read every 4 rounds and the board every 12.
  if (n_ % 24 == 1) {
    const auto clans = s.coeur.clans.copie();
    // The clan list is reloaded only if the user decides on a clan's requests or has a request of
    // their own in progress.
    if (std::ranges::any_of(clans, [](const Json& c) { return vrai(c, "decides"); }) || demande_en_cours(s.coeur))
      (void)charger_clans(s);
    if (id) {
      Json requete = {{"id", *id}, {"since", 0}, {"lang", francais() ? "fr" : "en"}};
      if (auto r = appel_authentifie(s, "GET", "clan-chat", std::move(requete), delai_appel, REPONSE_LISTE_OBJETS)) {
        std::vector<MessageClan> messages;
        if (r->is_array())
          for (const Json& e : *r)
            if (auto m = lire_message(e)) messages.push_back(std::move(*m));
        l.messages = std::move(messages);
      }
    }
  }
  if (n_ % 4 == 1) {
    // Cleared before the call: with no clan or a failed read, an old lock-in must not go on being
    // announced. The members below are instead kept until a new board arrives.
    lockin_.reset();
    if (id) {
      if (auto r = appel_authentifie(s, "GET", "api/lockin", Json{{"id", *id}, {"date", jour}}, delai_appel,
                                     REPONSE_OBJET)) {
        const Json lu = r->is_object() ? r->value("lockin", Json(nullptr)) : Json(nullptr);
        lockin_ = lire_lockin(lu, maintenant);
      }
    }
  }
  if (n_ % 12 == 1 && id) {
    if (auto r = classement_du_jour(s, *id)) {
      // One reply feeds two uses: the members last over the following rounds, the ranking serves
      // this round only.
      membres_.clear();
      std::vector<LigneClassement> lignes;
      for (const Json& e : *r) {
        membres_.push_back(lire_membre(e));
        lignes.push_back(lire_ligne(e));
      }
      l.classement = std::move(lignes);
    }
  }
}

namespace {

// What a day file and its backup look like now: changed by every save (each save
// writes a new file and renames it).
std::string signature_fichiers(const std::filesystem::path& jour, const std::filesystem::path& prev) {
  std::string s;
  for (const auto* chemin : {&jour, &prev}) {
    struct stat infos {};
    if (::stat(chemin->c_str(), &infos) != 0) {
      // A missing file has its own mark, so its creation or removal changes the signature too.
      s += "-;";
      continue;
    }
    s += fmt::format("{}:{}.{}:{};", infos.st_ino, infos.st_mtim.tv_sec, infos.st_mtim.tv_nsec, infos.st_size);
  }
  return s;
}

}  // namespace

std::vector<ResumeJour> VeilleClan::jours_passes(int64_t maintenant) {
  // The 14 days before today, oldest first; today's record plays no part in a round.
  Coeur& coeur = d_.serveur->coeur;
  std::vector<ResumeJour> jours;
  std::map<std::string, JourLu> lus;
  // Counting down from 14 to 1 gives the oldest-first order that debut_habituel and
  // jours_sans_session rely on.
  for (int k = jours_passes_lus; k >= 1; --k) {
    const std::string cle = cle_jour_de(maintenant - k * 86400, horloge(*d_.serveur));
    auto [chemin, prev] = coeur.jours.avec([&](RangementJours& r) {
      return std::make_pair(chemin_journee(r, cle), chemin_journee_prev(r, cle));
    });
    // Taken before the day is read: if a save falls in between, the older signature is stored, the
    // next round sees a difference and reads the day again.
    std::string signature = signature_fichiers(chemin, prev);
    auto deja = jours_lus_.find(cle);
    JourLu lu = deja != jours_lus_.end() && deja->second.signature == signature
                    ? deja->second
                    : JourLu{std::move(signature), resume_de(lire_journee(coeur, cle))};
    jours.push_back(lu.resume);
    lus[cle] = std::move(lu);
  }
  // Replacing the whole map drops the days that have left the window, so it does not grow.
  jours_lus_ = std::move(lus);
  return jours;
}

// Makes the absence note, with the clan's total over the same days. With k = 2 the period runs
// from two days ago to yesterday. If the call fails, the note is still made, without the clan's
// half.
void VeilleClan::verifier_absence(const std::vector<ResumeJour>& jours, const std::string& id, const std::string& jour,
                                  int64_t maintenant) {
  auto k = jours_sans_session(jours, jour);
  if (!k) return;
  Serveur& s = *d_.serveur;
  Json periode = {{"id", id},
                  {"from", cle_jour_de(maintenant - int64_t(*k) * 86400, horloge(s))},
                  {"to", cle_jour_de(maintenant - 86400, horloge(s))}};
  std::optional<int64_t> secondes;
  if (auto r = appel_authentifie(s, "GET", "clan-board", std::move(periode), delai_appel, REPONSE_CLASSEMENT)) {
    int64_t total = 0;
    for (const Json& m : *r) {
      if (vrai(m, "isMe")) continue;
      // A present periodRealSeconds counts even at 0; "seconds" is only a fallback, and only when
      // positive.
      if (auto p = entier_signe(m, "periodRealSeconds")) total += *p;
      else if (auto sec = entier_signe(m, "seconds"); sec && *sec > 0) total += *sec;
    }
    secondes = total;
  }
  NoteClan note = note_absence(*k, secondes, maintenant, francais());
  etat.avec([&](EtatVeilleClan& e) { e.note = std::move(note); });
}

void VeilleClan::ecrire_memoire(const MemoireAvis& memoire) {
  (void)modifier_reglages(d_.serveur->coeur, [&](Reglages& r) {
    // Indexing by key throws on most other JSON kinds, so anything but an object is replaced. The
    // other entries of an existing object are kept.
    if (!r.ecrans.is_object()) r.ecrans = nlohmann::json::object();
    r.ecrans[std::string(CLE_MEMOIRE)] = memoire_en_json(memoire);
  });
}

void VeilleClan::montrer(const AvisClan& a, double maintenant) {
  {
    // The time is stored before showing and even without notifications, so the next round's
    // context counts this notice.
    std::lock_guard verrou(d_.avis->verrou);
    d_.avis->dernier_avis = maintenant;
  }
  if (auto nom = nom_avis(a.genre)) d_.serveur->gestes.ajouter(Geste::avis_montre(*nom));
  if (!d_.notifications) return;
  const uint8_t genre = a.genre;
  // The click callback holds a weak pointer: a notification left on screen does not keep this
  // object alive, and a click after its end does nothing.
  std::weak_ptr<VeilleClan> moi = weak_from_this();
  // A notification that cannot be shown is not retried and not kept as the note.
  (void)d_.notifications->montrer(annonce_avis_clan(a, francais()), [moi, genre](const std::string& arguments) {
    if (auto self = moi.lock()) self->activer_avis_clan(genre, arguments);
  });
}

std::optional<NoteClanVue> VeilleClan::note_vue(double maintenant) const {
  auto note = etat.avec([](const EtatVeilleClan& e) { return e.note; });
  if (!note) return std::nullopt;
  // Set on a copy, so the stored note is untouched. A note created at 1000 is fresh at 1059 and no
  // longer at 1060.
  note->fraiche = maintenant - double(note->creee) < 60;
  return note->vue();
}

// Switches the user to work and removes the note at once; joining needs the server, so it runs as
// a network task and the caller does not wait.
void VeilleClan::rejoindre_lockin(bool joindre) {
  if (d_.compteur && d_.reglages && d_.avis)
    (void)appliquer_etat(*d_.compteur, *d_.reglages, *d_.avis, GenreEtat::travail, false);
  etat.avec([](EtatVeilleClan& e) { e.note.reset(); });
  if (joindre) d_.serveur->executeur.lancer_reseau([self = shared_from_this()] { self->tache_rejoindre_lockin(); });
}

void VeilleClan::tache_rejoindre_lockin() {
  Serveur& s = *d_.serveur;
  std::optional<std::string> id;
  // The clan is the one chosen when the task runs, and any missing answer on the way ends it
  // silently.
  if (auto clan = clan_choisi(s.coeur)) id = texte_json(*clan, "id");
  if (!id) return;
  auto r = appel_authentifie(s, "GET", "api/lockin", Json{{"id", *id}, {"date", aujourdhui(s)}}, delai_appel,
                             REPONSE_OBJET);
  if (!r) return;
  // The lock-in joined is the one the server reports now, maybe not the one announced.
  auto l = lire_lockin(r->is_object() ? r->value("lockin", Json(nullptr)) : Json(nullptr), maintenant_secondes(s));
  if (!l) return;
  (void)appel_authentifie(s, "POST", "api/lockin-join", Json{{"lockin", l->id}}, delai_appel, REPONSE_IGNOREE);
}

// With no note, starts the AI session instead. With one, records the click if the note has a name,
// then acts on it; `charbon` decides whether a lock-in is joined. The reply is null either way.
Json VeilleClan::clan_y_aller() {
  auto note = etat.avec([](const EtatVeilleClan& e) { return e.note; });
  if (!note) {
    if (d_.demarrer_session_ia) d_.demarrer_session_ia();
    return nullptr;
  }
  if (!note->nom.empty()) d_.serveur->gestes.ajouter(Geste::avis_clique(note->nom));
  rejoindre_lockin(note->charbon);
  return nullptr;
}

void VeilleClan::activer_avis_clan(uint8_t genre, const std::string& arguments) {
  if (auto nom = nom_avis(genre)) d_.serveur->gestes.ajouter(Geste::avis_clique(*nom));
  // "go" starts work for any kind of notice, but joins only for a lock-in one. Any other click
  // opens the notice's page; both ways clear the note.
  if (arguments == "go") {
    rejoindre_lockin(genre == GenreAvis::lockin);
    return;
  }
  if (d_.montrer_principale) d_.montrer_principale();
  if (d_.ouvrir_page) d_.ouvrir_page(std::string(page_avis(genre)));
  etat.avec([](EtatVeilleClan& e) { e.note.reset(); });
}

void enregistrer_commande_clan_y_aller(Repartiteur& r, std::shared_ptr<VeilleClan> veille) {
  // The handler holds a shared_ptr, so the watch lives at least as long as the registered command.
  r.enregistrer("clan_y_aller", [veille](const Json&) -> Reponse { return veille->clan_y_aller(); });
}

}  // namespace kavro::clan
