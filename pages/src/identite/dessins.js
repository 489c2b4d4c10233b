// The kit's drawings as the trophy room inserts them: passed through the SVG
// profile of DOMPurify (the only markup a page inserts), cached by text.
import { banner, crest, defsSVG, medal } from './art.js';
import { nettoyerSvg } from '../shared/nettoyer-svg.js';

const propres = new Map();

export function sur(texte) {
  if (!texte) return '';
  let p = propres.get(texte);
  if (p === undefined) {
    p = nettoyerSvg(texte);
    if (propres.size >= 3000) propres.clear();
    propres.set(texte, p);
  }
  return p;
}

export const blason = (o) => sur(crest(o));
export const medaille = (o) => sur(medal(o));
export const banniere = (kind) => sur(banner(kind));
export const definitions = () => sur(defsSVG());
