// The bar panel's activity view and member rows, as pure functions.
import { tr, trDe, francais } from '../shared/api.js';
import { hms, minsec, prenom } from '../shared/formats.js';
import { etatCourt } from '../shared/journee.js';
import { dur } from './pilule.js';

export function vueActivite(session, fr = francais) {
  const { phase } = session;
  const sansPause = Math.min(1, (session.minutesSansPause ?? 0) / 90);
  const titre = 'Session ' + hms(session.secondes);
  const rougeLong = (session.minutesSansPause ?? 0) >= 90 && !['appel', 'pause', 'off'].includes(phase);
  if (phase === 'session') {
    const detail = (session.tache ?? '').trim() || trDe('LeaderboardLayout', 'in %@', session.app ?? '');
    return { point: 'vert', titre, detail, piste: sansPause, phrase: null, rouge: rougeLong };
  }
  if (phase === 'perdu') {
    return { point: 'orange', titre, detail: (session.site ?? '') + ' · ' + minsec(session.depuis), detailRouge: true, piste: sansPause, phrase: null, rouge: rougeLong };
  }
  if (phase === 'pause') {
    return {
      point: 'gris', titre, detail: tr('paused · ') + minsec(session.depuis),
      piste: session.depuis >= 600 ? 0 : sansPause,
      phrase: tr('No red screen during a pause · Off by itself at 30 min'), rouge: false,
    };
  }
  if (phase === 'appel') {
    const appel = session.secondes;
    const resteJour = session.appelJourReste ?? 0;
    const minutesRestantes = Math.ceil(resteJour / 60);
    return {
      point: 'vert', titre, detail: trDe('IslandModel', 'on a call · %@ min', Math.floor(appel / 60)),
      piste: appel / Math.max(1, Math.min(5400, appel + resteJour)),
      phrase: minutesRestantes > 5 ? tr('Counts without mouse or keys · %@ min left', minutesRestantes) : tr('On a call · %@ min left, then normal tracking', minutesRestantes),
      rouge: false,
    };
  }
  return null;
}

// Up to three other members working now, those working longest first.
export function membresAuTravail(clan) {
  if (!clan) return [];
  return clan.membres
    .filter((m) => !m.moi && m.presence === 'travail')
    .sort((a, b) => (b.minutes ?? 0) - (a.minutes ?? 0))
    .slice(0, 3)
    .map((m) => ({ id: m.id, prenom: prenom(m.nom), etat: etatCourt(m), depuis: tr('for %@', dur(Math.max(60, (m.minutes ?? 0) * 60))) }));
}

export const capitaliser = (t) => (t ? t.charAt(0).toUpperCase() + t.slice(1) : t);

export const STYLES = [
  { id: 'flow', nom: 'Flow' }, { id: 'techno', nom: 'Techno' }, { id: 'rap', nom: 'Rap' }, { id: 'smooth', nom: 'Smooth' },
];
