// The streak card: the week's marks, the series sentence and the weekly challenge.
import { cleDuJour, dateDeCle } from '../../../shared/jours.js';
import { heureRonde, hhmm, nomDuJour, ordinal } from '../../../shared/formats.js';
import { dureeBas as duree } from '../../../shared/formats.js';
import { objectifHeures } from './objectif.js';
import { francais, trCle, trDe, tr } from '../../../shared/traduction.js';
import { semaineGagnee, tient } from '../../logique/progression/regle-semaine.js';

// Weekday names as the language writes them (French "mardi", English "Tuesday"); a sentence starts with a capital.
const JOURS = (d) => nomDuJour(d);
const phraseAvecMajuscule = (t) => (t ? t.charAt(0).toUpperCase() + t.slice(1) : t);
// "1re", "2e"… (une semaine).
const ordinale = (n) => ordinal(n, undefined, true);

// 90 % of the daily goal, rounded up to the minute, in seconds.
export const seuilSerie = (objectifH) => Math.ceil((objectifHeures(objectifH) * 3600 * 0.9) / 60) * 60;

export const texteSerie = (semaines) => (semaines > 0 ? trCle('%lld weeks in a row', semaines) : tr('No streak yet'));

export const phraseSeuil = (objectifH) => tr('It holds if you do at least %@ per work day.', duree(seuilSerie(objectifH)));

// marques: the seven marks; i: today's index (0 Monday); travail: the seven work-day flags.
export function phraseSerie({ marques, serie = 0, cible = 5, aujourdhuiIndex, travail }) {
  const gagnes = marques.filter(tient).length;
  if (gagnes === 0 && serie === 0) return tr('Your week counts from your first work day.');
  const reste = cible - gagnes;
  if (semaineGagnee(gagnes, cible)) return tr('Week won: %@ in a row.', ordinale(Math.max(1, serie)));
  let devant = 0;
  for (let i = aujourdhuiIndex; i < 7; i++) if (travail[i] && !(i === aujourdhuiIndex && marques[i])) devant++;
  if (reste > devant) return tr('The streak starts again next week.');
  return trCle('%lld more won days by Sunday for the %@.', reste, ordinale(serie + 1));
}

const heureDe = (t) => hhmm(new Date(t * 1000));
const heurePile = (h) => heureRonde(h);

// The weekly challenge from this week's day models (Monday first, up to today).
export function defiDeLaSemaine(modeles, { aujourdhui, maintenant }) {
  const tries = modeles.filter((m) => m && m.key <= aujourdhui).sort((a, b) => a.key.localeCompare(b.key));
  const k = tries.findIndex((m) => m.lost.length > 0);
  if (k < 0) {
    return {
      titre: tr('No fall this week'),
      texte: tr('The challenge: 2 days without a red screen at the hour you drop off most. It comes with your first fall.'),
      progres: null,
    };
  }
  const plusLongue = tries[k].lost.reduce((a, b) => (b.end - b.start > a.end - a.start ? b : a));
  const h = new Date(plusLongue.start * 1000).getHours();
  const jours = [];
  let gagnes = 0;
  const dernierJour = dateDeCle(tries[k].key);
  for (let d = new Date(dernierJour); ; ) {
    d.setDate(d.getDate() + 1);
    const cle = cleDuJour(d);
    if (cle > aujourdhui) break;
    const m = tries.find((x) => x.key === cle);
    const debut = (m?.day0 ?? new Date(d).setHours(0, 0, 0, 0) / 1000) + h * 3600;
    const rouge = (m?.reds ?? []).find((t) => t >= debut && t < debut + 3600);
    const nom = cle === aujourdhui ? trDe('TodayView', 'today') : JOURS(d);
    if (rouge !== undefined) jours.push(tr('%@ missed at %@', nom, heureDe(rouge)));
    else if (cle === aujourdhui && maintenant < debut + 3600) jours.push(tr('today under way'));
    else {
      gagnes++;
      jours.push(tr('%@ done', nom));
    }
  }
  let fin;
  if (gagnes >= 2) fin = tr('Challenge done.');
  else {
    const demain = dateDeCle(aujourdhui);
    demain.setDate(demain.getDate() + 1);
    const restants = [];
    for (const d = new Date(demain); (d.getDay() + 6) % 7 !== 0; d.setDate(d.getDate() + 1)) restants.push(JOURS(d));
    fin = restants.length > 1 ? tr('%@ to %@ left.', restants[0], restants[restants.length - 1]) : restants.length === 1 ? tr('%@ left.', restants[0]) : '';
  }
  const phrase = [jours.length ? `${jours.join(', ')}.` : '', fin].filter(Boolean).map(phraseAvecMajuscule).join(' ');
  return {
    titre: tr('2 days without a red screen between %@ and %@', heurePile(h), heurePile(h + 1)),
    texte: phrase,
    progres: tr('%@ of 2', Math.min(2, gagnes)),
  };
}
