// The kit's drawings as the trophy room inserts them: passed through the SVG
// profile of DOMPurify (the only markup a page inserts), cached by text.
import { banner, crest, defsSVG, emblem, medal, monogram, orbRing, pattern } from './art.js';
import { scene } from './bannieres.js';
import { nettoyerSvg } from '../shared/nettoyer-svg.js';

const propres = new Map();

export function sur(texte, { html = false } = {}) {
  if (!texte) return '';
  const cle = html ? 'h:' + texte : texte;
  let p = propres.get(cle);
  if (p === undefined) {
    p = nettoyerSvg(texte, globalThis.window, { html });
    if (propres.size >= 3000) propres.clear();
    propres.set(cle, p);
  }
  return p;
}

export const blason = (o) => sur(crest(o));
export const medaille = (o) => sur(medal(o));
export const banniere = (kind) => sur(banner(kind));
export const definitions = () => sur(defsSVG());

// A round photo crest ringed by the emerald orb (plain elements around the SVG).
export const avecOrbe = (o) => sur(orbRing(crest(o), o.w), { html: true });

// An emblem or letters alone in their 100 × 100 box, `w` px wide.
const seul = (dessin, w) => `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${w}" viewBox="0 0 100 100" overflow="visible">${dessin}</svg>`;
export const embleme = (cle, fill, w, flat = w < 60) => sur(seul(emblem(cle, fill, { flat }), w));
export const lettresSeules = (texte, fill, style, w) => sur(seul(monogram(texte, fill, style), w));

// A pattern tile: the field colour with the pattern over it.
export function tuileMotif(cle, fond, couleur, w) {
  const h = Math.round((w * 230) / 200);
  return sur(`<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 200 230" preserveAspectRatio="xMidYMid slice"><rect width="200" height="230" fill="${fond}"/>${pattern(cle, couleur)}</svg>`);
}

// A sample photo ("scene:<name>") drawn to fill its box.
export const scenePhoto = (nom) => sur(`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" preserveAspectRatio="xMidYMid slice" width="100%" height="100%">${scene(nom)}</svg>`);

// ---------------------------------------------------------------- still medals

// A medal as a picture of its own: the SVG with the shared definitions inside
// and a margin for its glow, as a data: address. Drawn once into a canvas, the
// large medals stay still pictures, and the lights that move over them never
// make the engine run their lighting and blur filters again.
export const MARGE_PIECE = 0.18;

export function medailleAutonome(o) {
  const texte = medal(o);
  const w = Number(o.w) || 120;
  const defs = /<defs>([\s\S]*)<\/defs>/.exec(defsSVG())?.[1] ?? '';
  const corps = texte.slice(texte.indexOf('>') + 1, texte.lastIndexOf('</svg>'));
  const vue = 260 * (1 + 2 * MARGE_PIECE);
  const cote = w * (1 + 2 * MARGE_PIECE);
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${cote}" height="${cote}" viewBox="${-30 - 260 * MARGE_PIECE} ${-30 - 260 * MARGE_PIECE} ${vue} ${vue}"><defs>${defs}</defs>${corps}</svg>`;
  return 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
}

// Paints the medal into `toile` (a canvas `cote` css px wide) at the screen's pixel ratio.
export async function peindreMedaille(toile, o, cote) {
  const image = new Image();
  image.src = medailleAutonome(o);
  await image.decode();
  const ratio = Math.min(3, Math.max(1, globalThis.devicePixelRatio || 1));
  toile.width = Math.round(cote * ratio);
  toile.height = Math.round(cote * ratio);
  const c = toile.getContext('2d');
  c.clearRect(0, 0, toile.width, toile.height);
  c.drawImage(image, 0, 0, toile.width, toile.height);
}
