// The clan's race of the day: members by today's minutes (or by tokens), the
// lines shown and the user's sentence.
import { milliers, isole } from '../../../shared/formats.js';
import { dureeBas as duree } from '../../../shared/formats.js';
import { tr } from '../../../shared/traduction.js';

const MONTRES = 6;

const valeurDe = (m, parJetons) => (parJetons ? (typeof m.tokens === 'number' && m.tokens > 0 ? m.tokens : null) : Math.max(0, m.minutes ?? 0));

// membres: { code, nom, moi, minutes, tokens }. Members without a token count go last.
export function ordreDeCourse(membres, parJetons = false) {
  return membres
    .map((m, i) => ({ m, v: valeurDe(m, parJetons), i }))
    .sort((a, b) => {
      if (a.v === null || b.v === null) return (a.v === null) - (b.v === null) || a.i - b.i;
      return b.v - a.v || a.i - b.i;
    })
    .map(({ m, v }, i) => ({ ...m, valeur: v, rang: i + 1 }));
}

// The first six, plus the member just ahead of the user and the user when further down.
export function lignesDeCourse(ordre) {
  const i = ordre.findIndex((m) => m.moi);
  if (i < MONTRES) return ordre.slice(0, MONTRES);
  return [...ordre.slice(0, MONTRES), ...(i - 1 >= MONTRES ? [ordre[i - 1]] : []), ordre[i]];
}

export function phraseDeCourse(ordre, parJetons = false) {
  const i = ordre.findIndex((m) => m.moi);
  if (i < 0) return null;
  const moi = ordre[i];
  const mien = moi.valeur ?? 0;
  if (i > 0) {
    const devant = ordre[i - 1];
    const sien = devant.valeur ?? 0;
    if (parJetons) {
      const n = sien - mien + 1;
      return {
        texte: mien < sien ? tr('%@ more tokens to pass %@', milliers(n), isole(devant.nom)) : tr('Level with %@', isole(devant.nom)),
        tete: (mien < sien ? tr('%@ more tokens to pass %@', milliers(n), isole(devant.nom)) : tr('Level with %@', isole(devant.nom))).toUpperCase(),
        part: sien > 0 ? Math.min(1, mien / sien) : 1,
      };
    }
    return { texte: mien < sien ? tr('%@ more to pass %@', duree((sien - mien + 1) * 60), isole(devant.nom)) : tr('Level with %@', isole(devant.nom)) };
  }
  if (ordre.length < 2 || !(mien > 0)) return null;
  if (parJetons) return { texte: tr('You’re 1st in the clan'), tete: tr('You’re 1st in the clan').toUpperCase(), part: 1 };
  const second = ordre[1];
  const ecart = mien - (second.valeur ?? 0);
  return { texte: ecart > 0 ? tr('You’re 1st, %@ ahead of %@', duree(ecart * 60), isole(second.nom)) : tr('You’re 1st, level with %@', isole(second.nom)) };
}
