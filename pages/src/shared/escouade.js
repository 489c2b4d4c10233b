// Clan squads, as the bar, the lobby and the today screen show them: read from
// GET api/squad, current while live and before its end; the end overlay of the
// last one the user joined.
import { isole } from './formats.js';
import { dureeBas, hhmm, initiales, prenom } from './formats.js';
import { francais } from './langue.js';
import { trCle, tr } from './traduction.js';

const enMs = (t) => (typeof t === 'number' ? (t > 1e11 ? t : t * 1000) : NaN);

const nombre = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

// One squad record; null when its state is not "live" or "over" or a time is missing.
export function lireEscouade(reponse, cle = 'squad') {
  const s = reponse?.[cle];
  if (!s || typeof s !== 'object') return null;
  const debut = enMs(s.startsAt);
  const fin = enMs(s.endsAt);
  if (!['live', 'over'].includes(s.state) || !Number.isFinite(debut) || !Number.isFinite(fin)) return null;
  const membres = (Array.isArray(s.members) ? s.members : []).map((m) => ({
    code: m.code,
    nom: m.name ?? '',
    moi: m.isMe === true,
    entreA: Number.isFinite(enMs(m.joinedAt)) ? enMs(m.joinedAt) : debut,
    dedans: typeof m.inSquad === 'boolean' ? m.inSquad : !(m.leftAt || m.leftAtMinute),
    sortiMinute: typeof m.leftAtMinute === 'number' ? m.leftAtMinute : null,
    sortiA: Number.isFinite(enMs(m.leftAt)) ? enMs(m.leftAt) : null,
    tenu: m.held === true,
    compte: nombre(m.countedSeconds),
  }));
  return {
    id: s.id, par: s.by, parNom: s.byName ?? '', etat: s.state, debut, fin,
    minutes: typeof s.minutes === 'number' ? s.minutes : Math.max(1, Math.round((fin - debut) / 60000)),
    rejointe: s.joined === true, quittee: s.left === true, membres,
    peutRejoindre: s.canJoin === true, dedans: nombre(s.inCount), profondes: nombre(s.deepSessions), compte: nombre(s.countedSeconds),
    date: typeof s.date === 'string' ? s.date : null,
  };
}

// The reply of GET api/squad: the running squad, and the last one (a "squad" already over becomes the last).
export function escouadesDeLaReponse(reponse) {
  const s = lireEscouade(reponse, 'squad');
  const derniere = lireEscouade(reponse, 'last');
  if (s && s.etat === 'over') return { courante: null, derniere: s };
  return { courante: s, derniere };
}

export const escouadeCourante = (e, maintenant) => e !== null && e !== undefined && e.etat === 'live' && maintenant < e.fin;

export function escouadeVivante(e, maintenant) {
  return e !== null && e.etat === 'live' && maintenant < e.fin && e.rejointe && !e.quittee;
}

export function titreEscouade(e, maintenant) {
  const reste = Math.max(0, Math.ceil((e.fin - maintenant) / 60000));
  const qui = e.membres.find((m) => m.code === e.par)?.moi ? tr('Your squad') : tr('%@’s squad', isole(prenom(e.parNom)));
  return tr('%@ · %@ min left', qui, reste);
}

export function ligneDedans(e) {
  const dedans = e.membres.filter((m) => m.dedans);
  if (!dedans.length) return tr('Nobody in');
  const noms = [...dedans.filter((m) => !m.moi).map((m) => prenom(m.nom)), ...(dedans.some((m) => m.moi) ? [tr('you')] : [])];
  const liste = noms.length > 1 ? tr('%@ and %@', noms.slice(0, -1).join(', '), noms[noms.length - 1]) : noms[0];
  return tr('%@ in', liste);
}

export function etatMembreEscouade(m, maintenant) {
  if (m.dedans) return tr('in for %@ min', Math.max(0, Math.floor((maintenant - m.entreA) / 60000)));
  return m.sortiMinute !== null ? tr('out since minute %@', m.sortiMinute) : tr('out');
}

// The faces shown in the pill: up to three; with more, two and "+N".
export function visagesEscouade(e) {
  const autres = e.membres.filter((m) => !m.moi && m.dedans);
  if (autres.length <= 3) return autres.map((m) => initiales(m.nom));
  return [...autres.slice(0, 2).map((m) => initiales(m.nom)), `+${autres.length - 2}`];
}

// ---------- the end overlay ----------

export const CLE_VUES = 'kavro-181-escouade-vues';
const TROIS_HEURES_MS = 10800 * 1000;

// Shown for the last squad when it is over and the user joined it, and it is the one on
// screen or, not seen yet, ended less than 3 h ago.
export function finDue(e, { surEcran = null, vues = [], maintenant }) {
  if (!e || e.etat !== 'over' || !e.rejointe) return false;
  if (surEcran !== null && e.id === surEcran) return true;
  return !vues.includes(e.id) && maintenant - e.fin <= TROIS_HEURES_MS;
}

// The seen list keeps the last 50 ids.
export const ajouterVue = (vues, id) => [...(Array.isArray(vues) ? vues : []).filter((x) => x !== id), id].slice(-50);

const TAILLES = ['solo', 'by two', 'by three', 'by four', 'by five', 'by six', 'by seven', 'by eight', 'by nine', 'by ten'];
export const motDeTaille = (n) => (TAILLES[n - 1] ? tr(TAILLES[n - 1]) : tr('by %@', n));

// ", entré à la <n>e min" for a member who joined more than 60 s after the start.
export function entreeTardive(m, e) {
  const retard = m.entreA - e.debut;
  if (!(retard > 60000)) return '';
  return tr(', joined at minute %@', Math.floor(retard / 60000) + 1);
}

// French "9 h 05", English "09:05".
const heure = (ms, fr = francais) => {
  const d = new Date(ms);
  return fr ? hhmm(d, undefined, true) : `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
};

// The overlay's contents: the summary as text segments, the members by counted time, the times.
export function resumeDeFin(e) {
  const membres = e.membres.slice().sort((a, b) => b.compte - a.compte);
  const total = e.compte || membres.reduce((t, m) => t + m.compte, 0);
  const n = Math.max(1, membres.length);
  const resume = [{ texte: dureeBas(total), gras: true }, { texte: tr(' of work counted %@ in %@ min', motDeTaille(n), e.minutes) }];
  if (e.profondes >= 1) resume.push({ texte: ' · ' }, { texte: trCle('%lld deep sessions', e.profondes), gras: true }, { texte: tr(' (to the end)') });
  return {
    resume,
    membres: membres.map((m) => ({ ...m, nomAffiche: m.moi ? tr('You') : prenom(m.nom), temps: dureeBas(m.compte), ligne: tr('of work counted over %@ min', e.minutes) + entreeTardive(m, e) })),
    heures: `${heure(e.debut)} → ${heure(e.fin)}`,
  };
}

// The texts of a squad action that failed, by the reply's status.
export function erreurEscouade(action, statut) {
  if (statut === 409) return action === 'lancer' ? tr('A squad is already running in the clan.') : tr('You left this squad: it’s for good.');
  if (statut === 410) return tr('This squad is over.');
  return tr('Didn’t start. Try again in a moment.');
}
