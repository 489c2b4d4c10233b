// The main window shows only once its page has drawn: the shell keeps it mapped but
// unseen after each show until `dessinee` (or a time limit). The page says so when the
// screen (or the flow) it shows is in the document with its fonts, two frames later.
import { fenetreCourante } from '../shared/pont.js';

// The shown screen's content, the arrival, or the entry flow's body.
const CONTENU = '[data-test^=ecran-] > *, [data-test=cadre] .corps > :not(.ecran):not(.bandeau), [data-test=cadre-simple] .corps > *';

export const contenuPresent = (doc) => !!doc.querySelector(CONTENU);

let direPremierDessin;
const premierDessin = new Promise((r) => { direPremierDessin = r; });

// Resolves once the page first said it has drawn, at most `max` ms from now; at once
// without a document or while it is hidden (nothing is drawn for anyone then).
export function attendrePremierDessin({ doc = globalThis.document, max = 1500, minuterie = globalThis } = {}) {
  if (!doc || doc.visibilityState === 'hidden') return Promise.resolve();
  return Promise.race([premierDessin, new Promise((r) => minuterie.setTimeout(r, max))]);
}

// Signals once, when the document is visible and its content is in (or after `attente`
// ms without it: the window must show all the same). Returns the cancel.
export function signalerLeDessin({
  doc = globalThis.document, fenetre = fenetreCourante(), image = (f) => globalThis.requestAnimationFrame(f),
  maintenant = () => Date.now(), attente = 4000,
} = {}) {
  if (!doc || typeof fenetre?.dessinee !== 'function') return () => {};
  let fini = false;
  const debut = maintenant();
  const dire = () => {
    if (fini) return;
    fini = true;
    globalThis.performance?.mark?.('kavro-dessinee');
    fenetre.dessinee();
    direPremierDessin();
  };
  const regarder = () => {
    if (fini || doc.visibilityState === 'hidden') return;
    if (!contenuPresent(doc) && maintenant() - debut < attente) {
      image(regarder);
      return;
    }
    globalThis.performance?.mark?.('kavro-contenu');
    Promise.resolve(doc.fonts?.ready).catch(() => {}).then(() => {
      globalThis.performance?.mark?.('kavro-polices');
      image(() => image(dire));
    });
  };
  regarder();
  return () => { fini = true; };
}

// At each show of the window (and now), the signal once more.
export function signalerChaqueDessin(doc = globalThis.document, options = {}) {
  if (!doc) return () => {};
  let annuler = signalerLeDessin({ doc, ...options });
  const visible = () => {
    if (doc.visibilityState === 'hidden') return;
    annuler();
    annuler = signalerLeDessin({ doc, ...options });
  };
  doc.addEventListener('visibilitychange', visible);
  return () => {
    annuler();
    doc.removeEventListener('visibilitychange', visible);
  };
}
