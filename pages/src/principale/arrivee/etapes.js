// Which arrival steps are shown, and how the flow resolves.
import { tr } from '../../shared/traduction.js';

export const TOUTES = ['ob1', 'ob2', 'ob3', 'ob4', 'ob5', 'ob6', 'ob7'];
export const REFAIRE = ['ob1', 'ob2', 'ob4'];

// sansCompte: no account; revenant: time counted on an earlier day of the last 90 (with an account).
export function listeDesEtapes({ sansCompte = false, revenant = false, refaire = false } = {}) {
  if (refaire) return [...REFAIRE];
  if (revenant && !sansCompte) return ['ob1', 'ob2', 'ob3', 'ob4'];
  return sansCompte ? [...TOUTES, 'compte'] : [...TOUTES];
}

// ob3, ob4 and ob5 are drawn inside ob2 when ob2 is in the list.
export function etapesMontrees(liste) {
  if (!liste.includes('ob2')) return [...liste];
  return liste.filter((e) => !['ob3', 'ob4', 'ob5'].includes(e));
}

export const TITRES = {
  compte: [tr('Your account'), tr('first name, e-mail, password')],
  ob1: [tr('Your job'), tr('and your work apps')],
  ob2: [tr('Your goal'), tr('hours, income, time thieves')],
  ob3: [tr('Your goal'), tr('hours, income, time thieves')],
  ob4: [tr('Your income'), tr('what your hour is worth')],
  ob5: [tr('Your income'), tr('what your hour is worth')],
  ob6: [tr('Your PC'), tr('no access to give')],
  ob7: [tr('Your clan'), tr('who watches you work')],
};

// Returning user: time counted on some earlier day of the last 90 (api/player/me {days 90}).
export function estRevenant(reponse, aujourdhui) {
  const jours = Array.isArray(reponse?.days) ? reponse.days : [];
  return jours.some((j) => j && j.date !== aujourdhui && j.date < aujourdhui && ((j.seconds ?? 0) > 0 || (j.realSeconds ?? 0) > 0));
}
