// The page's first drawn screen: the start-up reads wait for it, so their work never
// holds up what the user sees first. Drawn means the shown screen (or the flow) is in
// the document with its fonts, two frames later.

import { avecDelai } from '../shared/delai.js';

// The shown screen's content, the arrival, or the entry flow's body.
const CONTENU = '[data-test^=ecran-] > *, [data-test=cadre] .corps > :not(.ecran):not(.bandeau), [data-test=cadre-simple] .corps > *';

export const contenuPresent = (doc) => !!doc.querySelector(CONTENU);

let direPremierDessin;
const premierDessin = new Promise((r) => { direPremierDessin = r; });

// Resolves once the page first drew, at most `max` ms from now; at once without a
// document or while it is hidden (nothing is drawn for anyone then).
export function attendrePremierDessin({ doc = globalThis.document, max = 1500, minuterie = globalThis } = {}) {
  if (!doc || doc.visibilityState === 'hidden') return Promise.resolve();
  return avecDelai(premierDessin, max, { minuterie });
}

// Says once, when the document is visible and its content is in (or after `attente`
// ms without it), that the page has drawn. Returns the cancel.
export function signalerLeDessin({
  doc = globalThis.document, image = (f) => globalThis.requestAnimationFrame(f),
  maintenant = () => Date.now(), attente = 4000, dessinee = direPremierDessin,
} = {}) {
  if (!doc) return () => {};
  let fini = false;
  const debut = maintenant();
  const dire = () => {
    if (fini) return;
    fini = true;
    dessinee();
  };
  const regarder = () => {
    if (fini || doc.visibilityState === 'hidden') return;
    if (!contenuPresent(doc) && maintenant() - debut < attente) {
      image(regarder);
      return;
    }
    Promise.resolve(doc.fonts?.ready).catch(() => {}).then(() => image(() => image(dire)));
  };
  regarder();
  return () => { fini = true; };
}
