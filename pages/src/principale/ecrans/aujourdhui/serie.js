// The streak card: the week's marks, the series sentence and the weekly challenge.
import { cleDuJour, dateDeCle } from '../../../shared/jours.js';
import { hhmm } from '../../../shared/formats.js';
import { dureeBas as duree } from '../../../shared/formats.js';
import { objectifHeures } from './objectif.js';
import { semaineGagnee, tient } from '../progression/regle-semaine.js';

const JOURS = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];
const pluriel = (n, mot) => `${mot}${n > 1 ? 's' : ''}`;
// "1re", "2e"… (une semaine).
const ordinale = (n) => (n === 1 ? '1re' : `${n}e`);

// 90 % of the daily goal, rounded up to the minute, in seconds.
export const seuilSerie = (objectifH) => Math.ceil((objectifHeures(objectifH) * 3600 * 0.9) / 60) * 60;

export const texteSerie = (semaines) => (semaines > 0 ? `${semaines} ${pluriel(semaines, 'semaine')} d'affilée` : 'Pas encore de série');

export const phraseSeuil = (objectifH) => `Elle tient si tu fais au moins ${duree(seuilSerie(objectifH))} par jour de travail.`;

// marques: the seven marks; i: today's index (0 Monday); travail: the seven work-day flags.
export function phraseSerie({ marques, serie = 0, cible = 5, aujourdhuiIndex, travail }) {
  const gagnes = marques.filter(tient).length;
  if (gagnes === 0 && serie === 0) return 'Ta semaine compte dès ta première journée de travail.';
  const reste = cible - gagnes;
  if (semaineGagnee(gagnes, cible)) return `Semaine gagnée : ${ordinale(Math.max(1, serie))} d'affilée.`;
  let devant = 0;
  for (let i = aujourdhuiIndex; i < 7; i++) if (travail[i] && !(i === aujourdhuiIndex && marques[i])) devant++;
  if (reste > devant) return 'La série repart la semaine prochaine.';
  return `Encore ${reste} ${pluriel(reste, 'journée')} ${pluriel(reste, 'gagnée')} d'ici dimanche pour la ${ordinale(serie + 1)}.`;
}

const heureDe = (t) => hhmm(new Date(t * 1000));

// The weekly challenge from this week's day models (Monday first, up to today).
export function defiDeLaSemaine(modeles, { aujourdhui, maintenant }) {
  const tries = modeles.filter((m) => m && m.key <= aujourdhui).sort((a, b) => a.key.localeCompare(b.key));
  const k = tries.findIndex((m) => m.lost.length > 0);
  if (k < 0) {
    return {
      titre: 'Aucune chute cette semaine',
      texte: 'Le défi : 2 jours sans écran rouge à l\'heure où tu décroches le plus. Il arrive à ta première chute.',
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
    const nom = cle === aujourdhui ? 'aujourd\'hui' : JOURS[d.getDay()];
    if (rouge !== undefined) jours.push(`${nom} raté à ${heureDe(rouge)}`);
    else if (cle === aujourdhui && maintenant < debut + 3600) jours.push('aujourd\'hui en cours');
    else {
      gagnes++;
      jours.push(`${nom} réussi`);
    }
  }
  let fin;
  if (gagnes >= 2) fin = 'Défi réussi.';
  else {
    const demain = dateDeCle(aujourdhui);
    demain.setDate(demain.getDate() + 1);
    const restants = [];
    for (const d = new Date(demain); (d.getDay() + 6) % 7 !== 0; d.setDate(d.getDate() + 1)) restants.push(JOURS[d.getDay()]);
    fin = restants.length > 1 ? `Reste ${restants[0]} à ${restants[restants.length - 1]}.` : restants.length === 1 ? `Reste ${restants[0]}.` : '';
  }
  const phrase = [jours.length ? `${jours.join(', ')}.` : '', fin].filter(Boolean).join(' ');
  return {
    titre: `2 jours sans écran rouge entre ${h} h et ${h + 1} h`,
    texte: phrase,
    progres: `${Math.min(2, gagnes)} sur 2`,
  };
}
