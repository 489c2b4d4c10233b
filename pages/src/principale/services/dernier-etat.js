// The page's last state, kept in local storage: at the next start the frame and the
// first screen are drawn from it at once, while the start-up reads run (each read then
// replaces its part). The account's own keys are kept whatever the day; the day's
// figures only count for that day, the week's for that week.
import { lireStockage, lireStockageJson, ecrireStockage, effacerStockage } from '../../shared/stockage.js';
import { cleDuJour, lundiDeLaSemaine } from '../../shared/jours.js';

export const CLE_DERNIER_ETAT = 'kavro-dernier-etat';
const VERSION = 1;
// A key whose value is longer than this (JSON text) is not kept: it would only slow the start.
const TAILLE_MAX_CLE = 96 * 1024;

const DU_COMPTE = ['compte', 'moi', 'aUnClan', 'club', 'fonctions', 'version', 'paiements', 'profil', 'photo', 'seul', 'saison', 'trophees'];
const DU_JOUR = ['jour', 'declare', 'argentJour', 'tokensDuJour', 'membres', 'autour', 'escouade'];
const DE_LA_SEMAINE = ['semaine'];

// The profile is kept only when it was read (this run or before), with what was read:
// never ("attente"), a failed read ("hors"), or read ("ok", "garde"). A profile never read
// (the arrival's answers, or nothing) must not come back as the account's.
const PROFIL_LU = ['ok', 'garde'];

// The state to keep, or null without a signed-in account.
export function etatAGarder(p, maintenant = new Date()) {
  if (p.compte?.connecte !== true || !p.compte.code) return null;
  const valeurs = { profilLu: typeof p.profilLu === 'string' ? p.profilLu : 'attente' };
  for (const cle of [...DU_COMPTE, ...DU_JOUR, ...DE_LA_SEMAINE]) {
    if (p[cle] === undefined) continue;
    if (cle === 'profil' && !PROFIL_LU.includes(valeurs.profilLu)) continue;
    let texte;
    try {
      texte = JSON.stringify(p[cle]);
    } catch {
      continue;
    }
    if (texte !== undefined && texte.length <= TAILLE_MAX_CLE) valeurs[cle] = JSON.parse(texte);
  }
  return { v: VERSION, code: p.compte.code, jour: cleDuJour(maintenant), lundi: lundiDeLaSemaine(maintenant), valeurs };
}

export function garderEtat(p, maintenant = new Date()) {
  const etat = etatAGarder(p, maintenant);
  if (!etat) return false;
  return ecrireStockage(CLE_DERNIER_ETAT, JSON.stringify(etat));
}

export function oublierEtat() {
  effacerStockage(CLE_DERNIER_ETAT);
}

// Puts the kept state into the store; returns the account code it belongs to, or null.
export function restaurerEtat(p, maintenant = new Date()) {
  const etat = lireStockageJson(CLE_DERNIER_ETAT);
  if (!etat || etat.v !== VERSION || typeof etat.code !== 'string' || !etat.valeurs || typeof etat.valeurs !== 'object') return null;
  const cles = [...DU_COMPTE];
  if (etat.jour === cleDuJour(maintenant)) cles.push(...DU_JOUR);
  if (etat.lundi === lundiDeLaSemaine(maintenant)) cles.push(...DE_LA_SEMAINE);
  for (const cle of cles) {
    if (cle === 'profil') continue;
    if (cle in etat.valeurs) p[cle] = etat.valeurs[cle];
  }
  // A kept profile that does not say it was read (an older kept state) is left out.
  if (PROFIL_LU.includes(etat.valeurs.profilLu) && etat.valeurs.profil && typeof etat.valeurs.profil === 'object') {
    p.profil = etat.valeurs.profil;
    p.profilLu = 'garde';
  }
  return etat.code;
}

// Whether this page never ran in this data folder (read before the frame writes the
// bar's keys): then the arrival is drawn at once, before the core is asked.
export const PREMIER_LANCEMENT = lireStockage('kavro-223-rouge') === null && lireStockage(CLE_DERNIER_ETAT) === null;
