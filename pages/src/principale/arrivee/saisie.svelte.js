// What the user typed and chose in the arrival, kept while it is open so that no
// failure, re-render or step change loses it.
export const saisie = $state({
  recherche: '', metierEcrit: false, eteintes: [], ajoutees: [],
  code: '', nomClan: '', ouvert: null,
  prenom: '', email: '', motDePasse: '', visible: true, photo: '', photoErreur: '',
  vue: 'etapes', erreur: '', envoi: false, foule: 0, codeVerif: '', info: '',
  connexionEmail: '', connexionMotDePasse: '', oubliCode: '', oubliMotDePasse: '',
  nomDuClanVerifie: '',
});

export function viderSaisie() {
  Object.assign(saisie, {
    recherche: '', metierEcrit: false, eteintes: [], ajoutees: [], code: '', nomClan: '', ouvert: null,
    prenom: '', email: '', motDePasse: '', visible: true, photo: '', photoErreur: '',
    vue: 'etapes', erreur: '', envoi: false, foule: 0, codeVerif: '', info: '',
    connexionEmail: '', connexionMotDePasse: '', oubliCode: '', oubliMotDePasse: '', nomDuClanVerifie: '',
  });
}
