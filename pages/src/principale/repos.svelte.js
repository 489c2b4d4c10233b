// The main window hidden for a while: the page draws nothing (its screens, overlays
// and trophy-room frames go, and with them their DOM, images and layers) and lets
// go of the caches it can fill again; the store, the timers, the music and the keys
// of the bar stay. Shown again, the frame is drawn anew from the store.
import { page } from './magasin.svelte.js';

export const REPOS = $state({ actif: false });

export const DELAI_REPOS_MS = 15000;

const videurs = new Set();

// `vider` runs each time the page goes to rest; returns the function that removes it.
export function quandLaPageSeRepose(vider) {
  videurs.add(vider);
  return () => videurs.delete(vider);
}

// A flow the user types into (the arrival, the entry flow) keeps its screen.
export const peutSeReposer = (p = page) => !p.arrivee && !p.entree;

export function reposer(p = page) {
  if (REPOS.actif || !peutSeReposer(p)) return false;
  REPOS.actif = true;
  for (const vider of videurs) {
    try { vider(); } catch { /* a cache that cannot be emptied stays */ }
  }
  return true;
}

export function reveiller() {
  REPOS.actif = false;
}

// Follows the document's visibility: at rest `delai` ms after it is hidden, awake as
// soon as it shows. Returns the stop.
export function suivreLeRepos(doc = globalThis.document, { delai = DELAI_REPOS_MS, minuterie = globalThis } = {}) {
  if (!doc) return () => {};
  let attente = null;
  // A flow on screen defers the rest: tried again a while later.
  const essayer = () => {
    attente = REPOS.actif || reposer() ? null : minuterie.setTimeout(essayer, delai);
  };
  const changer = () => {
    minuterie.clearTimeout(attente);
    attente = null;
    if (doc.visibilityState === 'hidden') attente = minuterie.setTimeout(essayer, delai);
    else reveiller();
  };
  doc.addEventListener('visibilitychange', changer);
  changer();
  return () => {
    minuterie.clearTimeout(attente);
    doc.removeEventListener('visibilitychange', changer);
  };
}
