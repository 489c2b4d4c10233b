// Nudges by e-mail: the message sent, the characters left, the state after a
// send, and the texts of the server's refusals.
import { regleDuParrainage, TEXTE_ORBE } from '../../partage/parrainage.js';

export const MAX_SIGNES = 280;

// Line endings made "\n", trimmed, cut to at most `max` UTF-16 code units
// without splitting a character.
export function messageDeRelance(texte, max = MAX_SIGNES) {
  const t = String(texte ?? '').replace(/\r\n?/g, '\n').trim();
  let sortie = '';
  for (const c of t) {
    if (sortie.length + c.length > max) break;
    sortie += c;
  }
  return sortie;
}

export const signesRestants = (texte, max = MAX_SIGNES) => Math.max(0, max - String(texte ?? '').length);

export function corpsDeRelance({ clan, membre, texte, max = MAX_SIGNES }) {
  const message = messageDeRelance(texte, max);
  return { clan, member: membre, lang: 'fr', ...(message ? { message } : {}) };
}

// The state of the clan's e-mail nudges from GET api/clan/mail-nudge.
export function etatRelancesMail(v) {
  if (!v || typeof v !== 'object') return null;
  const n = (x, d) => (typeof x === 'number' && Number.isFinite(x) ? x : d);
  const parJour = n(v.perDay, 3);
  const envoyes = {};
  const liste = Array.isArray(v.mailedToday) ? v.mailedToday : Array.isArray(v.mailed) ? v.mailed : [];
  for (const m of liste) {
    const code = typeof m === 'string' ? m : m?.code;
    if (code) envoyes[code] = typeof m === 'object' ? n(m.at, 0) : 0;
  }
  return {
    disponible: v.available !== false,
    parJour,
    reste: Math.min(parJour, n(v.left, parJour)),
    max: n(v.maxChars ?? v.max, MAX_SIGNES),
    maison: v.house === true,
    envoyes,
  };
}

// After a send: the reply's `left` (else one less), never above the per-day count;
// the member marked as mailed at the reply's `at` (else now).
export function apresRelanceMail(etat, reponse, membre, maintenantS = Math.floor(Date.now() / 1000)) {
  const reste = typeof reponse?.left === 'number' ? reponse.left : etat.reste - 1;
  return {
    ...etat,
    reste: Math.max(0, Math.min(etat.parJour, reste)),
    envoyes: { ...etat.envoyes, [membre]: typeof reponse?.at === 'number' ? reponse.at : maintenantS },
  };
}

// The refusal's text: by its code first, else by its status.
export function erreurRelanceMail(erreur, { nom, etat, parrainage = null, necessaires = 0 }) {
  const code = erreur?.raison ?? erreur?.code ?? null;
  const parJour = etat?.parJour ?? 3;
  switch (code) {
    case 'clan_needs_invites': return regleDuParrainage(parrainage, necessaires, true);
    case 'orb_locked': return TEXTE_ORBE;
    case 'mail_nudge_limit': return `Tu as déjà envoyé tes ${parJour} relances par e-mail aujourd'hui. Elles reviennent demain.`;
    case 'mail_nudge_full': return `${nom} a déjà reçu ${parJour} relances par e-mail aujourd'hui. Réessaie demain.`;
    case 'mail_nudge_off': return `${nom} a coupé les relances par e-mail. La relance dans l'app marche toujours.`;
    case 'mail_nudge_house': return 'Pas de relance par e-mail dans un clan Maison : ses joueurs ne se sont pas choisis.';
    case 'mail_nudge_long': return `Ton mot est trop long : ${etat?.max ?? MAX_SIGNES} signes au plus.`;
    case 'mail_off': return 'Kavro n\'envoie pas d\'e-mail pour l\'instant. Réessaie plus tard.';
    case 'mail_failed': return 'L\'e-mail n\'est pas parti. Réessaie dans un moment.';
    default: break;
  }
  const statut = erreur?.statut ?? null;
  if (statut === null) return 'Pas envoyé : Kavro ne répond pas. Réessaie dans un moment.';
  if (statut === 404) return `${nom} n'est plus dans ce clan.`;
  if (statut === 429) return 'Trop de relances par e-mail pour aujourd\'hui. Réessaie demain.';
  return 'Pas envoyé. Réessaie dans un moment.';
}

export const REGLAGES_MAIL = [
  { cle: 'nudges', titre: 'Relances de ton clan par e-mail', texte: 'Un membre de ton clan peut t\'écrire quand tu décroches : ses heures du jour et un mot de lui. 3 par jour au plus.' },
  { cle: 'news', titre: 'E-mails de Kavro', texte: 'Tes 30 premiers jours, et un rappel après 3 jours sans Kavro. Les codes de ton compte partent toujours.' },
];
