// The clan squad as the bar shows it: read from GET api/squad, current while
// live and before its end, shown when the user joined and did not leave.
import { initiales, prenom } from '../shared/formats.js';

const enMs = (t) => (typeof t === 'number' ? (t > 1e11 ? t : t * 1000) : NaN);

export function lireEscouade(reponse) {
  const s = reponse?.squad;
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
  }));
  return {
    id: s.id, par: s.by, parNom: s.byName ?? '', etat: s.state, debut, fin,
    minutes: typeof s.minutes === 'number' ? s.minutes : Math.max(1, Math.round((fin - debut) / 60000)),
    rejointe: s.joined === true, quittee: s.left === true, membres,
  };
}

export function escouadeVivante(e, maintenant) {
  return e !== null && e.etat === 'live' && maintenant < e.fin && e.rejointe && !e.quittee;
}

export function titreEscouade(e, maintenant) {
  const reste = Math.max(0, Math.ceil((e.fin - maintenant) / 60000));
  const qui = e.membres.find((m) => m.code === e.par)?.moi ? 'Ton escouade' : `Escouade de ${prenom(e.parNom)}`;
  return `${qui} · encore ${reste} min`;
}

export function ligneDedans(e) {
  const dedans = e.membres.filter((m) => m.dedans);
  if (!dedans.length) return 'Personne dedans';
  const noms = [...dedans.filter((m) => !m.moi).map((m) => prenom(m.nom)), ...(dedans.some((m) => m.moi) ? ['toi'] : [])];
  const liste = noms.length > 1 ? noms.slice(0, -1).join(', ') + ' et ' + noms[noms.length - 1] : noms[0];
  return `${liste} dedans`;
}

export function etatMembreEscouade(m, maintenant) {
  if (m.dedans) return `dedans depuis ${Math.max(0, Math.floor((maintenant - m.entreA) / 60000))} min`;
  return m.sortiMinute !== null ? `dehors depuis la ${m.sortiMinute} min` : 'dehors';
}

// The faces shown in the pill: up to three; with more, two and "+N".
export function visagesEscouade(e) {
  const autres = e.membres.filter((m) => !m.moi && m.dedans);
  if (autres.length <= 3) return autres.map((m) => initiales(m.nom));
  return [...autres.slice(0, 2).map((m) => initiales(m.nom)), `+${autres.length - 2}`];
}
