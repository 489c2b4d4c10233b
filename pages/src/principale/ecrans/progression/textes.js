// Small French texts shared by the progression screens and the verdicts.
import { NBSP, minutesTexte } from '../../../shared/formats.js';

export const MOIS = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'];
export const MOIS_COURTS = ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'];
export const JOURS = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];
export const JOURS_COURTS = ['dim.', 'lun.', 'mar.', 'mer.', 'jeu.', 'ven.', 'sam.'];

export const nombreOu = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
export const texteOu = (v, d = '') => (typeof v === 'string' ? v : d);
export const liste = (v) => (Array.isArray(v) ? v.filter((x) => x !== null && x !== undefined) : []);
export const majuscule = (t) => String(t).charAt(0).toUpperCase() + String(t).slice(1);

// "s" above one (French: 0 and 1 are singular).
export const s = (n) => (n > 1 ? 's' : '');

// "<h> h" for whole hours, else "<h> h <mm>"; below an hour "<n> min".
export function heuresOuMinutes(secondes) {
  const m = Math.round(Math.max(0, nombreOu(secondes, 0)) / 60);
  if (m >= 60 && m % 60 === 0) return `${m / 60}${NBSP}h`;
  return minutesTexte(m);
}

// Hours and minutes, always: "10 h 00", "0 h 45".
export function heuresEtMinutes(secondes) {
  const m = Math.round(Math.max(0, nombreOu(secondes, 0)) / 60);
  return `${Math.floor(m / 60)}${NBSP}h${NBSP}${String(m % 60).padStart(2, '0')}`;
}

// "1er" on the first of the month.
export const numeroDuJour = (d) => (d === 1 ? '1er' : String(d));

// "<d> <month>" of a day key (the first as "1er").
export function jourMois(cle) {
  const [, m, j] = String(cle).split('-').map(Number);
  if (!m || !j) return '';
  return `${numeroDuJour(j)} ${MOIS[m - 1]}`;
}

// Euros: whole, a no-break space every three digits.
export function euros(n) {
  const r = Math.round(nombreOu(n, 0));
  const t = String(Math.abs(r)).replace(/\B(?=(\d{3})+(?!\d))/g, NBSP);
  return (r < 0 ? '-' : '') + t;
}

// A share in percent: rounded from 10 % or when whole, else one decimal with a comma.
export function pourcentage(p) {
  const v = nombreOu(p, 0);
  if (v >= 10 || Number.isInteger(v)) return `${Math.round(v)}${NBSP}%`;
  return `${(Math.round(v * 10) / 10).toFixed(1).replace('.', ',')}${NBSP}%`;
}
