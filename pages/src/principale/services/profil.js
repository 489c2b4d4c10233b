// The player profile: its read, its copy, and the writes several screens share.
import { page } from '../magasin.svelte.js';
import { poster } from './canal.js';
import { lireGarde } from './lecture.js';
import { ecrireCopie, lireCopie } from './copies.js';
import { charge } from '../magasin.svelte.js';
import { corpsDuProfil, profilDepuisServeur } from '../arrivee/profil.js';
import { ecrireSiChange } from '../../shared/stockage.js';
import { valeurJournee } from '../logique/stockage-pages.js';
import { tr } from '../../shared/traduction.js';

function poserProfil(v, lu) {
  page.profil = profilDepuisServeur(v);
  page.profilLu = lu;
  ecrireSiChange('kavro-173c-journee', valeurJournee(page.profil));
}

function prendreLaReponse(v) {
  poserProfil(v, 'ok');
  ecrireCopie('profil', '', v);
  charge('profil');
}

// What a read of the profile answered: "aucun" (the server says it has none: `exists` false),
// "profil" (any other reply: a profile is never taken for none on a guess) or "echec" (no
// answer: offline, a timeout, an error, a reply of the wrong shape).
const resultatDe = (r) => (!r.ok ? 'echec' : r.v.exists === false ? 'aucun' : 'profil');

// Reads the profile into the store and returns what this read answered. A failed read
// keeps what the store has; values never read (none, or the arrival's answers) give way to
// the copy of an earlier read.
export async function lireProfil() {
  const r = await lireGarde('api/profile');
  if (r.ok) {
    prendreLaReponse(r.v);
  } else if (page.profilLu === 'attente' || page.profilLu === 'hors') {
    const copie = lireCopie('profil', '');
    if (copie) poserProfil(copie.raw, 'garde');
    else page.profilLu = 'hors';
  }
  return resultatDe(r);
}

// Before the whole profile is written: it must have been read this run. Read now when it was
// not, without touching the answers in the store; "ecrire" when the account has no profile
// or the one the store holds was read this run, "existe" when the read found one (the
// server's is then taken into the store and kept), "echec" without an answer.
export async function avantDEcrireLeProfil() {
  if (page.profilLu === 'ok') return 'ecrire';
  const r = await lireGarde('api/profile');
  const resultat = resultatDe(r);
  if (resultat === 'profil') {
    prendreLaReponse(r.v);
    return 'existe';
  }
  if (resultat === 'echec') return 'echec';
  if (!page.profil) page.profil = profilDepuisServeur(r.v);
  page.profil.existe = false;
  page.profilLu = 'ok';
  charge('profil');
  return 'ecrire';
}

export const TOAST_PAS_ENREGISTRE = tr('Not saved. Try again.');

// Writes the whole profile of the store: "ecrit", "existe" (an unread profile was found and
// kept, nothing written) or "echec" (the toast said so).
export async function ecrireLeProfil(toast, extra = {}) {
  const avant = await avantDEcrireLeProfil();
  if (avant !== 'ecrire') {
    if (avant === 'echec') toast?.(TOAST_PAS_ENREGISTRE);
    return avant;
  }
  const corps = { ...corpsDuProfil(page.profil), ...extra };
  const r = await poster('api/profile', corps);
  if (!r.ok) {
    toast?.(TOAST_PAS_ENREGISTRE);
    return 'echec';
  }
  page.profil.existe = true;
  return 'ecrit';
}

// A change of the settings: written only over the profile read this run. When an unread
// profile is found the change is not applied to it, and the toast says it was not saved.
export async function enregistrerProfil(toast, extra = {}) {
  const resultat = await ecrireLeProfil(toast, extra);
  if (resultat === 'existe') toast?.(TOAST_PAS_ENREGISTRE);
  return resultat === 'ecrit';
}

function basculer(listeActuelle, nom, cacher) {
  const sans = (listeActuelle ?? []).filter((x) => x !== nom);
  return (cacher ? [...sans, nom] : sans).slice(-30);
}

async function cacher(cle, cleServeur, drapeau, nom, oui, toast) {
  if (!page.fonctions[drapeau] || !page.profil) return false;
  // The list sent replaces the server's: it is built on the one read this run.
  if ((await avantDEcrireLeProfil()) === 'echec') {
    toast?.(TOAST_PAS_ENREGISTRE);
    return false;
  }
  const liste = basculer(page.profil[cle], nom, oui);
  const r = await poster('api/profile', { [cleServeur]: liste });
  if (!r.ok) {
    toast?.(TOAST_PAS_ENREGISTRE);
    return false;
  }
  page.profil[cle] = liste;
  return true;
}

export const cacherApp = (nom, oui, toast) => cacher('appsCachees', 'hiddenApps', 'hiddenApps', nom, oui, toast);
export const cacherSite = (site, oui, toast) => cacher('sitesCaches', 'hiddenSites', 'hiddenSites', site, oui, toast);

export async function montrerGains(oui, toast) {
  const r = await poster('api/profile', { moneyInClan: oui === true });
  if (!r.ok) toast?.(TOAST_PAS_ENREGISTRE);
  else if (page.profil) page.profil.argentDansLeClan = oui === true;
  return r.ok;
}
