/*
 * Shows an alarm screen with one window per monitor, plays a sound built in memory, and gives the
 * content to display at each tick. The state sits in one record guarded by a lock, while windows
 * are opened and closed by tasks handed to the shell's main thread, outside that lock. A turn
 * counter in the record rises whenever a screen starts, finishes, is turned off or passes from a
 * try to a real alarm. Delayed tasks carry the turn they were made for and do nothing once it has
 * changed.
 */
#include "windows/alarme.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "windows/textes_rouges.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;

// Windows outlive the screen by this long, so a screen shown again within it keeps them.
constexpr auto delai_fermeture = 200ms;
constexpr auto duree_essai = 10s;

// "%-H:%M" in local time: the hour without a leading zero.
std::optional<std::string> heure_locale(double instant) {
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(instant > 0)) return std::nullopt;
  std::time_t t = static_cast<std::time_t>(instant);
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::nullopt;
  char texte[16];
  // Five past nine in the morning gives "9:05".
  std::snprintf(texte, sizeof texte, "%d:%02d", local.tm_hour, local.tm_min);
  return std::string(texte);
}

// Low byte first, as RIFF requires: 48000 (0xBB80) is written 80 BB 00 00.
void ecrire_u32(std::vector<std::byte>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(std::byte((v >> (8 * i)) & 0xff));
}
void ecrire_u16(std::vector<std::byte>& o, uint16_t v) {
  o.push_back(std::byte(v & 0xff));
  o.push_back(std::byte(v >> 8));
}
void ecrire_balise(std::vector<std::byte>& o, const char* balise) {
  for (int i = 0; i < 4; ++i) o.push_back(std::byte(balise[i]));
}

// Three rising beeps a second, twelve seconds long.
std::vector<std::byte> fabriquer_son_alarme() {
  constexpr uint32_t frequence = 48000, canaux = 2, octets_par_trame = canaux * 2;
  // 2304000 bytes at 4 per frame make 576000 frames, or 12 s at 48000 Hz. The padding brings the
  // headers to 12 + 24 + 8 + 4044 + 8 = 4096 bytes, hence the total of 2308096. Changing one of
  // these numbers means changing the others.
  constexpr uint32_t octets_donnees = 2304000, remplissage = 4044;
  std::vector<std::byte> o;
  o.reserve(2308096);
  ecrire_balise(o, "RIFF");
  // The RIFF size leaves out the tag and the size field themselves, 8 bytes.
  ecrire_u32(o, 2308096 - 8);
  ecrire_balise(o, "WAVE");
  ecrire_balise(o, "fmt ");
  ecrire_u32(o, 16);
  ecrire_u16(o, 1);  // PCM
  ecrire_u16(o, canaux);
  ecrire_u32(o, frequence);
  ecrire_u32(o, frequence * octets_par_trame);
  ecrire_u16(o, octets_par_trame);
  ecrire_u16(o, 16);
  ecrire_balise(o, "JUNK");
  ecrire_u32(o, remplissage);
  o.insert(o.end(), remplissage, std::byte{0});
  ecrire_balise(o, "data");
  ecrire_u32(o, octets_donnees);
  const uint32_t trames = octets_donnees / octets_par_trame;
  for (uint32_t n = 0; n < trames; ++n) {
    const double t = double(n) / frequence;
    const double dans_seconde = std::fmod(t, 1.0);
    // At 0.6 s into a second this gives 2, the third beep, at 880 + 2 * 220 = 1320 Hz.
    const int bip = int(dans_seconde / 0.25);  // three beeps, then a quarter of silence
    double echantillon = 0;
    if (bip < 3) {
      const double dans_bip = std::fmod(dans_seconde, 0.25);
      // Rises over 10 ms and falls over the 10 ms before 0.2 s, which avoids clicks. It is
      // negative for the last 50 ms of each quarter, which leaves the gap between beeps.
      const double enveloppe = std::min({1.0, dans_bip / 0.01, (0.2 - dans_bip) / 0.01});
      if (enveloppe > 0) echantillon = 0.5 * enveloppe * std::sin(2 * M_PI * (880.0 + 220.0 * bip) * t);
    }
    // The amplitude of 0.5 keeps peaks near 16384, well inside 16 bits.
    const auto valeur = static_cast<int16_t>(std::lround(echantillon * 32767));
    ecrire_u16(o, static_cast<uint16_t>(valeur));
    ecrire_u16(o, static_cast<uint16_t>(valeur));
  }
  return o;
}

}  // namespace

std::span<const std::byte> son_alarme() {
  // Built at the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<std::byte> octets = fabriquer_son_alarme();
  return octets;
}

// The shape follows the minute: at 300 s the minute is 5, 5 % 4 = 1, so "brokieos". Half of the
// minutes give "base", and so does a special shape that would come twice in a row.
std::string choisir_forme(double maintenant, const std::optional<std::string>& forme_precedente) {
  const auto minute = static_cast<long long>(std::floor(maintenant / 60));
  const char* formes[] = {"starter", "brokieos", "base", "base"};
  // The second modulo keeps the index in range for negative times: minute -1 gives 3.
  std::string forme = formes[((minute % 4) + 4) % 4];
  if (forme != "base" && forme_precedente && *forme_precedente == forme) forme = "base";
  return forme;
}

Json contenu_ecran_rouge(const FicheAlarme& fiche, bool francais) {
  const int64_t d = fiche.etat ? fiche.etat->delai_rouge : 180;
  auto table = table_messages(fiche.calme, francais);
  std::string titre = francais ? "BOUGE" : "MOVE", sous_titre;
  // Without a drawn message, or with an index beyond this table, the plain title stays and the
  // subtitle is empty.
  if (fiche.index_message && *fiche.index_message < table.size()) {
    titre = table[*fiche.index_message].titre;
    sous_titre = table[*fiche.index_message].sous_titre;
  }
  Json c = Json::object();
  c["titre"] = mettre_minutes(titre, d);
  c["sousTitre"] = mettre_minutes(sous_titre, d);
  c["fini"] = fiche.fini;
  // A try shows fixed figures, whatever the last tick reported.
  if (fiche.essai) {
    c["perdu"] = d;
    c["reste"] = 60;
    c["souris"] = false;
  } else {
    c["perdu"] = fiche.etat ? fiche.etat->secondes_inactif : 0;
    c["reste"] = fiche.etat ? fiche.etat->grace_restante : 0;
    c["souris"] = fiche.etat ? fiche.etat->rouge_pour_souris : false;
  }
  c["compteJusqua"] = fiche.compte_jusqua ? Json(*fiche.compte_jusqua) : Json(nullptr);
  c["retire"] = fiche.retire ? Json(*fiche.retire) : Json(nullptr);
  c["garde"] = fiche.garde;
  c["forme"] = fiche.forme.empty() ? "base" : fiche.forme;
  c["calme"] = fiche.calme;
  return c;
}

EtatAlarme::EtatAlarme(Coquille& coquille, Executeur& executeur, Son& son, const Horloge& horloge,
                       EntreesAlarme entrees, uint64_t graine)
    : coquille_(coquille), executeur_(executeur), son_(son), horloge_(horloge), entrees_(std::move(entrees)),
      hasard_(graine) {}

// Calm from the second rank on, or while no recorded day comes before today. Days are compared as
// text, so their keys must sort in date order.
bool EtatAlarme::ton_calme(int64_t rang) const {
  if (rang >= 2) return true;
  const auto aujourdhui = entrees_.cle_du_jour ? entrees_.cle_du_jour() : std::string();
  const auto jours = entrees_.jours_enregistres ? entrees_.jours_enregistres() : std::vector<std::string>{};
  return std::none_of(jours.begin(), jours.end(), [&](const std::string& j) { return j < aujourdhui; });
}

void EtatAlarme::montrer_ecran_rouge(bool son, int64_t rang) {
  bool essai = false;
  {
    std::lock_guard garde(verrou_);
    if (fiche_.montre) {
      // A real alarm takes over a try in progress. The new turn makes the try's pending end do
      // nothing, so the screen stays up.
      if (fiche_.essai && !fiche_.essai_demande) {
        fiche_.essai = false;
        fiche_.son = son;
        ++fiche_.tour;
      }
      // A try asked for while a screen already shows must not turn the next real one into a try.
      fiche_.essai_demande = false;
      return;
    }
    fiche_.montre = true;
    fiche_.son = son;
    fiche_.essai = fiche_.essai_demande;
    fiche_.essai_demande = false;
    fiche_.fini = false;
    fiche_.secondes = 0;
    ++fiche_.tour;

    const bool francais = entrees_.francais && entrees_.francais();
    fiche_.calme = !fiche_.essai && ton_calme(rang);
    // Calm and ordinary tones each have their own draw file.
    Tirage tirage = lire_tirage(chemin_tirage(entrees_.dossier, fiche_.calme));
    fiche_.index_message = tirer_message(tirage, fiche_.calme, francais, entrees_.dossier, hasard_);
    if (fiche_.calme) {
      fiche_.forme = "base";
    } else {
      fiche_.forme = choisir_forme(horloge_.maintenant(), tirage.forme);
      tirage.forme = fiche_.forme;
      sauver_tirage(chemin_tirage(entrees_.dossier, false), tirage);
    }
    // Kept so that later ticks go on from the same draw.
    fiche_.tirage = std::move(tirage);
    fiche_.compte_jusqua.reset();
    fiche_.retire.reset();
    essai = fiche_.essai;
  }
  // Called once the lock is released, since the opening task takes it too.
  ouvrir_rouges();
  // Only a try sounds at once; a real alarm waits for its tenth tick.
  if (son && essai) son_.jouer(son_alarme());
}

void EtatAlarme::ecran_rouge_fini(std::optional<int64_t> retire, int64_t garde_jour) {
  son_.arreter();
  bool ouvrir = false;
  {
    std::lock_guard garde(verrou_);
    // Outdates a pending close or end of try, which would otherwise take down the finished screen.
    ++fiche_.tour;
    fiche_.montre = true;
    fiche_.essai = false;
    fiche_.fini = true;
    fiche_.son = false;
    fiche_.secondes = 0;
    fiche_.retire = retire;
    fiche_.garde = garde_jour;
    fiche_.compte_jusqua.reset();
    if (entrees_.fin_derniere_session)
      if (auto fin = entrees_.fin_derniere_session()) fiche_.compte_jusqua = heure_locale(*fin);
    // Windows still open are reused for the finished screen.
    ouvrir = fiche_.fenetres.empty();
  }
  if (ouvrir) ouvrir_rouges();
}

void EtatAlarme::eteindre_ecran_rouge() {
  uint64_t tour;
  {
    std::lock_guard garde(verrou_);
    if (!fiche_.montre) return;
    fiche_.montre = false;
    fiche_.essai = false;
    // The close check must carry this new turn: an older one would never match.
    tour = ++fiche_.tour;
  }
  son_.arreter();
  executeur_.plus_tard(delai_fermeture, [this, tour] { verifier_fermeture(tour); });
}

void EtatAlarme::verifier_fermeture(uint64_t tour) {
  std::vector<std::string> a_fermer;
  {
    std::lock_guard garde(verrou_);
    // Shown again during the delay: the windows now belong to the new screen.
    if (fiche_.tour != tour || fiche_.montre) return;
    // Emptying the list under the lock tells ecran_rouge_fini that it must open windows again.
    a_fermer = std::exchange(fiche_.fenetres, {});
  }
  coquille_.sur_principal([this, a_fermer] { fermer_rouges(a_fermer); });
}

void EtatAlarme::essayer() {
  {
    std::lock_guard garde(verrou_);
    if (fiche_.montre) return;
    fiche_.essai_demande = true;
  }
  montrer_ecran_rouge(entrees_.son_permis && entrees_.son_permis(), 1);
  uint64_t tour;
  {
    std::lock_guard garde(verrou_);
    // Read after the screen is shown, because showing it raises the turn.
    tour = fiche_.tour;
  }
  executeur_.plus_tard(duree_essai, [this, tour] { fin_essai(tour); });
}

void EtatAlarme::fin_essai(uint64_t tour) {
  {
    std::lock_guard garde(verrou_);
    // Leaves alone a screen that a real alarm took over or that belongs to a later turn.
    if (!fiche_.essai || fiche_.tour != tour) return;
  }
  eteindre_ecran_rouge();
}

std::optional<Json> EtatAlarme::tic(const InstantaneAlarme& etat) {
  std::unique_lock garde(verrou_);
  if (!fiche_.montre) return std::nullopt;
  fiche_.etat = etat;
  // Counts calls, not time: the thresholds below are seconds only if this is called once a second.
  ++fiche_.secondes;
  const bool francais = entrees_.francais && entrees_.francais();
  if (fiche_.fini) {
    // A finished screen lasts three ticks and is turned off on the fourth.
    if (fiche_.secondes > 3) {
      // eteindre_ecran_rouge takes the lock itself, so it must be released first.
      garde.unlock();
      eteindre_ecran_rouge();
      return std::nullopt;
    }
  } else {
    // Equality rather than a minimum makes the sound start once per screen.
    if (fiche_.son && fiche_.secondes == 10 && !fiche_.essai) son_.jouer(son_alarme());
    // Draws another message at ticks 30, 60 and so on.
    if (fiche_.secondes % 30 == 0)
      fiche_.index_message = tirer_message(fiche_.tirage, fiche_.calme, francais, entrees_.dossier, hasard_);
  }
  return contenu_ecran_rouge(fiche_, francais);
}

bool EtatAlarme::montre() const {
  std::lock_guard garde(verrou_);
  return fiche_.montre;
}

FicheAlarme EtatAlarme::copie() const {
  std::lock_guard garde(verrou_);
  return fiche_;
}

void EtatAlarme::ouvrir_rouges() {
  coquille_.sur_principal([this] { ouvrir_fenetres_rouges(); });
}

void EtatAlarme::ouvrir_fenetres_rouges() {
  std::vector<std::string> nouvelles;
  const auto moniteurs = coquille_.ecrans();
  for (std::size_t n = 0; n < moniteurs.size(); ++n) {
    const Rect& m = moniteurs[n];
    const std::string etiquette = prefixe_rouge + std::to_string(n);
    // A window left from an earlier screen is fitted to the monitor's present place and size
    // instead of being created twice.
    if (auto* f = coquille_.fenetre(etiquette)) {
      f->deplacer({m.x, m.y});
      f->fixer_taille({m.largeur, m.hauteur});
      f->montrer();
      nouvelles.push_back(etiquette);
      continue;
    }
    DescriptionFenetre d;
    d.etiquette = etiquette;
    d.page = "rouge.html";
    d.taille = {m.largeur, m.hauteur};
    d.dessus = true;
    d.focus = false;
    d.barre_des_taches = false;
    d.transparente = true;
    d.traversable = true;
    d.ecran = m;
    auto* f = coquille_.creer_fenetre(d);
    if (!f) continue;
    f->deplacer({m.x, m.y});
    f->fixer_taille({m.largeur, m.hauteur});
    f->montrer();
    f->discrete();
    nouvelles.push_back(etiquette);
  }
  // Windows of monitors that went away.
  for (std::size_t n = moniteurs.size();; ++n) {
    // Labels are numbered from 0: going from three monitors to two closes number 2, and the walk
    // stops at the first number without a window.
    auto* f = coquille_.fenetre(prefixe_rouge + std::to_string(n));
    if (!f) break;
    f->fermer();
  }
  bool encore_montre;
  {
    std::lock_guard garde(verrou_);
    encore_montre = fiche_.montre;
    // Recorded only while the screen shows, as the later close check works from this list.
    if (encore_montre) fiche_.fenetres = nouvelles;
  }
  // The red screen ended before its windows opened: the close check has already
  // run and found nothing, so these windows must not stay.
  if (!encore_montre) fermer_rouges(nouvelles);
}

void EtatAlarme::fermer_rouges(const std::vector<std::string>& etiquettes) {
  // Looked up by label again, since a window may have gone in the meantime.
  for (const auto& e : etiquettes)
    if (auto* f = coquille_.fenetre(e)) f->fermer();
}

}  // namespace kavro
