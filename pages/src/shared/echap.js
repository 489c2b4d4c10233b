// Escape closes the topmost open layer only: a sheet over a drawer closes
// alone, the drawer waits for the next Escape. Each layer (a sheet, a modal, a
// drawer, a popover, a screen with a way back) registers while it is open; one
// listener per window asks the layers from the last registered down, and the
// first that takes the key ends it.
//
// `fermer(e)` returns false to leave the key to the layer under it (a screen
// that has nothing to go back to). With `retour`, the layer also takes the keys
// that go back, Backspace (outside a text field) and Alt+Left, while no other
// layer stands over it.

const piles = new WeakMap();

const CHAMPS = ['INPUT', 'TEXTAREA', 'SELECT'];

function dansUnChamp(e) {
  const cible = e.target;
  return !!cible && (CHAMPS.includes(cible.tagName) || cible.isContentEditable === true);
}

// The key of a keydown: "echap", "retour" or null.
export function toucheDeSortie(e) {
  if (e.key === 'Escape' && !e.ctrlKey && !e.altKey && !e.metaKey) return 'echap';
  if (e.key === 'Backspace' && !e.ctrlKey && !e.altKey && !e.metaKey && !dansUnChamp(e)) return 'retour';
  if (e.key === 'ArrowLeft' && e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey) return 'retour';
  return null;
}

function surTouche(pile, e) {
  if (e.defaultPrevented) return;
  const touche = toucheDeSortie(e);
  if (!touche) return;
  for (let i = pile.length - 1; i >= 0; i -= 1) {
    const couche = pile[i];
    if (touche === 'retour' && !couche.retour) return;
    if (couche.fermer(e) !== false) {
      e.preventDefault();
      return;
    }
  }
}

function pileDe(fenetre) {
  let pile = piles.get(fenetre);
  if (!pile) {
    pile = [];
    piles.set(fenetre, pile);
    fenetre.addEventListener('keydown', (e) => surTouche(pile, e));
  }
  return pile;
}

// Registers a layer; returns its removal (for onMount or an $effect).
export function fermerAEchap(fermer, { fenetre = globalThis.window, retour = false } = {}) {
  if (!fenetre?.addEventListener) return () => {};
  const pile = pileDe(fenetre);
  const couche = { fermer, retour };
  pile.push(couche);
  return () => {
    const i = pile.indexOf(couche);
    if (i >= 0) pile.splice(i, 1);
  };
}

// The layers open in a window (for tests).
export const couchesOuvertes = (fenetre = globalThis.window) => piles.get(fenetre)?.length ?? 0;
