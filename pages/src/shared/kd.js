// The day's K/D: worked time against time lost (sites and red screens).
import { dureeBas } from './formats.js';
import { francais } from './langue.js';
import { tr } from './traduction.js';

export const FLAWLESS = 'flawless';

export function retiresRouges(ecrans, ouvertsSeulement = false) {
  if (!Array.isArray(ecrans)) return 0;
  let total = 0;
  for (const e of ecrans) {
    if (!e || typeof e !== 'object') continue;
    if (ouvertsSeulement && e.end !== undefined && e.end !== null) continue;
    if (typeof e.removed === 'number' && e.removed > 0) total += e.removed;
  }
  return total;
}

export function ratioKD(travail, perdu) {
  if (!(travail >= 3600)) return null;
  if (!(perdu > 0)) return FLAWLESS;
  return Math.round((travail / perdu) * 10) / 10;
}

export function texteRatio(ratio) {
  if (ratio === FLAWLESS) return 'FLAWLESS';
  if (ratio > 999) return '999+';
  if (ratio >= 100) return String(Math.floor(ratio));
  return francais ? ratio.toFixed(1).replace('.', ',') : ratio.toFixed(1);
}

export function ligneKD(travail, perdu, ouvertRetire, courant, dejaCompte) {
  const net = Math.max(0, perdu - Math.max(0, ouvertRetire || 0));
  const c = Math.max(0, courant || 0);
  const avant = dejaCompte ? ratioKD(travail, Math.max(0, net - c)) : ratioKD(travail, net);
  const apres = dejaCompte ? ratioKD(travail, net) : ratioKD(travail, net + c);
  if (avant === null || apres === null) return null;
  return tr('TODAY’S K/D %@ → %@', texteRatio(avant), texteRatio(apres));
}

export function phraseKD(travail, perdu) {
  const fin = ' ' + tr('It changes nothing in your hours.');
  if (!(perdu > 0)) return tr('Your K/D today: %@ of work, not a minute lost.', dureeBas(travail)) + fin;
  return tr('Your K/D today: %@ of work for %@ lost (sites and red screens).', dureeBas(travail), dureeBas(perdu)) + fin;
}

export const LIGNE_DELAI_ROUGE = tr('After a red screen, Kavro waits 5 min for 30 min. 3 quick returns in a row, and it’s 5 min all the time.');
export const LIGNE_DELAI_RELEVE = tr('You always come back fast, so Kavro waits 5 min instead of 3. If you leave for good, it goes back to 3 min.');
