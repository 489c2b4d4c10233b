// The counter's state as the today screen shows it: the state, the main button,
// the state line, the K/D mark and the first day.
import { ratioKD, texteRatio, phraseKD } from '../../../shared/kd.js';
import { dureeBas as duree } from '../../../shared/formats.js';
import { trDe, tr } from '../../../shared/traduction.js';
import { estCetteApplication } from '../../../shared/cette-application.js';

// "off" when the counter is off or nothing runs, "pause" with a pause open,
// "meet" in a call or a meeting, else "run".
export function etatDuStatut(s) {
  if (!s || typeof s !== 'object') return 'off';
  const pause = s.enPause === true || s.etat === 'pause';
  if (s.etat === 'off' || (!s.sessionEnCours && !pause)) return 'off';
  if (pause) return 'pause';
  if (s.enAppel || s.enReunion || s.etat === 'meeting' || s.statut === 'MEETING') return 'meet';
  return 'run';
}

// The current site, else the app, else nothing; Kavro's own window is no app of the day.
export const appEnDirect = (s) => s?.site || (s?.app && !estCetteApplication(s.app) ? s.app : '');

// The seconds the state line and the user's own clan row show: those of this PC's session while
// it runs, of its pause while paused; null in a call (the status gives no call start) or off.
export function secondesDeLEtat(etat, statut) {
  if (etat === 'run') return Math.max(0, Number(statut?.secondesSession) || 0);
  if (etat === 'pause' && typeof statut?.pauseDepuis === 'number') return Math.max(0, statut.pauseDepuis);
  return null;
}

export function boutonPrincipal(etat) {
  if (etat === 'off') return { texte: tr('Start a session'), genre: 'start' };
  if (etat === 'pause') return { texte: tr('Resume the session'), genre: 'resume' };
  return { texte: tr('Pause it'), genre: 'pause' };
}

// { texte, ton } with ton live, meet or faint. `depuisSecondes`: the seconds of this PC's running
// session (the clan board's liveSince lags behind and may belong to another PC).
export function ligneEtat({ etat, depuisSecondes = null, app = '', appsDuJob = [], premierJour = false }) {
  if (premierJour && etat === 'off') return { texte: tr('Not started yet'), ton: 'faint' };
  if (etat === 'run') {
    const depuis = typeof depuisSecondes === 'number' && depuisSecondes >= 0 ? ` · ${duree(depuisSecondes).toUpperCase()}` : '';
    return { texte: tr('IN GAME%@ on %@', depuis, app || appsDuJob[0] || tr('your app')), ton: 'live' };
  }
  if (etat === 'meet') return { texte: tr('ON A CALL'), ton: 'meet' };
  if (etat === 'pause') return { texte: trDe('TodayView', 'PAUSED'), ton: 'faint' };
  return { texte: trDe('TodayView', 'NO SESSION'), ton: 'faint' };
}

// The K/D mark from 3600 worked seconds: { texte, or (gold), titre } or null.
export function marqueKD(travail, perdu) {
  const r = ratioKD(travail, perdu);
  if (r === null) return null;
  return { texte: texteRatio(r), or: typeof r !== 'number', titre: phraseKD(travail, perdu) };
}

// The first day: nothing worked, off, level at most 1, no earlier day with time.
// `chiffresLus`: whether any of the account's figures were read (or kept); without them and
// without a level, nothing tells a first day from a day offline before any read.
export function estPremierJour({ minutes, etat, niveau, joursPasses, chiffresLus = true }) {
  if (minutes > 0 || etat !== 'off') return false;
  if (typeof niveau === 'number' && niveau > 1) return false;
  if (typeof niveau !== 'number' && !chiffresLus) return false;
  return !(joursPasses ?? []).some((s) => s > 0);
}
