// Shared services of every window page: server calls through the core's
// "api" command, the preference cache, the counter status subscription and
// link routing to the system browser.
import { appeler, ecouter, enApplication } from './pont.js';
import { statutDemo } from './demo.js';

export { appeler, ecouter, enApplication, fenetreCourante, adresseLocale } from './pont.js';
import { adresseAvecLangue, languePage, langueDuChoix } from './langue.js';

export { languePage, francais } from './langue.js';
export { trCle, tr, trDe, trVariante, trDeux, sansMac } from './traduction.js';
export { cleDuJour, jourAvant, lundiDeLaSemaine, decalageMinutes } from './jours.js';
export { retiresRouges, ratioKD, texteRatio, ligneKD, phraseKD, LIGNE_DELAI_ROUGE, LIGNE_DELAI_RELEVE } from './kd.js';

function lireParametres() {
  const recherche = typeof window !== 'undefined' ? window.location?.search ?? '' : '';
  const p = new URLSearchParams(recherche);
  return {
    actif: !enApplication,
    page: p.get('page') ?? '',
    etat: p.get('etat') ?? '',
    param: (nom) => p.get(nom) ?? undefined,
  };
}

export const parametresApercu = lireParametres();

export function estErreur(v) {
  return v !== null && typeof v === 'object' && 'erreur' in v;
}

export function appelApi(methode, chemin, corps = null, publique = false) {
  if (!enApplication) return Promise.resolve(undefined);
  return appeler('api', { methode, chemin, corps: corps ?? null, public: publique });
}

export async function lireApi(chemin, corps = null, publique = false) {
  try {
    return await appelApi('GET', chemin, corps, publique);
  } catch {
    return undefined;
  }
}

// Preference cache: loaded at most once; writes and events update it only once loaded.
let cache = null;
let chargement = null;

export function lirePreferences() {
  if (!enApplication) return Promise.resolve({});
  if (cache) return Promise.resolve(cache);
  chargement ??= appeler('preferences', {}).then(
    (v) => (cache = v && typeof v === 'object' ? { ...v } : {}),
    () => (cache = {}),
  );
  return chargement;
}

export async function lirePreference(nom, defaut) {
  const prefs = await lirePreferences();
  const v = prefs[nom];
  return v === undefined || v === null ? defaut : v;
}

export async function ecrirePreference(nom, valeur) {
  if (!enApplication) return;
  if (cache) cache[nom] = valeur;
  try {
    await appeler('changer_preference', { nom, valeur: valeur === undefined ? null : valeur });
  } catch {
    /* a lost preference write is not shown */
  }
}

// Listens to one event of the core until the returned stop is called (also before
// the listening has begun).
export function suivreEvenement(evenement, gestionnaire, attendre = ecouter) {
  let arreter = null;
  let fini = false;
  attendre(evenement, ({ payload }) => { if (!fini) gestionnaire(payload); })
    .then((f) => (fini ? f() : (arreter = f)), () => {});
  return () => {
    fini = true;
    arreter?.();
  };
}

export function suivrePreferences(gestionnaire) {
  if (!enApplication) return () => {};
  return suivreEvenement('preference', (preference) => {
    if (!preference || typeof preference.nom !== 'string') return;
    if (cache) cache[preference.nom] = preference.valeur;
    gestionnaire(preference.nom, preference.valeur);
  });
}

// Every page follows the core's language at once: the core relays the preference "langue" and
// the page reloads in the language it gives (its own is fixed for the page's life).
export function suivreLaLangue(recharger = (langue) => window.location.replace(adresseAvecLangue(window.location.href, langue))) {
  return suivrePreferences((nom, valeur) => {
    if (nom !== 'langue') return;
    const langue = langueDuChoix(valeur, typeof navigator !== 'undefined' ? navigator.language : 'en');
    if (langue !== languePage) recharger(langue);
  });
}

export function suivreCompteur(gestionnaire) {
  const demo = parametresApercu.param('demo');
  if (!enApplication && demo !== undefined) {
    gestionnaire(statutDemo(demo));
    return () => {};
  }
  let fini = false;
  appeler('etat_compteur', {}).then(
    (v) => { if (!fini && v !== null && v !== undefined) gestionnaire(v); },
    () => {},
  );
  const arreter = enApplication ? suivreEvenement('compteur', gestionnaire) : () => {};
  return () => {
    fini = true;
    arreter();
  };
}

// Links: web addresses open in the system browser through the core.
const LIEN_EXTERNE = /^(https?:|ms-settings:)/i;

function ouvrirAdresse(adresse) {
  appeler('ouvrir_adresse', { adresse: String(adresse) }).catch(() => {});
}

export function installerRoutageDesLiens(fenetre) {
  fenetre.open = (adresse) => {
    if (adresse !== undefined && adresse !== null) ouvrirAdresse(adresse);
    return null;
  };
  fenetre.document?.addEventListener('click', (e) => {
    const lien = e.target?.closest?.('a[href]');
    const adresse = lien?.getAttribute('href') ?? '';
    if (!LIEN_EXTERNE.test(adresse)) return;
    e.preventDefault();
    e.stopPropagation();
    ouvrirAdresse(adresse);
  }, true);
}

if (enApplication && typeof window !== 'undefined') installerRoutageDesLiens(window);

// For tests: forget the preference cache.
export function _oublierPreferences() {
  cache = null;
  chargement = null;
}
