// Capture page: draws one crest, medal or tool emblem on a transparent page
// and says where it stands, so that a picture of it can be taken. Nothing in
// Kavro loads it; our picture tests do, through window.dessiner(q).
import { crest, defsSVG, medal } from './art.js';
import { outil } from './outil.js';
import { avecDelai } from '../shared/delai.js';
import './blason.css';
import './art.css';

document.body.insertAdjacentHTML('afterbegin', defsSVG());
const scene = document.getElementById('app');

const arrondi = (x) => Math.round(x * 100) / 100;

// Where the core of each kind sits in its drawing's view box: [view box origin,
// view box size, core x, y, width, height].
const COEURS = {
  crest: [-40, 280, 0, 0, 200, 230, 300 / 280],
  medal: [-30, 260, 7, 7, 186, 186, 1],
  outil: [-8, 116, 4, 4, 92, 92, 1],
};

function attendreImage(img) {
  if (img.complete) return Promise.resolve();
  return new Promise((ok) => {
    const fin = setTimeout(ok, 4000);
    img.addEventListener('load', () => { clearTimeout(fin); ok(); }, { once: true });
    img.addEventListener('error', () => { clearTimeout(fin); ok(); }, { once: true });
  });
}

async function attendreImagesSvg(racine) {
  const images = [...racine.querySelectorAll('image')].map((el) => {
    const i = new Image();
    i.src = el.getAttribute('href') ?? '';
    return attendreImage(i);
  });
  await Promise.all(images);
}

export async function dessiner(q = {}) {
  const genre = q.kind === 'medal' || q.kind === 'outil' ? q.kind : 'crest';
  const w = Number(q.w) > 0 ? Number(q.w) : 60;
  const zoom = Number(q.zoom) > 0 ? Number(q.zoom) : 2;
  const o = { ...(q.o ?? {}), w };
  const texte = genre === 'medal' ? medal(o) : genre === 'outil' ? outil(o.k ?? o.ic ?? 'lettre', Number(o.t ?? 0), o) : crest(o);
  const marge = Math.ceil(0.45 * w);
  const [origine, vue, cx, cy, cl, ch, rapport] = COEURS[genre];
  const h = w * rapport;
  scene.style.zoom = String(zoom);
  scene.style.padding = `${marge}px`;
  scene.style.width = `${w}px`;
  scene.style.height = `${h}px`;
  scene.innerHTML = texte;
  await attendreImagesSvg(scene);
  await avecDelai(document.fonts.ready, 1500);
  await new Promise((ok) => setTimeout(ok, 30));
  const k = w / vue;
  const coeur = { x: marge + (cx - origine) * k, y: marge + (cy - origine) * k, width: cl * k, height: ch * k };
  const largeurPage = w + 2 * marge;
  const hauteurPage = h + 2 * marge;
  const x0 = Math.max(0, marge - 0.16 * w);
  const y0 = Math.max(0, marge - 0.16 * w);
  const x1 = Math.min(largeurPage, marge + w + 0.16 * w);
  const y1 = Math.min(hauteurPage, marge + h + 0.16 * w * 1.6);
  const plein = { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
  const enPixels = (r) => Object.fromEntries(Object.entries(r).map(([cle, v]) => [cle, arrondi(v * zoom)]));
  return { full: enPixels(plein), core: enPixels(coeur), zoom };
}

window.dessiner = dessiner;
try {
  window.webkit?.messageHandlers?.blason?.postMessage({ pret: true });
} catch {
  /* no native host: the page is driven by a test */
}
