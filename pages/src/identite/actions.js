// What the trophy screens do to the page state and tell the host: opening a
// trophy marked "Neuf", selecting one, opening its detail, pinning.
import { aller, envoyer, etat, notifier } from './page.svelte.js';
import { avecEpingles, basculerEpingle, choisirEpingle, frais, parId } from './trophees.js';

const ouverts = new Set();

// A trophy put away without its celebration loses its "Neuf" mark once opened:
// here, in the host's copy and on the server (said once).
export function ouvrirNeuf(id) {
  const t = parId(etat.room, id);
  if (!t || !frais(t)) return;
  etat.room = { ...etat.room, trophies: etat.room.trophies.map((x) => (x.id === id ? { ...x, fresh: false } : x)) };
  if (ouverts.has(id)) return;
  ouverts.add(id);
  envoyer({ type: 'seen', ids: [], opened: [id] });
}

export function selectionner(id) {
  ouvrirNeuf(id);
  etat.sel222 = id;
}

export function ouvrirFiche(id) {
  ouvrirNeuf(id);
  aller('fiche', { fiche: id });
}

function ecrireEpingles(pinned) {
  etat.room = avecEpingles(etat.room, pinned);
  envoyer({ type: 'pin', pinned });
}

// From the side panel or the detail: a fourth trophy is refused.
export function epinglerUn(id) {
  const r = basculerEpingle(etat.room, id);
  if (r.refus) notifier(r.refus);
  else ecrireEpingles(r.pinned);
}

// From the player card's pin mode: a fourth takes the place of the first.
export function epinglerDepuisCarte(id) {
  ecrireEpingles(choisirEpingle(etat.room, id));
}

export function _oublierOuverts() {
  ouverts.clear();
}
