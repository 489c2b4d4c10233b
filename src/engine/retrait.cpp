#include "engine/retrait.h"

#include <algorithm>
#include <map>

namespace kavro {

void decrementer_compte(const std::string& nom, TableSecondes& table) {
  auto it = table.find(nom);
  if (it == table.end()) return;
  if (it->second > 1)
    --it->second;
  else
    table.erase(it);
}

void decompter_echantillon(const Credit& e, Journee& jour) {
  jour.seconds = std::max<int64_t>(jour.seconds - 1, 0);
  decrementer_compte(e.app, jour.apps);
  decrementer_compte(e.tache, jour.tasks);
  if (e.site) decrementer_compte(*e.site, jour.sites);
}

std::vector<Intervalle> retirer_seconde_des_plages(int64_t s, const std::vector<Intervalle>& plages) {
  std::vector<Intervalle> resultat;
  resultat.reserve(plages.size() + 1);
  for (const Intervalle& p : plages) {
    if (p.start <= s && s < p.end) {
      if (p.start < s) resultat.push_back({p.start, s});
      if (s + 1 < p.end) resultat.push_back({s + 1, p.end});
    } else {
      resultat.push_back(p);
    }
  }
  return resultat;
}

std::vector<Devant> retirer_seconde_devant(int64_t s, const std::vector<Devant>& plages) {
  std::vector<Devant> resultat;
  resultat.reserve(plages.size() + 1);
  for (const Devant& p : plages) {
    if (!p.lost.value_or(false) && p.start <= s && s < p.end) {
      if (p.start < s) {
        Devant avant = p;
        avant.end = s;
        resultat.push_back(std::move(avant));
      }
      if (s + 1 < p.end) {
        Devant apres = p;
        apres.start = s + 1;
        resultat.push_back(std::move(apres));
      }
    } else {
      resultat.push_back(p);
    }
  }
  return resultat;
}

namespace {

void retirer_d_un_jour_passe(const Credit& e, int64_t s, Journee& jour) {
  decompter_echantillon(e, jour);
  for (auto it = jour.sessions.rbegin(); it != jour.sessions.rend(); ++it) {
    if (it->start <= s && s < it->end) {
      it->seconds = std::max<int64_t>(it->seconds - 1, 0);
      if (it->intervals) it->intervals = retirer_seconde_des_plages(s, *it->intervals);
      break;
    }
  }
  if (jour.front) jour.front = retirer_seconde_devant(s, *jour.front);
}

}  // namespace

int64_t Compteur::retirer_apres(double t) {
  std::vector<Credit> repris = std::move(tampon);
  tampon.clear();
  std::map<std::string, Journee> jours_passes;
  int64_t compte = 0;
  for (const Credit& e : repris) {
    if (!(e.date > t)) continue;
    ++compte;
    const int64_t s = en_seconde(e.date);
    if (e.jour == jour.date) {
      decompter_echantillon(e, jour);
      secondes = std::max<int64_t>(secondes - 1, 0);
      intervalles = retirer_seconde_des_plages(s, intervalles);
      if (jour.front) jour.front = retirer_seconde_devant(s, *jour.front);
    } else {
      auto it = jours_passes.find(e.jour);
      if (it == jours_passes.end()) {
        const auto attente = sauvegarde.en_attente.find(e.jour);
        it = jours_passes.emplace(e.jour, attente != sauvegarde.en_attente.end() ? attente->second : lire_jour(e.jour))
                 .first;
      }
      retirer_d_un_jour_passe(e, s, it->second);
    }
  }
  for (auto& [cle, j] : jours_passes) {
    ecrire_journee(j);
    jours_a_envoyer.push_back(j);
  }
  return compte;
}

}  // namespace kavro
