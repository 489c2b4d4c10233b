// The arrival that start-up waits for: open it, and resolve it once the account step ends.
import { page } from '../magasin.svelte.js';

let enAttente = null;

import { viderSaisie } from './saisie.svelte.js';

export function ouvrirArrivee(etapes, { etape = etapes[0], porte = null } = {}) {
  viderSaisie();
  page.etapesArrivee = etapes;
  page.etapeArrivee = etape;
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
