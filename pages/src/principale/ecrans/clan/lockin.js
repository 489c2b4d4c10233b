// Group sessions ("lock-ins"): the state of the clan's lock-in, the launch
// form's texts, and the texts of a launch's outcome.
import { hhmm } from '../../../shared/formats.js';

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
export const DEPARTS = [{ minutes: 0, texte: 'Maintenant' }, { minutes: 10, texte: 'Dans 10 min' }, { minutes: 30, texte: 'Dans 30 min' }];

// The launch form's lines for `heures` (1 or 2) starting in `depart` minutes.
export function formulaireLockin({ heures = 2, depart = 10, bonusRestants = 2, maintenantMs = Date.now() }) {
  const debut = new Date(maintenantMs + depart * 60000);
  const fin = new Date(debut.getTime() + heures * 3600000);
  const avecBonus = bonusRestants > 0;
  return {
    bonus: avecBonus ? `+${heures * 6} min de bonus chacun` : 'déjà pris 2 fois aujourd\'hui',
    pause: heures === 2 ? `10 min à ${hhmm(new Date(debut.getTime() + 3600000))}` : null,
    rejoindre: `jusqu'à ${hhmm(new Date(debut.getTime() + 600000))}`,
    resume: avecBonus
      ? `Session de ${hhmm(debut)} à ${hhmm(fin)}. Le clan voit qui est dedans et qui décroche.`
      : 'Cette session se lance normalement, sans bonus.',
  };
}

export const TEXTE_SANS_REPONSE = 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.';

export function erreurDeLancement(erreur) {
  if (!erreur || erreur.statut === null || erreur.statut === undefined) return TEXTE_SANS_REPONSE;
  if (erreur.statut === 409) return 'Une session de groupe est déjà prévue.';
  return erreur.erreur || TEXTE_SANS_REPONSE;
}

export const toastDeLancement = (depart) => (depart > 0
  ? `Session de groupe dans ${depart} min. Tout le clan est prévenu.`
  : 'Session de groupe lancée. Tout le clan est prévenu.');
