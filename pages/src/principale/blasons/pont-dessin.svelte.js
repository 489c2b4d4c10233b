// The main page's bridge to the drawing kit: crest and medal options from the
// server's identity records, the SVG markup cache, clan looks and the base address.
import { kitDessin } from './kit.js';
import { cleDessin, estIdentite } from './options.js';
import { nettoyerSvg } from '../../shared/nettoyer-svg.js';

export const BASE = $state({ url: '' });
export const LOOKS = $state({});

const cache = new Map();
let defsPosees = false;

// The markup is drawn again when next asked.
export function viderDessins() {
  cache.clear();
}

export const artPret = () => kitDessin() !== null;

export function defsDessins() {
  try {
    return kitDessin()?.defs() ?? '';
  } catch {
    return '';
  }
}

export function poserBase(url) {
  const u = String(url ?? '').trim().replace(/\/+$/, '');
  if (u && u !== BASE.url) BASE.url = u;
}

// The shared definitions, once, in a hidden zero-size element at the start of the body.
export function poserDefsArt(doc = globalThis.document) {
  if (defsPosees) return true;
  const defs = defsDessins();
  if (!defs || !doc?.body) return false;
  const boite = doc.createElement('div');
  boite.setAttribute('aria-hidden', 'true');
  boite.style.cssText = 'position:absolute;width:0;height:0;overflow:hidden';
  boite.innerHTML = nettoyerSvg(defs, doc.defaultView);
  doc.body.prepend(boite);
  defsPosees = true;
  return true;
}

// One crest or medal as sanitised SVG markup ("" when the kit is missing or fails).
export function dessin(genre, options, largeur) {
  const kit = kitDessin();
  if (!kit) return '';
  const cle = cleDessin(genre, options, largeur);
  if (cache.has(cle)) return cache.get(cle);
  let markup = '';
  try {
    poserDefsArt();
    const brut = (genre === 'medal' ? kit.medal : kit.crest)({ ...options, w: largeur });
    markup = nettoyerSvg(String(brut ?? '')).replace(/^(<svg\b[^>]*?)\sclass="[^"]*"/, '$1').replace(/^<svg\b/, '<svg class="art162"');
  } catch {
    markup = '';
  }
  cache.set(cle, markup);
  return markup;
}

// The same markup with every id and every internal reference to one (url(#…), href="#…")
// given a prefix. A copy of the drawings that holds its own definitions (a card's picture
// host) takes ids of its own: WebKit re-resolves no reference when one of two elements
// of the same id goes, and every drawing of the page would lose its gradients.
export function avecPrefixe(markup, prefixe) {
  if (!prefixe || !markup) return markup;
  return markup
    .replace(/(\sid=")([^"]+")/g, `$1${prefixe}$2`)
    .replace(/url\((["']?)#/g, `url($1#${prefixe}`)
    .replace(/(href=")#/g, `$1#${prefixe}`);
}

export const lookDe = (id) => LOOKS[id] ?? null;

function memeLook(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

export function poserLook(id, identite) {
  if (!id || !estIdentite(identite)) return false;
  const look = { crest: identite.crest, photo: identite.photo, banner: identite.banner, tier: identite.tier, seasonRank: identite.seasonRank };
  if (memeLook(LOOKS[id], look)) return false;
  LOOKS[id] = look;
  return true;
}

export function poserVitrine(clans) {
  for (const c of clans ?? []) poserLook(c?.id, c?.identity);
}

export function _viderCacheDessins() {
  cache.clear();
  defsPosees = false;
}
