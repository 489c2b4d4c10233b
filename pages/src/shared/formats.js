// Formatting shared by the pages. Durations are in seconds unless said.
// NBSP (U+00A0) and NNBSP (U+202F) are part of the French typography.
import { francais as pageEnFrancais } from './langue.js';

export const NBSP = '\u00a0';
export const NNBSP = '\u202f';

// A name set in a sentence or beside a figure is isolated: between FIRST STRONG ISOLATE and POP
// DIRECTIONAL ISOLATE, a name written right to left never carries the figures and words around it
// along, on screen as in a picture drawn from the page, and a direction mark typed into a name ends
// with it. A name with neither reads the same either way and is kept as typed (copied texts stay clean).
export const FSI = '\u2068';
export const PDI = '\u2069';
const DROITE_A_GAUCHE = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc\u200f\u061c\u202a-\u202e\u2066-\u2069]|[\u{10800}-\u{10fff}\u{1e800}-\u{1efff}]/u;
export function isole(nom) {
  const t = String(nom ?? '');
  if (!DROITE_A_GAUCHE.test(t) || (t.startsWith(FSI) && t.endsWith(PDI))) return t;
  return FSI + t + PDI;
}
export const sansIsolats = (texte) => String(texte ?? '').replace(/[\u2066-\u2069]/g, '');

const deux = (n) => String(n).padStart(2, '0');
const entier = (x) => (Number.isFinite(Number(x)) ? Number(x) : 0);

export function heuresMinutes(secondes) {
  const m = Math.floor(Math.max(0, entier(secondes)) / 60);
  return `${Math.floor(m / 60)}h${deux(m % 60)}`;
}

export function dureeCourte(secondes) {
  const s = Math.max(0, entier(secondes));
  return s < 3600 ? `${Math.floor(s / 60)} min` : heuresMinutes(s);
}

export function hms(secondes) {
  const s = Math.floor(Math.max(0, entier(secondes)));
  return `${Math.floor(s / 3600)}:${deux(Math.floor((s % 3600) / 60))}:${deux(s % 60)}`;
}

export function minsec(secondes) {
  const s = Math.floor(Math.max(0, entier(secondes)));
  if (s >= 3600) return hms(s);
  return `${Math.floor(s / 60)}:${deux(s % 60)}`;
}

function grouper(n, separateur) {
  return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, separateur);
}

export function nombre(n, fr = pageEnFrancais) {
  const r = Math.round(entier(n));
  const texte = grouper(Math.abs(r), fr ? NNBSP : ',');
  return r < 0 ? '-' + texte : texte;
}

export function milliers(n, fr = pageEnFrancais) {
  const r = Math.round(entier(n));
  const texte = grouper(Math.abs(r), fr ? NBSP : ',');
  return r < 0 ? '-' + texte : texte;
}

export function rangTexte(n, fr = pageEnFrancais) {
  if (fr) return n === 1 ? 'N° 1' : `${n}e`;
  const cent = n % 100;
  if (cent >= 11 && cent <= 13) return `${n}th`;
  return n + ({ 1: 'st', 2: 'nd', 3: 'rd' }[n % 10] ?? 'th');
}

export function compact(n, fr = pageEnFrancais) {
  const v = entier(n);
  const abs = Math.abs(v);
  const decimale = (x) => {
    let t = (Math.round(x * 10) / 10).toFixed(1);
    if (Math.abs(x) >= 10 && t.endsWith('.0')) t = t.slice(0, -2);
    return fr ? t.replace('.', ',') : t;
  };
  if (abs >= 1e9) return decimale(v / 1e9) + (fr ? ' Md' : 'B');
  if (abs >= 1e5) return decimale(v / 1e6) + 'M';
  if (abs >= 1000) return Math.trunc(v / 1000) + (fr ? ' k' : 'K');
  return String(v);
}

// An instant's time of day: French "16 h 36", English "16:36".
export function heure(date, fr = pageEnFrancais) {
  return hhmm(new Date(date), undefined, fr);
}

const JOURS = {
  fr: ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'],
  en: ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'],
};
const MOIS = {
  fr: ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'],
  en: ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'],
};

export function nomDuJour(date, fr = pageEnFrancais) {
  return JOURS[fr ? 'fr' : 'en'][new Date(date).getDay()];
}

// The day and month: French "3 mars", English "3 March".
export function jourEtMois(date, fr = pageEnFrancais) {
  const d = new Date(date);
  return `${d.getDate()} ${MOIS[fr ? 'fr' : 'en'][d.getMonth()]}`;
}

export function dateLongue(date, fr = pageEnFrancais) {
  const d = new Date(date);
  const texte = fr
    ? `${JOURS.fr[d.getDay()]} ${d.getDate() === 1 ? '1er' : d.getDate()} ${MOIS.fr[d.getMonth()]}`
    : `${JOURS.en[d.getDay()]} ${d.getDate()} ${MOIS.en[d.getMonth()]}`;
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

// Graphemes (a flag or a family emoji stays whole), where the engine can tell them.
const segmenteur = typeof Intl !== 'undefined' && Intl.Segmenter ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;
export const graphemes = (texte) => (segmenteur ? [...segmenteur.segment(String(texte))].map((x) => x.segment) : [...String(texte)]);
// A grapheme worth an initial: a letter, a digit or an emoji; markup and punctuation are skipped.
const lisible = (g) => /^[\p{L}\p{N}\p{Extended_Pictographic}\p{Regional_Indicator}]/u.test(g);

// A name typed with markup in it ("<b>Sam</b>") is read without its tags and entities.
function sansBalises(nom) {
  const brut = String(nom ?? '');
  const net = brut.replace(/<\/?[a-z][^<>]*>|&#?\w+;/gi, ' ');
  return net.trim() ? net : brut;
}

// A text cut to n letters as a reader counts them (graphemes), and that count.
export const couperA = (texte, n) => graphemes(String(texte ?? '')).slice(0, n).join('');
export const longueurLue = (texte) => graphemes(String(texte ?? '')).length;

// The graphemes of a name worth a letter (markup and punctuation left out).
export const lettresDuNom = (nom) => graphemes(sansBalises(nom)).filter(lisible);

// First graphemes of the first two words, or the first two of a single word, upper-cased.
export function initiales(nom) {
  const mots = sansBalises(nom).split(/\s+/).map((m) => graphemes(m).filter(lisible)).filter((m) => m.length);
  const texte = mots.length >= 2 ? mots[0][0] + mots[1][0] : (mots[0] ?? []).slice(0, 2).join('');
  return texte.toUpperCase();
}

export function prenom(nom) {
  return String(nom ?? '').trim().split(/\s+/)[0] ?? '';
}

// French "1 h 05" (no-break spaces), English "1h05"; below an hour "42 min" in both.
export function minutesTexte(minutes, fr = pageEnFrancais) {
  const m = Math.round(entier(minutes));
  if (m < 60) return `${m}${NBSP}min`;
  return fr ? `${Math.floor(m / 60)}${NBSP}h${NBSP}${deux(m % 60)}` : `${Math.floor(m / 60)}h${deux(m % 60)}`;
}

export const dureeBas = (secondes, fr = pageEnFrancais) => minutesTexte(Math.floor(entier(secondes) / 60), fr);
export const dureeProche = (secondes, fr = pageEnFrancais) => minutesTexte(Math.round(entier(secondes) / 60), fr);

// Hours and minutes, always, to the nearest minute: French "10 h 00", "0 h 45", English "10h00".
export function heuresEtMinutes(secondes, fr = pageEnFrancais) {
  const m = Math.round(Math.max(0, entier(secondes)) / 60);
  return fr ? `${Math.floor(m / 60)}${NBSP}h${NBSP}${deux(m % 60)}` : `${Math.floor(m / 60)}h${deux(m % 60)}`;
}

// A server's progress text writes hours "640 H": French "640 h", English "640h" (as heures() does).
export function heuresDuServeur(texte, fr = pageEnFrancais) {
  return String(texte ?? '').replace(/(\d) H\b/g, fr ? '$1 h' : '$1h');
}

export function heures(n, fr = pageEnFrancais) {
  const v = entier(n);
  const texte = Number.isInteger(v) && Math.abs(v) >= 1000 ? milliers(v, fr) : String(v);
  return fr ? `${texte}${NBSP}h` : `${texte}h`;
}

// A time of day: French "14 h 26", "9 h 05" (no-break spaces), English "14:26".
export function hhmm(heuresOuDate, minutes, fr = pageEnFrancais) {
  const [h, m] = heuresOuDate instanceof Date ? [heuresOuDate.getHours(), heuresOuDate.getMinutes()] : [heuresOuDate, minutes ?? 0];
  return fr ? `${h}${NBSP}h${NBSP}${deux(m)}` : `${h}:${deux(m)}`;
}

// A round hour (an axis, a time of day): French "9 h" (no-break space), English "9:00".
export const heureRonde = (h, fr = pageEnFrancais) => (fr ? `${h}${NBSP}h` : `${h}:00`);

export function lireHeure(texte) {
  const m = /^[\s\u00a0]*(\d{1,2})[\s\u00a0]*[:h][\s\u00a0]*(\d{2})?[\s\u00a0]*$/i.exec(String(texte ?? ''));
  if (!m) return null;
  return [Number(m[1]), m[2] ? Number(m[2]) : 0];
}

// A time of day the server wrote ("10:00", "10h", "10 h 30"), written as the page writes
// times ("10 h 00", "10:00"); any other text as it came.
export function heureDuServeur(texte, fr = pageEnFrancais) {
  const hm = lireHeure(texte);
  return hm && hm[0] < 24 && hm[1] < 60 ? hhmm(hm[0], hm[1], fr) : String(texte ?? '');
}

// An ordinal in the page's language: French "1er" ("1re" for a feminine word) and "2e",
// English "1st", "2nd", "3rd", "4th", "11th".
export function ordinal(n, fr = pageEnFrancais, feminin = false) {
  if (fr) return n === 1 ? (feminin ? '1re' : '1er') : `${n}e`;
  return rangTexte(n, false);
}

export function ordinalFr(n) {
  return n === 1 ? '1er' : `${n}e`;
}

export function lireDuree(texte) {
  const t = String(texte ?? '').trim();
  const h = /^(\d+)[\s\u00a0]*h[\s\u00a0]*(\d{1,2})?$/i.exec(t);
  if (h) return Number(h[1]) * 60 + (h[2] ? Number(h[2]) : 0);
  const m = /^(\d+)[\s\u00a0]*(min|M)$/.exec(t);
  if (m) return Number(m[1]);
  return 0;
}
