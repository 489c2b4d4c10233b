// The day's K/D: worked time against time lost (sites and red screens).
import { dureeBas } from './formats.js';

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
  return ratio.toFixed(1).replace('.', ',');
}

export function ligneKD(travail, perdu, ouvertRetire, courant, dejaCompte) {
  const net = Math.max(0, perdu - Math.max(0, ouvertRetire || 0));
  const c = Math.max(0, courant || 0);
  const avant = dejaCompte ? ratioKD(travail, Math.max(0, net - c)) : ratioKD(travail, net);
  const apres = dejaCompte ? ratioKD(travail, net) : ratioKD(travail, net + c);
  if (avant === null || apres === null) return null;
  return 'K/D DU JOUR ' + texteRatio(avant) + ' → ' + texteRatio(apres);
}

export function phraseKD(travail, perdu) {
  const fin = '. Il ne change rien à tes heures.';
  if (!(perdu > 0)) return 'Ton K/D du jour : ' + dureeBas(travail) + ' de taf, aucune minute perdue' + fin;
  return 'Ton K/D du jour : ' + dureeBas(travail) + ' de taf pour ' + dureeBas(perdu) + ' perdues (sites et écrans rouges)' + fin;
}

export const LIGNE_DELAI_ROUGE =
  'Après un écran rouge, Kavro attend 5 min pendant 30 min. 3 retours rapides d\'affilée, et c\'est 5 min tout le temps.';
export const LIGNE_DELAI_RELEVE =
  'Tu reviens toujours vite, alors Kavro attend 5 min au lieu de 3. Si tu pars pour de bon, il revient à 3 min.';
