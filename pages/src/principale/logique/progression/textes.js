// Small texts shared by the progression screens and the verdicts, in the page's language.
import { NBSP, heures, minutesTexte } from '../../../shared/formats.js';
import { francais } from '../../../shared/langue.js';

export const MOIS = francais
  ? ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre']
  : ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];
export const MOIS_COURTS = francais
  ? ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.']
  : ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
export const JOURS = francais
  ? ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi']
  : ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
export const JOURS_COURTS = francais ? ['dim.', 'lun.', 'mar.', 'mer.', 'jeu.', 'ven.', 'sam.'] : ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

export const nombreOu = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
export const texteOu = (v, d = '') => (typeof v === 'string' ? v : d);
export const liste = (v) => (Array.isArray(v) ? v.filter((x) => x !== null && x !== undefined) : []);
export const majuscule = (t) => String(t).charAt(0).toUpperCase() + String(t).slice(1);

// "s" above one (French: 0 and 1 are singular).
export const s = (n) => (n > 1 ? 's' : '');

// "<h> h" for whole hours, else "<h> h <mm>"; below an hour "<n> min" (English "8h", "8h30").
export function heuresOuMinutes(secondes) {
  const m = Math.round(Math.max(0, nombreOu(secondes, 0)) / 60);
  if (m >= 60 && m % 60 === 0) return heures(m / 60);
  return minutesTexte(m);
}

export { heuresEtMinutes } from '../../../shared/formats.js';

// "1er" on the first of the month (French only).
export const numeroDuJour = (d) => (d === 1 && francais ? '1er' : String(d));

// "<d> <month>" of a day key (the first as "1er").
export function jourMois(cle) {
  const [, m, j] = String(cle).split('-').map(Number);
  if (!m || !j) return '';
  return `${numeroDuJour(j)} ${MOIS[m - 1]}`;
}

// Euros: whole, a no-break space every three digits (a comma in English).
export function euros(n) {
  const r = Math.round(nombreOu(n, 0));
  const t = String(Math.abs(r)).replace(/\B(?=(\d{3})+(?!\d))/g, francais ? NBSP : ',');
  return (r < 0 ? '-' : '') + t;
}

// A share in percent: rounded from 10 % or when whole, else one decimal with a comma (English "4.5%").
export function pourcentage(p) {
  const v = nombreOu(p, 0);
  const chiffre = v >= 10 || Number.isInteger(v) ? String(Math.round(v)) : (Math.round(v * 10) / 10).toFixed(1);
  return francais ? `${chiffre.replace('.', ',')}${NBSP}%` : `${chiffre}%`;
}
