// The screens of the trophy room: for each, its component, the size it is laid
// out at (then zoomed to fit the frame), whether it has its data, and the texts
// shown while it waits for them and when they did not come.
import EcranSalle from './ecrans/EcranSalle.svelte';
import EcranSaison from './ecrans/EcranSaison.svelte';
import EcranMedaille from './ecrans/EcranMedaille.svelte';
import EcranFiche from './ecrans/EcranFiche.svelte';
import EcranDeblocage from './ecrans/EcranDeblocage.svelte';
import EcranForge from './ecrans/EcranForge.svelte';
import EcranVitrine from './ecrans/EcranVitrine.svelte';
import EcranPage from './ecrans/EcranPage.svelte';
import EcranJoueur from './ecrans/EcranJoueur.svelte';

const avecSalle = (e) => !!e.room;
const toujours = () => true;
const TROPHEES = { attente: 'Chargement de tes trophées…', echec: 'Tes trophées n\'ont pas chargé.' };

export const ECRANS = {
  salle: { composant: EcranSalle, reference: { largeur: 1200, hauteur: 696 }, pret: avecSalle, ...TROPHEES },
  saison: { composant: EcranSaison, reference: { largeur: 760 }, pret: avecSalle, ...TROPHEES },
  medaille: { composant: EcranMedaille, reference: { pleinCadre: true }, pret: avecSalle, ...TROPHEES },
  fiche: { composant: EcranFiche, reference: { largeur: 1440, hauteur: 846 }, pret: avecSalle, ...TROPHEES },
  // The celebration says "drawn" itself, once its trophy is on screen.
  deblocage: { composant: EcranDeblocage, reference: { largeur: 1440, hauteur: 900 }, pret: avecSalle, signaleSeul: true, ...TROPHEES },
  forge: {
    composant: EcranForge, reference: { largeur: 1440, hauteur: 846 }, pret: (e) => !!e.crest,
    attente: 'Chargement du blason…', echec: 'Le blason n\'a pas chargé.',
  },
  vitrine: { composant: EcranVitrine, reference: { largeur: 1440, hauteur: 846 }, pret: toujours, attente: '', echec: '' },
  page: { composant: EcranPage, reference: { largeur: 1440, hauteur: 846 }, pret: toujours, attente: '', echec: '' },
  joueur: { composant: EcranJoueur, reference: { largeur: 1440, hauteur: 846 }, pret: avecSalle, ...TROPHEES },
};

// A screen name missing from the table shows the trophies screen.
export function entreeEcran(nom) {
  return Object.hasOwn(ECRANS, nom) ? ECRANS[nom] : ECRANS.salle;
}
