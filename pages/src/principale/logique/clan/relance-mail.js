// Nudges by e-mail: the message sent, the characters left, the state after a
// send, and the texts of the server's refusals.
import { isole } from '../../../shared/formats.js';
import { regleDuParrainage, TEXTE_ORBE } from '../../partage/parrainage.js';
import { tr, languePage } from '../../../shared/traduction.js';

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
  return { clan, member: membre, lang: languePage, ...(message ? { message } : {}) };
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
    case 'mail_nudge_limit': return tr('You’ve already sent your %@ e-mail nudges today. They come back tomorrow.', parJour);
    case 'mail_nudge_full': return tr('%@ already got %@ e-mail nudges today. Try again tomorrow.', isole(nom), parJour);
    case 'mail_nudge_off': return tr('%@ turned e-mail nudges off. The nudge in the app still works.', isole(nom));
    case 'mail_nudge_house': return tr('No e-mail nudges in a House clan: its players didn’t choose each other.');
    case 'mail_nudge_long': return tr('Your note is too long: %@ characters at most.', etat?.max ?? MAX_SIGNES);
    case 'mail_off': return tr('Kavro isn’t sending e-mails for now. Try again later.');
    case 'mail_failed': return tr('The e-mail didn’t go out. Try again in a while.');
    default: break;
  }
  const statut = erreur?.statut ?? null;
  if (statut === null) return tr('Not sent: Kavro isn’t answering. Try again in a while.');
  if (statut === 404) return tr('%@ is no longer in this clan.', isole(nom));
  if (statut === 429) return tr('Too many e-mail nudges for today. Try again tomorrow.');
  return tr('Not sent. Try again in a while.');
}

export const REGLAGES_MAIL = [
  { cle: 'nudges', titre: tr('E-mail nudges from your clan'), texte: tr('A member of your clan can write to you when you drop off: their hours of the day and a note from them. 3 a day at most.') },
  { cle: 'news', titre: tr('E-mails from Kavro'), texte: tr('Your first 30 days, and a reminder after 3 days without Kavro. Your account’s codes always go out.') },
];
