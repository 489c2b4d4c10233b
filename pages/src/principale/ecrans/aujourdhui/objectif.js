// The dial of the today screen and the goal line under it.
import { dureeBas as duree, hhmm } from '../../../shared/formats.js';
import { objectifHeures } from '../../../shared/journee.js';
import { tr } from '../../../shared/traduction.js';

export { objectifHeures };

export const TRAITS = 60;

// Monday 1 … Sunday 7.
export const jourIso = (date) => ((new Date(date).getDay() + 6) % 7) + 1;

// Today is a work day when its weekday is in the list, or the list is empty.
export function estJourDeTravail(joursTravail, date = new Date()) {
  const liste = Array.isArray(joursTravail) ? joursTravail : [];
  return liste.length === 0 || liste.includes(jourIso(date));
}

export function traitsRemplis(minutes, objectifH, jourDeTravail = true) {
  if (!jourDeTravail) return 0;
  return Math.min(TRAITS, Math.round((TRAITS * Math.max(0, minutes)) / (objectifHeures(objectifH) * 60)));
}



// The finish time "vers <H>h<MM> à ce rythme", unless it falls on another day, before 06:00 or from 23:00.
export function finDeJournee(maintenant, resteSecondes) {
  const fin = new Date(new Date(maintenant).getTime() + resteSecondes * 1150);
  const memeJour = fin.toDateString() === new Date(maintenant).toDateString();
  if (!memeJour || fin.getHours() < 6 || fin.getHours() >= 23) return null;
  return fin;
}

// { grand, ligne } for `minutes` worked of `objectifH` hours; `etat` is run, meet, pause or off.
export function ligneObjectif({ minutes, objectifH, jourDeTravail = true, etat = 'off', aUnClan = false, maintenant = new Date() }) {
  const G = Math.round(objectifHeures(objectifH) * 3600);
  const D = Math.max(0, minutes) * 60;
  if (!jourDeTravail) {
    return D > 0
      ? { grand: tr('DAY OFF'), ligne: aUnClan ? tr('%@ done on top, they count for your clan.', duree(D)) : tr('%@ done on top, they count in your week.', duree(D)) }
      : { grand: tr('DAY OFF'), ligne: tr('No goal today. If you work, your hours count all the same.') };
  }
  if (D >= G) return { grand: tr('%@ DONE', duree(G)), ligne: aUnClan ? tr('Day won. Every extra hour counts for your clan.') : tr('Day won. Every extra hour counts in your week.') };
  const reste = Math.ceil((G - D) / 60) * 60;
  let ligne;
  const fin = etat === 'pause' || etat === 'off' || D < 600 ? null : finDeJournee(maintenant, reste);
  if (etat === 'pause') ligne = tr('for your %@. Paused, nothing counts.', duree(G));
  else if (fin) ligne = tr('for your %@, around %@ at this pace', duree(G), hhmm(fin));
  else ligne = tr('for your %@ today', duree(G));
  return { grand: tr('%@ TO GO', duree(reste)), ligne };
}
