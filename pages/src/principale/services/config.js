// Application config (flags, forced update) and the update state for the page.
import { page } from '../magasin.svelte.js';
import { appeler, essayer } from './canal.js';
import { lireGarde } from './lecture.js';
import { lireFonctions, invitationsPourClan } from '../logique/drapeaux.js';
import { lireForcage } from '../logique/version.js';
import { tr } from '../../shared/traduction.js';

export const PLATEFORME = 'linux';

// etat_maj into page.maj; its version becomes the page's version.
export async function lireEtatMaj() {
  return poserEtatMaj(await essayer('etat_maj'));
}

// An update state (the reply of etat_maj, or the event "etat-maj") into page.maj.
export function poserEtatMaj(e) {
  if (!e || typeof e !== 'object') return null;
  if (typeof e.versionActuelle === 'string' && e.versionActuelle) page.version = e.versionActuelle;
  const arrivee = e.arrivee && typeof e.arrivee === 'object' ? e.arrivee : null;
  Object.assign(page.maj, {
    actuelle: page.version,
    prete: typeof e.disponible === 'string' ? e.disponible : e.disponible?.version ?? '',
    notes: typeof e.disponible === 'object' && e.disponible ? e.disponible.notesFr ?? e.disponible.notes ?? '' : '',
    installe: e.installationEnCours === true ? page.maj.prete || 'oui' : '',
    arrivee,
    retour: typeof e.retour?.version === 'string' ? e.retour.version : '',
    autoPrend: e.autoPrend === true,
    derniereVerification: typeof e.derniereVerification === 'number' ? e.derniereVerification : null,
  });
  page.maj.forcee = page.maj.forceeServeur === true && !page.maj.autoPrend;
  return e;
}

export async function lireConfig() {
  const r = await lireGarde('api/app-config', { platform: PLATEFORME, version: page.version }, true);
  if (!r.ok) return false;
  page.fonctions = lireFonctions(r.v);
  page.invitationsPourClan = invitationsPourClan(r.v);
  const p = r.v.payments;
  page.paiements = p && typeof p === 'object' ? { actif: p.enabled === true, mois: p.month?.eur, annee: p.year?.eur, essai: p.trialDays } : null;
  const f = lireForcage(r.v, page.version);
  Object.assign(page.maj, { forceeServeur: f.forcee, min: f.min, message: f.message, actuelle: page.version });
  page.maj.forcee = f.forcee && !page.maj.autoPrend;
  if (page.maj.forcee && !page.maj.prete) essayer('verifier_maj');
  return true;
}

// The forced-update button: check, then install.
export async function installerMaj(toast) {
  if (page.maj.enCours) return false;
  page.maj.enCours = true;
  page.maj.echec = false;
  try {
    await appeler('verifier_maj');
    await appeler('installer_maj');
    return true;
  } catch {
    page.maj.enCours = false;
    page.maj.echec = true;
    toast?.(tr('The download failed. Try again in a minute.'));
    return false;
  }
}

export async function majVue() {
  await essayer('maj_vue');
  page.maj.arrivee = null;
}
