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

function poserProfil(v) {
  page.profil = profilDepuisServeur(v);
  ecrireSiChange('kavro-173c-journee', valeurJournee(page.profil));
}

export async function lireProfil() {
  const r = await lireGarde('api/profile');
  if (r.ok) {
    poserProfil(r.v);
    ecrireCopie('profil', '', r.v);
    charge('profil');
    return page.profil;
  }
  const copie = lireCopie('profil', '');
  if (copie && !page.profil) poserProfil(copie.raw);
  return null;
}

export const TOAST_PAS_ENREGISTRE = tr('Not saved. Try again.');

export async function enregistrerProfil(toast, extra = {}) {
  const corps = { ...corpsDuProfil(page.profil ?? profilDepuisServeur(null)), ...extra };
  const r = await poster('api/profile', corps);
  if (!r.ok) toast?.(TOAST_PAS_ENREGISTRE);
  return r.ok;
}

function basculer(listeActuelle, nom, cacher) {
  const sans = (listeActuelle ?? []).filter((x) => x !== nom);
  return (cacher ? [...sans, nom] : sans).slice(-30);
}

async function cacher(cle, cleServeur, drapeau, nom, oui, toast) {
  if (!page.fonctions[drapeau] || !page.profil) return false;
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
