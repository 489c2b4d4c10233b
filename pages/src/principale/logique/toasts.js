// Toasts and other templated sentences are text segments, never HTML: the only
// markup is the <b>…</b> of our own fixed template; every value is plain text, a name isolated.
import { isole } from '../../shared/formats.js';

// "Lien copié : <b>{lien}</b>" + { lien } → [{ texte: 'Lien copié : ' }, { texte: lien, gras: true }]
export function segments(gabarit, valeurs = {}) {
  const sortie = [];
  const morceaux = String(gabarit).split(/(<b>|<\/b>)/);
  let gras = false;
  for (const m of morceaux) {
    if (m === '<b>') { gras = true; continue; }
    if (m === '</b>') { gras = false; continue; }
    if (!m) continue;
    const texte = m.replace(/\{(\w+)\}/g, (_, nom) => (valeurs[nom] === undefined || valeurs[nom] === null ? '' : isole(valeurs[nom])));
    if (texte) sortie.push(gras ? { texte, gras: true } : { texte });
  }
  return sortie;
}

// "Encore **10 h 00** aujourd'hui" → [{ texte: 'Encore ' }, { texte: '10 h 00', gras: true }, …]:
// the double asterisks of our own sentences mark bold parts; whatever else the text holds stays text.
export function segmentsGras(texte) {
  return String(texte ?? '').split('**').map((t, i) => (i % 2 ? { texte: t, gras: true } : { texte: t })).filter((s) => s.texte);
}

export const texteDesSegments = (s) => (Array.isArray(s) ? s.map((x) => x.texte).join('') : '');

export const DUREE_TOAST_MS = 2600;

// Shows a toast in `cible` (the store) and clears it 2600 ms later unless another came meanwhile.
export function creerToasts(cible, minuterie = { setTimeout: (f, ms) => setTimeout(f, ms) }) {
  return function montrer(gabarit, valeurs) {
    const s = Array.isArray(gabarit) ? gabarit : segments(gabarit, valeurs);
    cible.toast = s;
    const n = (cible.toastN ?? 0) + 1;
    cible.toastN = n;
    minuterie.setTimeout(() => {
      if (cible.toastN === n) cible.toast = [];
    }, DUREE_TOAST_MS);
    return n;
  };
}
