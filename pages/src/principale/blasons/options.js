import { initiales } from '../../shared/formats.js';
import { adresseImage, lireCouleur } from '../../shared/lecture-serveur.js';

// The options of the drawing kit's crest and medal from the server's identity
// records. Server values are whitelisted: enums, #rgb…#rrggbbaa colours, a short
// monogram, photo addresses that are https, data:image/ or relative.

export const RANGS = ['commun', 'rare', 'epique', 'legendaire', 'mythique'];
const RANGS_COURTS = { com: 'commun', rare: 'rare', epic: 'epique', leg: 'legendaire', myth: 'mythique' };
export const FORMES = ['ecu', 'rond', 'hex', 'losange', 'pointe', 'etendard', 'carre', 'cornes', 'etoile', 'ogive', 'insigne', 'medaillon'];
export const METAUX = ['fer', 'argent', 'acier', 'cobalt', 'amethyste', 'or', 'prisme', 'ivoire', 'noir', 'obsidienne'];
const BANNIERES = [['braise', '#a8391a'], ['nuit', '#2c3a72'], ['or', '#9c7417'], ['acier', '#566170'], ['sang', '#86112a'], ['foret', '#1f6a43']];
const EMBLEMES_CLASSIQUES = { rook: 'chateau', queen: 'couronne', star: 'etoile', peak: 'montagne', moon: 'lune', diamond: 'diamant', cross: 'epee' };
const CRETES = ['knight', 'rook', 'queen', 'star', 'peak', 'moon', 'diamond', 'cross'];

export function rang(t) {
  if (RANGS.includes(t)) return t;
  return RANGS_COURTS[t] ?? 'commun';
}

export const couleur = lireCouleur;

// A name the kit looks up in its own tables (emblem, pattern, decor): a short token.
export const jeton = (v, defaut) => (typeof v === 'string' && /^[a-z][a-z0-9_-]{0,23}$/.test(v) ? v : defaut);

// A monogram: one to three letters or digits.
export function monogramme(v) {
  if (typeof v !== 'string') return null;
  const t = v.trim();
  return /^[\p{L}\p{N}]{1,3}$/u.test(t) ? t : null;
}

const nombreOu = (v, d, min = -Infinity, max = Infinity) => (typeof v === 'number' && Number.isFinite(v) ? Math.min(max, Math.max(min, v)) : d);
const decors = (liste) => (Array.isArray(liste) ? liste.map((d) => jeton(d, null)).filter(Boolean).slice(0, 8) : []);

// An image address we may show: https, a data image, or a path joined to the server.
export const adresseSure = (url, base = '') => adresseImage(url, base) || null;

// The address of an image object {url, status}: only when its status is absent or "ok".
export function urlImage(image, base) {
  if (!image || typeof image !== 'object') return null;
  if (image.status !== undefined && image.status !== 'ok') return null;
  return adresseSure(image.url, base);
}

export function initialesDuClan(nom) {
  return initiales(String(nom ?? '').replace(/[_-]+/g, ' ')) || '?';
}

export function estIdentite(v) {
  return !!v && typeof v === 'object' && (v.crest || v.photo || v.banner);
}

// Crest options from a clan identity; `classique` {banniere, crete} for the older look.
export function optionsBlason(identite, { base = '', nomClan = '', classique = {} } = {}) {
  const id = identite && typeof identite === 'object' ? identite : {};
  const tier = rang(id.tier);
  const c = id.crest && typeof id.crest === 'object' ? id.crest : null;
  const decor = decors(c?.decor);
  const photo = id.photo && typeof id.photo === 'object' ? id.photo : null;
  if (photo && (photo.status === undefined || photo.status === 'ok')) {
    const url = adresseSure(photo.url, base);
    if (url) {
      const o = { shape: photo.crop?.shape === 'carre' ? 'carre' : 'rond', photo: url, tier, decor };
      if (photo.crop && typeof photo.crop === 'object') {
        o.crop = { x: nombreOu(photo.crop.x, 0, -1, 1), y: nombreOu(photo.crop.y, 0, -1, 1), zoom: nombreOu(photo.crop.zoom, 1, 0.1, 10) };
      }
      return o;
    }
  }
  if (c?.custom === true) {
    const o = {
      shape: FORMES.includes(c.shape) ? c.shape : 'ecu',
      c1: couleur(c.color1, '#7a1d14'),
      c2: couleur(c.color2, '#1a0d07'),
      pat: jeton(c.pattern, 'uni'),
      font: Number.isInteger(c.monoStyle) && c.monoStyle >= 0 && c.monoStyle <= 9 ? c.monoStyle : 0,
      em: METAUX.includes(c.metal) ? c.metal : 'fer',
      tier,
      decor,
    };
    const c3 = couleur(c.color3, null);
    if (c3) o.c3 = c3;
    const mono = monogramme(c.monogram);
    if (mono) o.mono = mono;
    else o.emb = jeton(c.emblem, 'couronne');
    return o;
  }
  const b = Number.isInteger(classique.banniere) ? classique.banniere : -1;
  const c1 = (BANNIERES[b] ?? BANNIERES[3])[1];
  const crete = Number.isInteger(classique.crete) ? CRETES[classique.crete] : classique.crete;
  const emb = EMBLEMES_CLASSIQUES[crete];
  if (emb) return { shape: 'ecu', c1, c2: '#000000', pat: 'uni', emb, em: 'argent', tier, decor: [] };
  return { shape: 'ecu', c1, initials: initialesDuClan(nomClan), tier, decor: [] };
}

const ICONES_TROPHEES = {
  intouchable: 'couronne', millier: 'compteur', machine: 'semaine', nolife: 'semaine', boss: 'couronne', monk: 'moine',
  top30: 'trophee', recruiter: 'drapeau', cleanweek: 'semaine', early: 'alarme', sniper: 'cible', firstblood: 'flamme', centurion: 'compteur',
};
export const ICONES_DECORS = {
  ailes: 'ghost', couronne: 'couronne', flammes: 'flamme', lauriers: 'trophee', rayons: 'soleillevant', aura: 'etoile',
  chaines: 'chaine', pointes: 'epee', eclairs: 'eclair', cornes: 'taureau',
};

export function optionsMedaille(trophee) {
  const o = { tier: rang(trophee?.tier ?? trophee?.rarity), ic: ICONES_TROPHEES[trophee?.id] ?? jeton(trophee?.icon, 'etoile') };
  if (trophee?.id === 'ambassadeur' || trophee?.id === 'ambassador') o.sp = 'ambassadeur';
  return o;
}

// The cache key of a drawing: kind, width to a tenth, options.
export const cleDessin = (genre, options, largeur) => `${genre}:${Math.round(largeur * 10)}:${JSON.stringify(options)}`;

// Where a drawing of size s sits in its box.
export function boiteMedaille(s) {
  const w = s * 260 / 186;
  const x = -0.1423076923076923 * w;
  return { w, x, y: x, boite: s };
}

export function boiteBlason(s) {
  const h = 1.12 * s;
  const r = Math.min(s / 200, h / 230);
  return { l: s, h, r, w: 280 * r, x: (s - 200 * r) / 2 - 40 * r, y: (h - 230 * r) / 2 - 42 * r };
}
