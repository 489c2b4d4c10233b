#include "engine/sorties_moteur.h"

#include "engine/coeur_compteur.h"
#include "state/traduction.h"

namespace kavro {

void SortiesAssemblees::emettre(std::string_view nom, const Json& charge) {
  if (sur_emettre) sur_emettre(nom, charge);
}
void SortiesAssemblees::emettre_aux_visibles(std::string_view nom, const Json& charge) {
  if (sur_emettre_aux_visibles) sur_emettre_aux_visibles(nom, charge);
  else emettre(nom, charge);
}
std::optional<Json> SortiesAssemblees::tic_ecran_rouge(const EtatCompteur& etat) {
  return sur_tic_ecran_rouge ? sur_tic_ecran_rouge(etat) : std::nullopt;
}
void SortiesAssemblees::plateau(bool compte, bool icone, const std::string& bulle) {
  if (sur_plateau) sur_plateau(compte, icone, bulle);
}
void SortiesAssemblees::ecrire_direct(const StatutDirect& statut, const Journee& jour) {
  if (sur_direct) sur_direct(statut, jour);
}
void SortiesAssemblees::etape_envoi(bool minute, std::vector<Journee> jours) {
  if (sur_envoi) sur_envoi(minute, std::move(jours));
}
void SortiesAssemblees::relancer_envoi(double t) {
  if (sur_relance) sur_relance(t);
}
std::optional<NoteClanVue> SortiesAssemblees::note_clan(double t) {
  return sur_note_clan ? sur_note_clan(t) : std::nullopt;
}
void SortiesAssemblees::geste(const std::string& g) {
  if (sur_geste) sur_geste(g);
}
std::string SortiesAssemblees::traduire(const std::string& cle) { return sur_traduire ? sur_traduire(cle) : cle; }
bool SortiesAssemblees::francais() { return sur_francais && sur_francais(); }
void SortiesAssemblees::montrer_principale() {
  if (sur_principale) sur_principale();
}

std::unique_ptr<SortiesAssemblees> sorties_du_coeur(std::shared_ptr<const Coeur> coeur, Coquille& coquille) {
  auto s = std::make_unique<SortiesAssemblees>();
  s->sur_emettre = [&coquille](std::string_view nom, const Json& charge) { coquille.emettre(nom, charge); };
  s->sur_emettre_aux_visibles = [&coquille](std::string_view nom, const Json& charge) {
    coquille.emettre_aux_visibles(nom, charge);
  };
  s->sur_direct = [coeur](const StatutDirect& statut, const Journee& jour) {
    ecrire_direct_dans_le_coeur(*coeur, statut, jour);
  };
  s->sur_traduire = [](const std::string& cle) { return kavro::traduire(cle); };
  s->sur_francais = [] { return est_francais(); };
  return s;
}

}  // namespace kavro
