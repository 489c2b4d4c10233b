// The entry flow ("entree:<step>"): the order of its steps, the way back, and the
// texts of the steps that compute them. Texts are English keys with their French.
import { trDeux } from '../../shared/api.js';

export const ETAPES = ['video', 'accueil', 'rejoindre', 'creer', 'clans-ouverts', 'compte', 'verifier', 'connexion', 'oubli', 'oubli-code',
  'regles', 'epingler', 'souris', 'objectif', 'pret', 'attente'];

// After the account: the rules, the tray, the practice, the goal, then the clan's own step.
export const APRES_LE_COMPTE = ['regles', 'epingler', 'souris', 'objectif'];

export function etapeSuivante(etape, { porte = null, passwordReset = false } = {}) {
  if (etape === 'compte') return passwordReset ? 'verifier' : 'regles';
  if (etape === 'verifier') return 'regles';
  const i = APRES_LE_COMPTE.indexOf(etape);
  if (i >= 0 && i < APRES_LE_COMPTE.length - 1) return APRES_LE_COMPTE[i + 1];
  if (etape === 'objectif') {
    if (porte?.porte === 'creer') return 'pret';
    if (porte?.porte === 'rejoindre') return 'attente';
    return null;
  }
  return null;
}

// "Back" (not on accueil, pret, verifier, attente).
export function etapePrecedente(etape, porte = null) {
  if (['accueil', 'pret', 'verifier', 'attente'].includes(etape)) return null;
  if (etape === 'compte') {
    return { rejoindre: 'rejoindre', creer: 'creer', ouvert: 'clans-ouverts' }[porte?.porte] ?? 'accueil';
  }
  if (etape === 'oubli') return 'connexion';
  if (etape === 'oubli-code') return 'oubli';
  return 'accueil';
}

// The first step: the intro video once (app mode), a pending clan link goes to "rejoindre".
export function premiereEtape(demandee, { enApplication, videoVue, lienEnAttente }) {
  if (enApplication && !videoVue && (demandee === 'accueil' || !demandee)) return 'video';
  if (lienEnAttente && (demandee === 'accueil' || !demandee)) return 'rejoindre';
  return ETAPES.includes(demandee) ? demandee : 'accueil';
}

// The practice dial of "souris": the counter's automatic-start progress, 0 to 20 s.
export function texteSouris({ progression, enSession, avaitBouge }) {
  if (enSession) return trDeux('It counts.', 'Ça compte.');
  if (progression > 0) return `${trDeux('Keep moving.', 'Continue.')} ${trDeux('%@ s more without stopping.', 'Encore %@ s sans t’arrêter.', 20 - Math.floor(progression))}`;
  if (avaitBouge) return trDeux('You stopped: the dial goes back down. Start again.', 'Tu t’es arrêté : le cadran redescend. Recommence.');
  return trDeux('Move the mouse to begin.', 'Bouge la souris pour commencer.');
}

export const OBJECTIFS = [
  { h: 2, en: 'keeps the flame', fr: 'garde la flamme' },
  { h: 3, en: 'half a day', fr: 'une demi-journée' },
  { h: 4, en: 'a full morning', fr: 'une matinée pleine' },
  { h: 6, en: 'a big day', fr: 'une grosse journée' },
  { h: 8, en: 'the highest', fr: 'le plus haut' },
];

// The join field: the text when it holds "/", else the text without blanks and dashes.
export const lienAResoudre = (t) => (String(t).includes('/') ? String(t).trim() : String(t).replace(/[\s-]/g, ''));

// Sign-in errors of the entry flow.
export function erreurConnexionEntree(r) {
  if (!r || r.statut === null || r.statut === undefined) return trDeux('Can’t reach Kavro. Check your connection, then try again.', 'Kavro est injoignable. Vérifie ta connexion, puis réessaie.');
  if (r.statut === 429) {
    const n = Math.max(1, Math.ceil((typeof r.attendre === 'number' ? r.attendre : 300) / 60));
    return trDeux('Too many tries. Try again in %@ min.', 'Trop d’essais. Réessaie dans %@ min.', n);
  }
  if ([400, 401, 403].includes(r.statut)) return trDeux('Wrong email or password.', 'Mauvais e-mail ou mot de passe.');
  return r.erreur ?? '';
}
