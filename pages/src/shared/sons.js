// The pages' sound player: one sound at a time per page, at the user's volume.
import { appeler, enApplication, lirePreferences, suivrePreferences } from './api.js';
import { audioLocal } from './audio-local.js';

export const FACTEURS = {
  'agent-waiting': null, // its own gain rule: min(1, volume / 50)
  'break-taken': 0.8,
  'evening-verdict': 0.9,
  'forced-end': 1,
  'half-rate': 0.7,
  'level-up': 1,
  'red-screen': 1,
  'red-screen-soft': 1,
  'season-start': 1,
  'session-end': 1,
  'session-start': 1,
  'special-sound': 1,
  'streak-kept': 0.8,
};

export const adresseDuSon = (nom) => `/sons/${nom}.m4a`;

export function gainDuSon(nom, volume) {
  const v = Math.min(100, Math.max(0, Number.isFinite(volume) ? volume : 50));
  if (nom === 'agent-waiting') return Math.min(1, v / 50);
  return (v / 100) * (FACTEURS[nom] ?? 1);
}

export function creerLecteurSons(creerAudio) {
  const reglages = { actif: true, volume: 50, reunion: () => false, attenteIA: true };
  let courant = null;

  const sonEnCours = () => courant !== null && !courant.paused && !courant.ended;

  function couperSon() {
    if (courant) {
      try { courant.pause(); } catch { /* nothing to stop */ }
    }
    courant = null;
  }

  function jouerSon(nom, { forcer = false, volume } = {}) {
    if (!reglages.actif) return false;
    if (!forcer && (reglages.reunion() || sonEnCours())) return false;
    if (!(nom in FACTEURS)) return true;
    couperSon();
    const audio = creerAudio(adresseDuSon(nom));
    audio.volume = gainDuSon(nom, volume ?? reglages.volume);
    courant = audio;
    try {
      const promesse = audio.play();
      promesse?.catch?.(() => {});
    } catch {
      /* a refusal to play is ignored */
    }
    return true;
  }

  return { reglages, jouerSon, sonEnCours, couperSon };
}

const lecteur = creerLecteurSons((adresse) => audioLocal(adresse, { garder: true }));
export const { reglages: reglagesSons, jouerSon, sonEnCours, couperSon } = lecteur;

// Settings from the core, then kept current by events and statuses.
export function appliquerPreferenceSon(reglages, nom, valeur) {
  if (nom === 'volumeSons' && typeof valeur === 'number') reglages.volume = valeur;
  if (nom === 'sons' && typeof valeur === 'boolean') reglages.actif = valeur;
  if (nom === 'attenteIA' && typeof valeur === 'boolean') reglages.attenteIA = valeur;
}

export async function initialiserSons(reglages = reglagesSons) {
  let enReunion = false;
  reglages.reunion = () => enReunion;
  const statut = (s) => { enReunion = s?.enReunion === true; };
  if (!enApplication) return { arreter: () => {}, statut };
  const [compteur, prefs] = await Promise.all([
    appeler('reglages_compteur', {}).catch(() => null),
    lirePreferences(),
  ]);
  if (compteur && compteur.soundEnabled === false) reglages.actif = false;
  reglages.volume = typeof prefs.volumeSons === 'number' ? prefs.volumeSons : 50;
  if (prefs.sons !== undefined && prefs.sons !== null) reglages.actif = prefs.sons !== false;
  if (prefs.attenteIA !== undefined && prefs.attenteIA !== null) reglages.attenteIA = prefs.attenteIA !== false;
  const arreter = suivrePreferences((nom, valeur) => appliquerPreferenceSon(reglages, nom, valeur));
  return { arreter, statut };
}
