// The kit's markup is the only markup the page inserts: it passes DOMPurify's SVG
// profile, and a <use> may only point at an id of the document (#…).
import DOMPurify from 'dompurify';

let purificateur = null;

function purificateurDe(fenetre) {
  if (purificateur) return purificateur;
  purificateur = DOMPurify(fenetre);
  purificateur.addHook('afterSanitizeAttributes', (noeud) => {
    for (const nom of ['href', 'xlink:href']) {
      const v = noeud.getAttribute?.(nom);
      if (v === null || v === undefined) continue;
      const interne = /^#[A-Za-z_][\w.-]*$/.test(v);
      const image = noeud.nodeName.toLowerCase() === 'image' && /^(https:\/\/|data:image\/(png|jpeg|gif|webp);)/i.test(v);
      if (!interne && !image) noeud.removeAttribute(nom);
    }
  });
  return purificateur;
}

// html: also keep plain HTML elements (the emerald orb wraps a crest in them).
export function nettoyerSvg(markup, fenetre = globalThis.window, { html = false } = {}) {
  if (typeof markup !== 'string' || !markup || !fenetre?.document) return '';
  return purificateurDe(fenetre).sanitize(markup, { USE_PROFILES: { svg: true, svgFilters: true, html }, ADD_TAGS: ['use'] });
}
