// Group sessions ("lock-ins"): the state of the clan's lock-in, the launch
// form's texts, and the texts of a launch's outcome.
import { hhmm } from '../../../shared/formats.js';
import { trDe, tr } from '../../../shared/traduction.js';

// Seconds or milliseconds (a value above 10^11 is milliseconds) → milliseconds.
const enMs = (t) => (typeof t === 'number' && Number.isFinite(t) ? (t > 1e11 ? t : t * 1000) : null);

// "" none, "lancer" one can be launched, "rejoindre" one can be joined, "encours" the user is in one or it runs.
export function etatLockin({ membres, lockin, maintenantMs = Date.now() }) {
  if (membres < 2) return '';
  if (!lockin || typeof lockin !== 'object') return 'lancer';
  const fin = enMs(lockin.endsAt);
  if (lockin.state === 'over' || lockin.state === 'cancelled' || (fin !== null && maintenantMs > fin)) return 'lancer';
  if (lockin.joined === true) return 'encours';
  const debut = enMs(lockin.startsAt);
  const jusqua = enMs(lockin.joinUntil) ?? (debut !== null ? debut + 600000 : null);
  if (lockin.canJoin === true && jusqua !== null && maintenantMs <= jusqua) return 'rejoindre';
  return 'encours';
}

export const DUREES = [1, 2];
export const DEPARTS = [{ minutes: 0, texte: tr('Now') }, { minutes: 10, texte: tr('In %@ min', 10) }, { minutes: 30, texte: tr('In %@ min', 30) }];

// The launch form's lines for `heures` (1 or 2) starting in `depart` minutes.
export function formulaireLockin({ heures = 2, depart = 10, bonusRestants = 2, maintenantMs = Date.now() }) {
  const debut = new Date(maintenantMs + depart * 60000);
  const fin = new Date(debut.getTime() + heures * 3600000);
  const avecBonus = bonusRestants > 0;
  return {
    bonus: avecBonus ? tr('+%@ min of bonus each', heures * 6) : tr('already taken twice today'),
    pause: heures === 2 ? tr('10 min at %@', hhmm(new Date(debut.getTime() + 3600000))) : null,
    rejoindre: trDe('ClanView', 'until %@', hhmm(new Date(debut.getTime() + 600000))),
    resume: avecBonus
      ? tr('Session from %@ to %@. The clan sees who is in and who drops off.', hhmm(debut), hhmm(fin))
      : tr('This session starts as usual, without a bonus.'),
  };
}

export const TEXTE_SANS_REPONSE = tr('Kavro isn’t answering. Check your connection, then try again.');

export function erreurDeLancement(erreur) {
  if (!erreur || erreur.statut === null || erreur.statut === undefined) return TEXTE_SANS_REPONSE;
  if (erreur.statut === 409) return tr('A group session is already planned.');
  return erreur.erreur || TEXTE_SANS_REPONSE;
}

export const toastDeLancement = (depart) => (depart > 0
  ? tr('Group session in %@ min. The whole clan is told.', depart)
  : tr('Group session started. The whole clan is told.'));
