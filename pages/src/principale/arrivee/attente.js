// The arrival that start-up waits for: open it, and resolve it once the account step ends.
import { page } from '../magasin.svelte.js';

let enAttente = null;

import { viderSaisie } from './saisie.svelte.js';

// The arrival already drawn with these steps (before the core answered, on a first run)
// keeps what the user typed and the step or view they are on.
export function ouvrirArrivee(etapes, { etape = etapes[0], porte = null } = {}) {
  const dejaOuverte = page.arrivee === true && Array.isArray(page.etapesArrivee)
    && page.etapesArrivee.length === etapes.length && page.etapesArrivee.every((e, i) => e === etapes[i]);
  if (!dejaOuverte) {
    viderSaisie();
    page.etapeArrivee = etape;
  }
  page.etapesArrivee = etapes;
  page.porteArrivee = porte;
  page.arrivee = true;
  return new Promise((resoudre) => {
    enAttente = resoudre;
  });
}

// genre: "compte" (an account was created), "connexion" (signed in), or null (closed).
export function resoudreArrivee(genre = null) {
  const r = enAttente;
  enAttente = null;
  r?.(genre);
}

export function fermerArrivee() {
  page.arrivee = false;
  page.etapesArrivee = [];
  page.etapeArrivee = '';
  resoudreArrivee(null);
}
