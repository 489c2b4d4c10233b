// The road of every service to the core: commands and server calls. In the
// application it is the shell's bridge; preview mode and tests swap in a
// canal that answers from the fixtures (echantillons/).
import { appeler as appelerPont, enApplication } from '../../shared/pont.js';
import { ecrirePreference, lirePreference } from '../../shared/api.js';

function canalDuPont() {
  return {
    enDirect: enApplication,
    appeler: (cmd, args = {}) => appelerPont(cmd, args),
  };
}

let actuel = canalDuPont();

export function poserCanal(canal) {
  actuel = canal ?? canalDuPont();
}

export const canal = () => actuel;

export function appeler(cmd, args = {}) {
  return actuel.appeler(cmd, args);
}

// A command whose failure is ignored: its value, or `defaut`.
export async function essayer(cmd, args = {}, defaut = undefined) {
  try {
    const v = await actuel.appeler(cmd, args);
    return v === undefined ? defaut : v;
  } catch {
    return defaut;
  }
}

// A server error value has the key "erreur" (with "statut", "raison", "inconnue").
export const estErreurServeur = (v) => v !== null && typeof v === 'object' && !Array.isArray(v) && 'erreur' in v;

function enErreur(e) {
  if (estErreurServeur(e)) return e;
  return { erreur: typeof e === 'string' ? e : 'no reply', statut: null, raison: null, inconnue: false };
}

// One server call through the core's "api" command: { ok: true, v } or { ok: false, erreur }.
export async function api(methode, chemin, corps = null, publique = false) {
  try {
    const v = await actuel.appeler('api', { methode, chemin, corps: corps ?? null, public: publique });
    if (v === undefined) return { ok: false, erreur: enErreur('no reply') };
    if (estErreurServeur(v)) return { ok: false, erreur: v };
    return { ok: true, v };
  } catch (e) {
    return { ok: false, erreur: enErreur(e) };
  }
}

export const lire = (chemin, requete = null, publique = false) => api('GET', chemin, requete, publique);
export const poster = (chemin, corps = {}, publique = false) => api('POST', chemin, corps, publique);

// A page preference: through the shared preference store in the application, else to the canal.
export async function ecrirePref(nom, valeur) {
  if (actuel.enDirect) return ecrirePreference(nom, valeur);
  try {
    await actuel.appeler('changer_preference', { nom, valeur: valeur === undefined ? null : valeur });
  } catch {
    /* a lost preference write is not shown */
  }
  return undefined;
}

// A page preference: the shared preference cache in the application, else the canal's "preferences".
export async function lirePref(nom, defaut) {
  if (actuel.enDirect) return lirePreference(nom, defaut);
  try {
    const v = (await actuel.appeler('preferences', {}))?.[nom];
    return v === undefined || v === null ? defaut : v;
  } catch {
    return defaut;
  }
}
