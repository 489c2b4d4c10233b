#include "agents/attente_ia.h"

#include <algorithm>
#include <set>

#include "agents/processus_agents.h"
#include "app/repartiteur.h"
#include "engine/compteur.h"

namespace kavro {

double horloge_monotone_systeme() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void EtatAttenteIa::ecouter(std::function<void(bool)> rappel) {
  std::lock_guard garde(verrou_ecoutes_);
  ecoutes_.push_back(std::move(rappel));
}

void EtatAttenteIa::signaler(bool alerte) {
  std::vector<std::function<void(bool)>> ecoutes;
  {
    std::lock_guard garde(verrou_ecoutes_);
    if (alerte == signale_) return;
    signale_ = alerte;
    ecoutes = ecoutes_;
  }
  for (auto& rappel : ecoutes) rappel(alerte);
}

std::optional<Json> apercu_attente_ia(const EtatAttenteIa& etat, bool nouveau, double maintenant) {
  if (!etat.echeance || *etat.echeance <= maintenant || etat.agents.empty()) return std::nullopt;
  Json outils = Json::array();
  for (const auto& agent : etat.agents) outils.push_back(nom_fournisseur(agent.fournisseur));
  Json vue = Json::object();
  vue["outils"] = std::move(outils);
  vue["nombre"] = etat.agents.size();
  vue["nouveau"] = nouveau;
  return vue;
}

bool alerte_attente_ia(const EtatAttenteIa& etat, double maintenant) {
  std::lock_guard garde(etat.verrou);
  return apercu_attente_ia(etat, false, maintenant).has_value();
}

VeilleurAttenteIa::VeilleurAttenteIa(EntreesAttenteIa entrees)
    : e_(std::move(entrees)),
      // As if a scan had run 2 s ago: the first wake scans.
      derniere_scrutation_(e_.monotone() - 2.0) {}

std::chrono::milliseconds VeilleurAttenteIa::attente() const {
  const double maintenant = e_.monotone();
  std::lock_guard garde(e_.etat->verrou);
  return e_.etat->echeance && *e_.etat->echeance > maintenant ? attente_pendant_alerte : attente_sans_alerte;
}

bool VeilleurAttenteIa::utilisateur_travaille(const std::shared_ptr<Compteur>& compteur) const {
  if (!compteur) return false;
  std::lock_guard garde(compteur->verrou);
  return compteur->en_session && !compteur->pause && !compteur->off_jusqua;
}

std::vector<AgentEnAttente> VeilleurAttenteIa::scruter(const std::shared_ptr<Compteur>& compteur, bool travaille) {
  derniere_scrutation_ = e_.monotone();
  auto agents = scruter_agents(e_.dossiers, *e_.processus, cache_, e_.horloge->maintenant());
  compter_temps_agents(suivi_, compteur, travaille, agents, maintenant_ms(*e_.horloge));
  return agents;
}

int VeilleurAttenteIa::noter_statuts(const std::vector<AgentEnAttente>& scan, double maintenant) {
  EtatAttenteIa& etat = *e_.etat;
  int nouveaux = 0;
  std::set<std::string> vus;
  auto retirer = [&etat](const std::string& nom) {
    std::erase_if(etat.agents, [&nom](const AgentEnAttente& a) { return a.nom == nom; });
  };
  for (const auto& agent : scan) {
    vus.insert(agent.nom);
    if (agent.statut == StatutAgent::inconnu) continue;
    auto precedent = etat.statuts.find(agent.nom);
    const std::optional<StatutAgent> avant =
        precedent == etat.statuts.end() ? std::nullopt : std::optional(precedent->second);
    etat.statuts[agent.nom] = agent.statut;
    if (!avant) continue;  // first sight: an agent already waiting raises nothing
    if (agent.statut == StatutAgent::attend) {
      if (*avant == StatutAgent::travaille &&
          std::none_of(etat.agents.begin(), etat.agents.end(), [&](const auto& a) { return a.nom == agent.nom; })) {
        AgentEnAttente en_attente = agent;
        etat.agents.push_back(std::move(en_attente));
        ++nouveaux;
      }
    } else {
      retirer(agent.nom);
    }
  }
  std::erase_if(etat.statuts, [&vus](const auto& s) { return !vus.contains(s.first); });
  std::erase_if(etat.agents, [&vus](const AgentEnAttente& a) { return !vus.contains(a.nom); });
  if (nouveaux > 0) etat.echeance = maintenant + duree_alerte;
  return nouveaux;
}

bool VeilleurAttenteIa::agent_devant(const std::vector<uint32_t>& pids) {
  if (!e_.fenetre || pids.empty()) return false;
  auto devant = e_.fenetre->fenetre_devant();
  if (!devant || devant->pid <= 0) return false;
  return std::any_of(pids.begin(), pids.end(),
                     [&](uint32_t pid) { return descend_de(*e_.processus, pid, devant->pid); });
}

void VeilleurAttenteIa::emettre(std::optional<Json> vue) {
  const bool a_emettre = vue.has_value() != dernier_emis_.has_value() ||
                         (vue && dernier_emis_ && (*vue)["outils"] != (*dernier_emis_)["outils"]) ||
                         (vue && (*vue)["nouveau"] == true);
  if (a_emettre && e_.emettre) e_.emettre(vue ? *vue : Json(nullptr));
  if (vue) (*vue)["nouveau"] = false;
  dernier_emis_ = std::move(vue);
  e_.etat->signaler(dernier_emis_.has_value());
}

void VeilleurAttenteIa::eteindre_alerte() {
  {
    std::lock_guard garde(e_.etat->verrou);
    e_.etat->agents.clear();
    e_.etat->echeance.reset();
    e_.etat->statuts.clear();
  }
  if (dernier_emis_ && e_.emettre) e_.emettre(Json(nullptr));
  dernier_emis_.reset();
  e_.etat->signaler(false);
}

void VeilleurAttenteIa::reveil() {
  const std::shared_ptr<Compteur> compteur = e_.compteur ? e_.compteur() : nullptr;
  const bool travaille = utilisateur_travaille(compteur);
  const bool due = e_.monotone() - derniere_scrutation_ >= ecart_scrutations;

  if (e_.alerte_permise && !e_.alerte_permise()) {
    eteindre_alerte();
    // Agent time still counts, with no scan while the user does not work.
    if (!travaille) {
      suivi_.precedent = maintenant_ms(*e_.horloge);
      suivi_.travaillait = false;
    } else if (due) {
      (void)scruter(compteur, true);
    }
    return;
  }

  std::optional<std::vector<AgentEnAttente>> scan;
  if (due) scan = scruter(compteur, travaille);

  const double maintenant = e_.monotone();
  int nouveaux = 0;
  std::vector<uint32_t> pids;
  {
    std::lock_guard garde(e_.etat->verrou);
    if (scan) nouveaux = noter_statuts(*scan, maintenant);
    if (e_.etat->echeance)
      for (const auto& agent : e_.etat->agents)
        if (agent.pid) pids.push_back(*agent.pid);
  }
  // The window in front and the process table are read outside the lock: the bar
  // follower and the commands never wait on them.
  const bool devant = agent_devant(pids);
  std::optional<Json> vue;
  {
    std::lock_guard garde(e_.etat->verrou);
    if (devant) e_.etat->echeance.reset();  // the user is looking at the agent or its terminal
    vue = apercu_attente_ia(*e_.etat, nouveaux > 0, maintenant);
  }
  emettre(std::move(vue));
}

bool demarrer_attente_ia(Fils& fils, std::shared_ptr<VeilleurAttenteIa> veilleur,
                         std::function<void(std::chrono::milliseconds)> dormir) {
  return fils.demarrer("kavro-attente", pile_par_defaut, [veilleur, dormir] {
    for (;;) {
      dormir(veilleur->attente());
      veilleur->reveil();
    }
  });
}

void enregistrer_commandes_attente_ia(Repartiteur& repartiteur, std::shared_ptr<EtatAttenteIa> etat,
                                      HorlogeMonotone monotone, std::function<void(const Json&)> emettre) {
  repartiteur.enregistrer("attente_ia", [etat, monotone](const Json&) -> Reponse {
    std::lock_guard garde(etat->verrou);
    auto vue = apercu_attente_ia(*etat, false, monotone());
    return vue ? *vue : Json(nullptr);
  });
  repartiteur.enregistrer("eteindre_attente_ia", [etat, emettre](const Json&) -> Reponse {
    {
      std::lock_guard garde(etat->verrou);
      etat->agents.clear();
    }
    if (emettre) emettre(Json(nullptr));
    etat->signaler(false);
    return Json(nullptr);
  });
}

}  // namespace kavro
