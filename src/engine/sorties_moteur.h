#pragma once
// The loop's outputs assembled from plain functions, with the parts that only need
// the shared state and the shell already filled by sorties_du_coeur.
#include <functional>
#include <memory>

#include "engine/boucle.h"
#include "platform/coquille.h"
#include "state/coeur.h"

namespace kavro {

// Each hook may stay empty: that output is then skipped.
class SortiesAssemblees : public SortiesMoteur {
 public:
  std::function<void(std::string_view, const Json&)> sur_emettre;
  std::function<void(std::string_view, const Json&)> sur_emettre_aux_visibles;  // else sur_emettre
  std::function<std::optional<Json>(const EtatCompteur&)> sur_tic_ecran_rouge;
  std::function<void(bool, bool, const std::string&)> sur_plateau;
  std::function<void(const StatutDirect&, const Journee&)> sur_direct;
  std::function<void(bool, std::vector<Journee>)> sur_envoi;
  std::function<void(double)> sur_relance;
  std::function<std::optional<NoteClanVue>(double)> sur_note_clan;
  std::function<void(const std::string&)> sur_geste;
  std::function<std::string(const std::string&)> sur_traduire;
  std::function<bool()> sur_francais;
  std::function<void()> sur_principale;

  void emettre(std::string_view nom, const Json& charge) override;
  void emettre_aux_visibles(std::string_view nom, const Json& charge) override;
  std::optional<Json> tic_ecran_rouge(const EtatCompteur& etat) override;
  void plateau(bool compte, bool icone, const std::string& infobulle) override;
  void ecrire_direct(const StatutDirect& statut, const Journee& jour) override;
  void etape_envoi(bool minute, std::vector<Journee> jours) override;
  void relancer_envoi(double maintenant) override;
  std::optional<NoteClanVue> note_clan(double maintenant) override;
  void geste(const std::string& geste) override;
  std::string traduire(const std::string& cle) override;
  bool francais() override;
  void montrer_principale() override;
};

// Events through the shell, the live status and day into Coeur, the interface
// language and its translations. The tray, red screen, sends, retry, notes,
// gestures and main window are left for their owners to fill.
std::unique_ptr<SortiesAssemblees> sorties_du_coeur(std::shared_ptr<const Coeur> coeur, Coquille& coquille);

}  // namespace kavro
