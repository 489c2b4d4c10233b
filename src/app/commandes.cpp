/*
 * Describes, as constant data, the commands a page can call, and finds one by name. A row ties a
 * name to its thread, its argument keys and kinds, and the shared records it takes, by viewing
 * small arrays that several rows can share. Rows hold no code: handlers are registered separately
 * under a name, as enregistrer_commandes_integrees does, so both spellings have to agree.
 */
#include "app/commandes.h"

#include <algorithm>

namespace kavro {
namespace {

using enum Genre;

constexpr Partage coeur{"coeur", "Coeur"};
constexpr Partage compteur{"compteur", "Compteur"};
constexpr Partage avis{"avis", "MoteurAvis"};
constexpr Partage alarme{"alarme", "EtatAlarme"};
// `zones` and `attente_ia` have the same parameter name, `etat`; only the type tells these two
// records apart.
constexpr Partage zones{"etat", "Zones"};
constexpr Partage attente_ia{"etat", "EtatAttenteIa"};

// An empty list needs its type and size written out, having no element to deduce them from. These
// arrays have static storage, which the spans in `table` depend on: a span neither copies what it
// views nor keeps it alive.
constexpr std::array<Argument, 0> aucun{};
constexpr std::array a_api{Argument{"methode", texte}, Argument{"chemin", texte},
                           Argument{"corps", valeur_optionnelle}, Argument{"public", booleen_optionnel}};
// The kind `valeur` accepts null but wants the key: {"reponse": null} fits, {} does not.
constexpr std::array a_reponse{Argument{"reponse", valeur}};
constexpr std::array a_etat_valeur{Argument{"etat", valeur}};
constexpr std::array a_musique_commande{Argument{"commande", texte}, Argument{"valeur", valeur_optionnelle}};
constexpr std::array a_page{Argument{"page", texte}};
constexpr std::array a_zones{Argument{"zones", rectangles}, Argument{"ouvert", booleen_optionnel}};
constexpr std::array a_taille{Argument{"largeur", nombre}, Argument{"hauteur", nombre}};
constexpr std::array a_nom_valeur{Argument{"nom", texte}, Argument{"valeur", valeur}};
constexpr std::array a_actif{Argument{"actif", booleen}};
// Same key `etat` as in `a_etat_valeur`, but a string here and any JSON value there, so the two
// lists are not interchangeable.
constexpr std::array a_choisir_etat{Argument{"etat", texte}, Argument{"demain", booleen_optionnel}};
constexpr std::array a_en_pause{Argument{"enPause", booleen}};
constexpr std::array a_tache{Argument{"tache", texte}};
constexpr std::array a_date{Argument{"date", texte}};
constexpr std::array a_mois{Argument{"mois", texte}};
// Shared by commands as different as `musique_piste`, `noter_geste` and `creer_clan`: a key added
// here becomes an argument of all of them.
constexpr std::array a_nom{Argument{"nom", texte}};
constexpr std::array a_image{Argument{"nom", texte}, Argument{"png", texte}};
constexpr std::array a_adresse{Argument{"adresse", texte}};
// `conditions` has to be sent, as true or false, whereas `porte` and `visible` may be left out or
// null.
constexpr std::array a_inscription{Argument{"nom", texte},        Argument{"email", texte},
                                   Argument{"motDePasse", texte}, Argument{"porte", porte_optionnelle},
                                   Argument{"conditions", booleen}, Argument{"visible", booleen_optionnel}};
constexpr std::array a_connexion{Argument{"email", texte}, Argument{"motDePasse", texte}};
constexpr std::array a_mot_de_passe{Argument{"actuel", texte}, Argument{"nouveau", texte}};
constexpr std::array a_lien{Argument{"lien", texte}};
constexpr std::array a_code{Argument{"code", texte}};

constexpr std::array<Partage, 0> p_aucun{};
constexpr std::array p_coeur{coeur};
constexpr std::array p_compteur{compteur};
constexpr std::array p_compteur_coeur{compteur, coeur};
constexpr std::array p_compteur_coeur_avis{compteur, coeur, avis};
constexpr std::array p_alarme_coeur{alarme, coeur};
constexpr std::array p_zones{zones};
constexpr std::array p_attente_ia{attente_ia};

// Short names for the thread column. A P command occupies the main thread while it runs, so work
// that waits on the network goes under R and longer local work under T, where it does not queue
// behind the network.
constexpr auto P = Execution::principal;
constexpr auto T = Execution::tache;
constexpr auto R = Execution::reseau;

// Columns: name, thread, arguments, records, then a flag that is false when left out.
// `zones_barre` sets it, so its page arguments are taken before its record. `icone_app` and
// `icone_site` take the same argument but differ in thread: T for the first, R for the second.
// Names have to stay unique, since the lookup stops at the first match and a second row of the
// same name would never be reached.
constexpr DescriptionCommande table[] = {
    {"api", R, a_api, p_coeur},
    {"session_recue", R, a_reponse, p_coeur},
    {"musique_styles", R, aucun, p_coeur},
    {"musique_etat", P, a_etat_valeur, p_aucun},
    {"musique_commande", P, a_musique_commande, p_aucun},
    {"quitter", P, aucun, p_aucun},
    {"ouvrir_kavro", P, aucun, p_aucun},
    {"ouvrir_page", P, a_page, p_aucun},
    {"zones_barre", P, a_zones, p_zones, true},
    {"taille_barre", P, a_taille, p_aucun},
    {"preferences", P, aucun, p_coeur},
    {"changer_preference", P, a_nom_valeur, p_coeur},
    {"etat_maj", P, aucun, p_aucun},
    {"micro_allume", P, aucun, p_aucun},
    {"eteindre_attente_ia", P, aucun, p_attente_ia},
    {"attente_ia", P, aucun, p_attente_ia},
    {"demarrage_avec_windows", P, aucun, p_aucun},
    {"changer_demarrage_avec_windows", P, a_actif, p_aucun},
    {"etat_compteur", P, aucun, p_compteur},
    {"demarrer_session", P, aucun, p_compteur},
    {"arreter_session", P, aucun, p_compteur_coeur_avis},
    {"choisir_etat", P, a_choisir_etat, p_compteur_coeur_avis},
    {"notifications_permises", P, aucun, p_aucun},
    {"finir_off", P, aucun, p_compteur_coeur},
    {"pause_session", P, a_en_pause, p_compteur},
    {"demarrer_appel", P, aucun, p_compteur},
    {"finir_appel", P, aucun, p_compteur},
    {"oublier_la_fin", P, aucun, p_compteur},
    {"changer_tache", P, a_tache, p_compteur_coeur},
    {"reglages_compteur", P, aucun, p_coeur},
    {"changer_reglage_compteur", P, a_nom_valeur, p_compteur_coeur},
    {"journee_du_jour", P, aucun, p_compteur},
    {"journee_en_direct", P, aucun, p_compteur},
    {"pauses_du_jour", T, a_date, p_compteur_coeur},
    {"jours_recents", T, a_date, p_compteur_coeur},
    {"agents_a_vie", T, aucun, p_compteur_coeur},
    {"agents_du_mois", T, a_mois, p_compteur_coeur},
    {"musique_piste", R, a_nom, p_coeur},
    {"enregistrer_image", P, a_image, p_aucun},
    {"noter_geste", P, a_nom, p_aucun},
    {"ouvrir_adresse", P, a_adresse, p_aucun},
    {"plein_ecran", P, a_actif, p_aucun},
    {"echelle_du_texte", P, aucun, p_aucun},
    {"menu_taille", P, a_taille, p_aucun},
    {"fermer_menu", P, aucun, p_aucun},
    {"essayer_ecran_rouge", T, aucun, p_alarme_coeur},
    {"icone_app", T, a_nom, p_aucun},
    {"icone_site", R, a_nom, p_aucun},
    {"etat_compte", R, aucun, p_coeur},
    {"inscription", R, a_inscription, p_coeur},
    {"connexion", R, a_connexion, p_coeur},
    {"deconnexion", R, aucun, p_coeur},
    {"reessayer_envoi", R, aucun, p_coeur},
    {"se_reconnecter", R, aucun, p_coeur},
    {"envoyer_bientot", P, aucun, p_coeur},
    {"changer_nom", R, a_nom, p_coeur},
    {"changer_mot_de_passe", R, a_mot_de_passe, p_coeur},
    {"changer_serveur", R, a_adresse, p_coeur},
    {"ouvrir_lien", R, a_lien, p_coeur},
    {"rejoindre_clan", R, a_code, p_coeur},
    {"creer_clan", R, a_nom, p_coeur},
    {"oublier_code_garde", P, aucun, p_coeur},
    {"lien_en_cours", P, aucun, p_coeur},
    {"invitation_en_attente", R, aucun, p_coeur},
    {"relire_clans", R, aucun, p_coeur},
    {"clan_y_aller", P, aucun, p_aucun},
    {"tokens_du_pc", P, aucun, p_aucun},
    {"tokens_quarts", P, a_date, p_aucun},
    {"maj_vue", P, aucun, p_coeur},
    {"verifier_maj", R, aucun, p_coeur},
    {"installer_maj", R, aucun, p_coeur},
};

}  // namespace

// The view covers static data, so it stays valid for the whole run.
std::span<const DescriptionCommande> table_des_commandes() { return table; }

// Scans from the top and compares names exactly, case included. The result points into the static
// table: nothing to release, but null for an unknown name, so test it before use.
const DescriptionCommande* trouver_commande(std::string_view nom) {
  auto it = std::ranges::find(table, nom, &DescriptionCommande::nom);
  return it == std::end(table) ? nullptr : &*it;
}

}  // namespace kavro
