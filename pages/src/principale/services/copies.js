// Offline copies: the last good reply of a data set, kept in local storage so
// a screen can be drawn from it while the server cannot be reached.
import { hhmm, jourEtMois } from '../../shared/formats.js';
import { lireStockageJson, ecrireStockage, lireStockage } from '../../shared/stockage.js';
import { tr } from '../../shared/traduction.js';

// FNV-1a, 32 bits, over the UTF-16 code units of the text.
export function fnv1a32(texte) {
  let h = 2166136261;
  const t = String(texte);
  for (let i = 0; i < t.length; i++) {
    h ^= t.charCodeAt(i);
    h = Math.imul(h, 16777619) >>> 0;
  }
  return h.toString(16).padStart(8, '0');
}

export function prefixeDuCompte(serveur, code) {
  const s = String(serveur ?? '').trim().replace(/\/+$/, '').toLowerCase();
  const c = String(code ?? '').trim().toUpperCase();
  return `kavro-281.${fnv1a32(`${s}|${c}`)}.`;
}

const FIXES = { semaine: 'kavro-236-semaine', trophees: 'kavro-236-trophees' };

// The copies' key prefix; null without an account.
const etat = { prefixe: null };

export function poserCompte(compte) {
  etat.prefixe = compte?.connecte && compte.code ? prefixeDuCompte(compte.serveur, compte.code) : null;
  return etat.prefixe;
}

export function cleDeCopie(nom) {
  if (etat.prefixe) return etat.prefixe + nom;
  return FIXES[nom] ?? null;
}

export function ecrireCopie(nom, pour, raw, maintenantMs = Date.now()) {
  const cle = cleDeCopie(nom);
  if (!cle || raw === null || raw === undefined) return false;
  const ecrit = ecrireStockage(cle, JSON.stringify({ pour: pour ?? '', raw, quand: maintenantMs }));
  if (ecrit && etat.prefixe) ecrireStockage(etat.prefixe + 'quand', String(maintenantMs));
  return ecrit;
}

// { raw, quand } of a copy valid for `pour`, or null.
export function lireCopie(nom, pour = '') {
  const cle = cleDeCopie(nom);
  if (!cle) return null;
  const c = lireStockageJson(cle);
  if (!c || typeof c !== 'object' || c.raw === null || c.raw === undefined) return null;
  if ((c.pour ?? '') !== (pour ?? '')) return null;
  return { raw: c.raw, quand: typeof c.quand === 'number' ? c.quand : 0 };
}

// When the last copy of this account was written (ms), or 0.
export function derniereCopie() {
  if (!etat.prefixe) return 0;
  const n = Number(lireStockage(etat.prefixe + 'quand'));
  return Number.isFinite(n) ? n : 0;
}

const deux = (n) => String(n).padStart(2, '0');

// The age of a copy: "au dernier passage, 9h05", "…, hier à 9h05", "…, le 3 mars à 9h05".
export function ageDeCopie(quandMs, maintenant = new Date()) {
  const q = new Date(quandMs);
  const n = new Date(maintenant);
  const heure = hhmm(q);
  const jour = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  const ecart = Math.round((jour(n) - jour(q)) / 86400000);
  if (ecart === 0) return tr('as of the last visit, %@', heure);
  if (ecart === 1) return tr('as of the last visit, yesterday at %@', heure);
  return tr('as of the last visit, %@ at %@', jourEtMois(q), heure);
}

export const NOTICE_SANS_CONNEXION = tr('No connection. Your time goes on being counted.');
export function noticeChiffresDe(quandMs) {
  const q = new Date(quandMs);
  return tr('No connection: figures of %@. Your time goes on being counted.', `${deux(q.getHours())}:${deux(q.getMinutes())}`);
}
