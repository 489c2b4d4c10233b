// The entry flow ("entree:<step>"): the order of its steps, the way back, and the
// texts of the steps that compute them. Texts are English keys with their French.
import { tr } from '../../shared/traduction.js';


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
  if (enSession) return tr('It counts.');
  if (progression > 0) return `${tr('Keep moving.')} ${tr('%@ s more without stopping.', 20 - Math.floor(progression))}`;
  if (avaitBouge) return tr('You stopped: the dial goes back down. Start again.');
  return tr('Move the mouse to begin.');
}

export const OBJECTIFS = [
  { h: 2, texte: 'keeps the flame' },
  { h: 3, texte: 'half a day' },
  { h: 4, texte: 'a full morning' },
  { h: 6, texte: 'a big day' },
  { h: 8, texte: 'the highest' },
];

// The join field: the text when it holds "/", else the text without blanks and dashes.
export const lienAResoudre = (t) => (String(t).includes('/') ? String(t).trim() : String(t).replace(/[\s-]/g, ''));

// Sign-in errors of the entry flow.
export function erreurConnexionEntree(r) {
  if (!r || r.statut === null || r.statut === undefined) return tr('Can’t reach Kavro. Check your connection, then try again.');
  if (r.statut === 429) {
    const n = Math.max(1, Math.ceil((typeof r.attendre === 'number' ? r.attendre : 300) / 60));
    return tr('Too many tries. Try again in %@ min.', n);
  }
  if ([400, 401, 403].includes(r.statut)) return tr('Wrong email or password.');
  return r.erreur ?? '';
}
