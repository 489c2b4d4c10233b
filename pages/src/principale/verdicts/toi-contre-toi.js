// "Toi contre toi": the day's counted time, less what was noted by hand, against
// the user's own average of the last 28 days, else against yesterday.
import { jourAvant, dateDeCle } from '../../shared/jours.js';
import { dureeBas, dureeProche } from '../../shared/formats.js';
import { nombreOu, liste, heuresEtMinutes } from '../logique/progression/textes.js';
import { tr } from '../../shared/traduction.js';

const JOUR_PLEIN = 1800;
const MOYENNE_APRES = ' ' + tr('Your average comes after 5 days of at least 30 min.');

const secondesDe = (d) => Math.max(0, nombreOu(d?.realSeconds, nombreOu(d?.seconds, 0)));

// The average of the last 28 days (the day judged left out) counting only days of at least
// 1800 s, once at least 5 such days exist; else null.
export function moyenne28(jours, date) {
  const debut = jourAvant(28, dateDeCle(date));
  const pleins = liste(jours).filter((d) => typeof d.date === 'string' && d.date >= debut && d.date < date && secondesDe(d) >= JOUR_PLEIN);
  if (pleins.length < 5) return null;
  return pleins.reduce((t, d) => t + secondesDe(d), 0) / pleins.length;
}

// The best day of the record: the largest, the earlier date on a tie.
export function meilleurJour(jours) {
  let m = null;
  for (const d of liste(jours)) {
    if (typeof d.date !== 'string') continue;
    const sec = secondesDe(d);
    if (sec > 0 && (!m || sec > m.secondes || (sec === m.secondes && d.date < m.date))) m = { date: d.date, secondes: sec };
  }
  return m;
}

// The day's figure that is set against the average: the counted time less what was noted by
// hand, in whole minutes. The verdict's records line compares the same figure.
export const secondesComparees = (secondes, mainSec = 0) => Math.floor(Math.max(0, nombreOu(secondes, 0) - nombreOu(mainSec, 0)) / 60) * 60;

const signe = (d) => `${d > 0 ? '+' : '−'}${dureeProche(Math.abs(d))}`;

// verdict: { date, secondes, mainSec, moyenne (aboveAverage.averageSeconds) }; jours: the solo record's days.
// → { grand, ligne }
export function toiContreToi({ date, secondes, mainSec = 0, moyenne = null }, jours) {
  const aujourdhui = secondesComparees(secondes, mainSec);
  const avant = liste(jours).filter((d) => typeof d.date === 'string' && d.date < date);
  const hierCle = jourAvant(1, dateDeCle(date));
  const hier = secondesDe(avant.find((d) => d.date === hierCle));
  const meilleur = meilleurJour(avant);
  const hierMeilleur = meilleur && meilleur.date === hierCle && aujourdhui < meilleur.secondes;
  const texteHier = hier < 60 ? tr('Yesterday: nothing counted.') : hierMeilleur ? tr('Yesterday: %@, your best day.', heuresEtMinutes(hier)) : tr('Yesterday: %@.', heuresEtMinutes(hier));
  let texteMeilleur = '';
  if (meilleur && aujourdhui >= meilleur.secondes) texteMeilleur = ' ' + tr('Your best day is today.');
  else if (meilleur && !hierMeilleur) texteMeilleur = ' ' + tr('Your best day: %@.', heuresEtMinutes(meilleur.secondes));

  if (!avant.some((d) => secondesDe(d) >= JOUR_PLEIN) && !(nombreOu(moyenne, 0) > 0)) {
    return { grand: heuresEtMinutes(aujourdhui), ligne: tr('This figure becomes your starting point. Tomorrow, you play against it.') };
  }
  // The hand-noted time left out is said where the figure is compared, since the verdict's
  // records ("Mieux que ta moyenne") count it and show another gap beside this one.
  const main = nombreOu(mainSec, 0) >= 60 ? dureeBas(mainSec) : null;
  const moy = nombreOu(moyenne, 0) > 0 ? moyenne : moyenne28(avant, date);
  if (moy !== null) {
    const d = aujourdhui - moy;
    const suite = `${texteHier}${texteMeilleur}`;
    const moyenneTexte = heuresEtMinutes(moy);
    if (Math.abs(d) < 60) {
      const debut = main ? tr('of the last 28 days (%@), without the time noted by hand (%@).', moyenneTexte, main) : tr('of the last 28 days (%@).', moyenneTexte);
      return { grand: tr('RIGHT ON YOUR AVERAGE'), ligne: `${debut} ${suite}` };
    }
    let debut;
    if (d > 0) debut = main ? tr('above your average of the last 28 days (%@), without the time noted by hand (%@).', moyenneTexte, main) : tr('above your average of the last 28 days (%@).', moyenneTexte);
    else debut = main ? tr('below your average of the last 28 days (%@), without the time noted by hand (%@).', moyenneTexte, main) : tr('below your average of the last 28 days (%@).', moyenneTexte);
    return { grand: signe(d), ligne: `${debut} ${suite}` };
  }
  if (hier < 60) {
    const debut = main ? tr('counted today, without the time noted by hand (%@).', main) : tr('counted today.');
    return { grand: heuresEtMinutes(aujourdhui), ligne: `${debut} ${texteHier}${texteMeilleur}${MOYENNE_APRES}` };
  }
  const d = aujourdhui - hier;
  if (Math.abs(d) < 60) return { grand: tr('SAME AS YESTERDAY'), ligne: `${texteHier}${texteMeilleur}${MOYENNE_APRES}` };
  const hierTexte = heuresEtMinutes(hier);
  let debut;
  if (d > 0) debut = main ? tr('more than yesterday (%@), without the time noted by hand (%@).', hierTexte, main) : tr('more than yesterday (%@).', hierTexte);
  else debut = main ? tr('less than yesterday (%@), without the time noted by hand (%@).', hierTexte, main) : tr('less than yesterday (%@).', hierTexte);
  return { grand: signe(d), ligne: `${debut}${texteMeilleur}${MOYENNE_APRES}` };
}
