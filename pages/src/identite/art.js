// The drawing kit of clan identity and trophies: crests, player photos in
// their frames, trophy medals, the emerald orb, drawn banners and sample
// photos. Every drawing is SVG text built by a pure function from its
// parameters, so the same parameters always give the same text (random-looking
// textures use fixed seeds) and results are cached by key. The pages place the
// text with {@html}; the shared gradients and filters (defsSVG) go once at the
// start of the page; the pages that draw import ./art.css (faces and motion).
import { pathRound } from 'd3-path';
import { lireCouleur } from '../shared/lecture-serveur.js';
import { E, EMB_FAM } from './emblemes.js';
import { banner, BANNIERES, SCENE, scene } from './bannieres.js';

export { E, EMB_FAM, banner, BANNIERES, SCENE };

// ---------------------------------------------------------------- helpers

// A number printed with at most one decimal.
export function n1(x) {
  const r = Math.round(x * 10) / 10;
  return Object.is(r, -0) ? '0' : String(r);
}

export function esc(texte) {
  return String(texte).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

export function hx(c) {
  const h = String(c).replace('#', '');
  return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16));
}

export function toHex(rgb) {
  return '#' + rgb.map((v) => Math.max(0, Math.min(255, Math.round(v))).toString(16).padStart(2, '0')).join('');
}

export function mix(a, b, t) {
  const A = hx(a);
  const B = hx(b);
  return toHex(A.map((v, i) => v + (B[i] - v) * t));
}

export const light = (c, t) => mix(c, '#ffffff', t);
export const dark = (c, t) => mix(c, '#000000', t);

// Linear congruential generator: s ← (s·1664525 + 1013904223) mod 2^32.
export function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

// 2n points alternating radius r1 (even) and r2 (odd), from angle rot, step π/n.
export function starPts(cx, cy, n, r1, r2, rot = -Math.PI / 2) {
  const pts = [];
  for (let i = 0; i < 2 * n; i++) {
    const r = i % 2 ? r2 : r1;
    const a = rot + (i * Math.PI) / n;
    pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return pts;
}

// A closed outline through points, numbers with one decimal.
export function poly(pts) {
  const p = pathRound(1);
  pts.forEach(([x, y], i) => (i ? p.lineTo(x, y) : p.moveTo(x, y)));
  p.closePath();
  return p.toString();
}

// FNV-1a of a text, as 8 hex digits: the ids of a drawing come from it.
export function empreinte(texte) {
  let h = 0x811c9dc5;
  for (let i = 0; i < texte.length; i++) {
    h ^= texte.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h.toString(16).padStart(8, '0');
}

const polaire = (cx, cy, r, a) => [cx + r * Math.cos(a), cy + r * Math.sin(a)];

// ---------------------------------------------------------------- tables

export const MAT = {
  fer: ['#2c3035', '#7d848c 16%', '#dfe4e9 30%', '#6f767f 43%', '#383d43 60%', '#a9b0b8 79%', '#454b51'],
  argent: ['#6d727a', '#c9ced6 20%', '#ffffff 33%', '#a9afb8 47%', '#666c75 63%', '#e3e7ec 81%', '#80868f'],
  acier: ['#8b929b', '#e6eaee 22%', '#ffffff 34%', '#b4bac2 50%', '#7a818a 68%', '#dde2e7 86%', '#9aa1a9'],
  cobalt: ['#0a2552', '#2c6be0 22%', '#a8d0ff 35%', '#2a5cc4 49%', '#0b2a63 67%', '#5f9eff 86%', '#123370'],
  amethyste: ['#240842', '#7438d0 22%', '#e2c6ff 35%', '#6a2ec2 49%', '#2a0b52 67%', '#ac7cff 86%', '#36125f'],
  or: ['#5a3807', '#c88d25 17%', '#fff3bd 31%', '#e8b244 44%', '#7d5011 61%', '#f7d36c 80%', '#8f5c15'],
  prisme: ['#ff6a3d', '#ffd36a 17%', '#8ff5cf 34%', '#69a6ff 51%', '#c58bff 68%', '#ff74b1 84%', '#ff8a4d'],
  emeraude: ['#053b26', '#18b67a 18%', '#b9ffe3 32%', '#18b67a 46%', '#064d31 63%', '#2ee59d 82%', '#0b6b44'],
  ivoire: ['#b9ab93', '#efe6d4 25%', '#fffaf0 38%', '#d8ccb6 55%', '#a99a80 75%', '#e9dfcc'],
  noir: ['#050505', '#2c2c2e 30%', '#5a5a5e 40%', '#1c1c1e 55%', '#000000'],
  obsidienne: ['#0b0a10', '#2a2440 30%', '#0d0b14 50%', '#3b2f55 72%', '#08070c'],
  verrou: ['#4a433d', '#2c2724 45%', '#201c19'],
  rouge: ['#4a0806', '#b3241a 25%', '#ff8a6a 38%', '#c22a1e 52%', '#5c0a07 75%', '#9e1b12'],
};

export const TIER = {
  commun: { mat: 'fer', col: '#A8B0B8', nom: 'Commun', metal: 'Fer' },
  rare: { mat: 'cobalt', col: '#5AA9FF', nom: 'Rare', metal: 'Cobalt' },
  epique: { mat: 'amethyste', col: '#B07CFF', nom: 'Épique', metal: 'Améthyste' },
  legendaire: { mat: 'or', col: '#F5C451', nom: 'Légendaire', metal: 'Or' },
  mythique: { mat: 'prisme', col: '#FF8A5C', nom: 'Mythique', metal: 'Prisme' },
};
export const TIERS = ['commun', 'rare', 'epique', 'legendaire', 'mythique'];

export const SHAPE = {
  ecu: 'M28 26 H172 V108 C172 160 138 190 100 206 C62 190 28 160 28 108 Z',
  rond: 'M14 114 A86 86 0 1 0 186 114 A86 86 0 1 0 14 114 Z',
  hex: 'M100 22 L180 67 V161 L100 206 L20 161 V67 Z',
  losange: 'M100 14 L190 114 L100 214 L10 114 Z',
  pointe: 'M100 16 L178 50 L160 150 L100 210 L40 150 L22 50 Z',
  etendard: 'M30 22 H170 V206 L100 172 L30 206 Z',
  carre: 'M52 30 H148 Q180 30 180 62 V166 Q180 198 148 198 H52 Q20 198 20 166 V62 Q20 30 52 30 Z',
  cornes: 'M32 44 L14 12 L56 32 H144 L186 12 L168 44 V112 C168 160 136 190 100 206 C64 190 32 160 32 112 Z',
  etoile: poly(starPts(100, 116, 8, 100, 78)),
  ogive: 'M100 14 C150 42 178 82 178 132 C178 180 142 208 100 208 C58 208 22 180 22 132 C22 82 50 42 100 14 Z',
  insigne: 'M44 22 H156 L182 48 V118 C182 160 146 190 100 208 C54 190 18 160 18 118 V48 Z',
  medaillon: 'M100 18 C152 18 182 62 182 114 C182 168 152 212 100 212 C48 212 18 168 18 114 C18 62 48 18 100 18 Z',
};

export const SHAPE_NOM = {
  ecu: 'Écu', rond: 'Rond', hex: 'Hexagone', losange: 'Losange', pointe: 'Bouclier pointu', etendard: 'Étendard',
  carre: 'Carré arrondi', cornes: 'Écu à cornes', etoile: 'Étoile', ogive: 'Ogive', insigne: 'Insigne',
  medaillon: 'Médaillon',
};

// Monogram styles. Linux lacks the first-named faces; a look-alike follows each.
export const FONTS = [
  { nom: 'Bloc', famille: "'Barlow Condensed', sans-serif", graisse: 700 },
  { nom: 'Luxe', famille: "Didot, 'Bodoni Moda', serif", graisse: 700 },
  { nom: 'Gravé', famille: "Copperplate, Cinzel, serif", graisse: 700 },
  { nom: 'Moderne', famille: "Futura, Jost, sans-serif", graisse: 700 },
  { nom: 'Signature', famille: "'Snell Roundhand', 'Great Vibes', cursive", graisse: 900 },
  { nom: 'Slab', famille: "Rockwell, 'Roboto Slab', serif", graisse: 700 },
  { nom: 'Antique', famille: "Herculanum, 'Uncial Antiqua', serif", graisse: 400 },
  { nom: 'Choc', famille: "Impact, Anton, sans-serif", graisse: 400 },
];

export const PAT_NOM = {
  uni: 'Uni', demi: 'Demi', tierce: 'Tiercé', chevron: 'Chevron', bandes: 'Bandes', damier: 'Damier',
  rayures: 'Rayures fines', losanges: 'Losanges', ecailles: 'Écailles', carbone: 'Carbone', circuit: 'Circuit',
  bourse: 'Chiffres de bourse', graphique: 'Graphique en hausse', eclats: 'Éclats', rayons: 'Rayons',
  vagues: 'Vagues', camo: 'Camouflage', flammes: 'Flammes', etoiles: 'Étoiles', briques: 'Briques',
  grille: 'Grille', diagonale: 'Diagonale', croix: 'Croix', degrade: 'Dégradé',
};

export const DECOR = {
  lauriers: { nom: 'Lauriers', trophee: 'Top 10 % de la saison' },
  ailes: { nom: 'Ailes', trophee: 'Ghost' },
  flammes: { nom: 'Flammes', trophee: 'La flamme · palier Or' },
  chaines: { nom: 'Chaînes', trophee: 'Lock-in · 10 lock-ins' },
  couronne: { nom: 'Couronne', trophee: 'Empire' },
  pointes: { nom: 'Pointes', trophee: "Clan d'élite" },
  rayons: { nom: 'Rayons', trophee: '5 AM Club' },
  aura: { nom: 'Aura', trophee: 'Clan champion' },
};
// The order decors are drawn in, whatever the order of a crest's list.
export const DECOR_ORDRE = ['aura', 'rayons', 'flammes', 'ailes', 'pointes', 'chaines', 'lauriers', 'couronne'];

// Inner field of each medal tier: a radial gradient of three colours.
const CHAMP_MEDAILLE = {
  commun: ['#5f666f', '#30353b', '#15171a'],
  rare: ['#3f86ff', '#123c8f', '#071a40'],
  epique: ['#c9a2ff', '#6a2ec2', '#2a0b52'],
  legendaire: ['#8a5f1c', '#432a08', '#1c1003'],
  mythique: ['#555555', '#222222', '#000000'],
};

// ---------------------------------------------------------------- shared definitions

function stops(liste) {
  return liste
    .map((s, i) => {
      const [c, off] = s.split(' ');
      const o = off ?? `${n1((i / (liste.length - 1)) * 100)}%`;
      return `<stop offset="${o}" stop-color="${c}"/>`;
    })
    .join('');
}

const stop = (o, c, a = 1) => `<stop offset="${o}" stop-color="${c}" stop-opacity="${a}"/>`;

function filtreRelief(id, flou, hauteur, elevation, exposant, elevationReflet) {
  return `<filter id="${id}" x="-15%" y="-15%" width="130%" height="130%" color-interpolation-filters="sRGB">` +
    `<feGaussianBlur in="SourceAlpha" stdDeviation="${flou}" result="b"/>` +
    `<feDiffuseLighting in="b" surfaceScale="${hauteur}" diffuseConstant="1" lighting-color="#ffffff" result="d">` +
    `<feDistantLight azimuth="235" elevation="${elevation}"/></feDiffuseLighting>` +
    `<feSpecularLighting in="b" surfaceScale="${hauteur}" specularConstant="0.9" specularExponent="${exposant}" lighting-color="#ffffff" result="s">` +
    `<feDistantLight azimuth="235" elevation="${elevationReflet}"/></feSpecularLighting>` +
    `<feComposite in="s" in2="SourceAlpha" operator="in" result="s2"/>` +
    `<feComposite in="SourceGraphic" in2="d" operator="arithmetic" k1="1.22" k2="0" k3="0" k4="0" result="l"/>` +
    `<feComposite in="l" in2="SourceAlpha" operator="in" result="l2"/>` +
    `<feComposite in="s2" in2="l2" operator="arithmetic" k1="0" k2="0.75" k3="1" k4="0"/></filter>`;
}

function filtreBrosse(id, frequence, graine, couleur) {
  const rvb = couleur === 'blanc' ? '0 0 0 0 1  0 0 0 0 1  0 0 0 0 1' : '0 0 0 0 0  0 0 0 0 0  0 0 0 0 0';
  return `<filter id="${id}" x="0" y="0" width="100%" height="100%">` +
    `<feTurbulence type="fractalNoise" baseFrequency="${frequence}" numOctaves="2" seed="${graine}"/>` +
    `<feColorMatrix values="${rvb}  0 0 0 0.9 -0.35"/>` +
    `<feComposite in2="SourceAlpha" operator="in"/></filter>`;
}

let defsCache = '';

export function defsSVG() {
  if (defsCache) return defsCache;
  let d = '';
  for (const [nom, liste] of Object.entries(MAT)) {
    d += `<linearGradient id="m-${nom}" x1="0" y1="0" x2="1" y2="1">${stops(liste)}</linearGradient>`;
    d += `<linearGradient id="mv-${nom}" x1="0" y1="0" x2="0" y2="1">${stops(liste)}</linearGradient>`;
  }
  d += `<linearGradient id="bev" x1="0" y1="0" x2="0" y2="1">${stop(0, '#fff', 0.7)}${stop(0.35, '#fff', 0)}${stop(0.7, '#000', 0)}${stop(1, '#000', 0.7)}</linearGradient>`;
  d += `<linearGradient id="bevU" x1="0" y1="1" x2="0" y2="0">${stop(0, '#fff', 0.7)}${stop(0.35, '#fff', 0)}${stop(0.7, '#000', 0)}${stop(1, '#000', 0.7)}</linearGradient>`;
  d += `<linearGradient id="gl" x1="0" y1="0" x2="0" y2="1">${stop(0, '#fff', 0.34)}${stop(0.46, '#fff', 0.06)}${stop(0.47, '#fff', 0)}${stop(1, '#fff', 0)}</linearGradient>`;
  d += `<radialGradient id="vig" cx="0.5" cy="0.42" r="0.62">${stop(0.55, '#000', 0)}${stop(1, '#000', 0.55)}</radialGradient>`;
  d += `<radialGradient id="pit" cx="0.5" cy="0.5" r="0.5">${stop(0, '#000', 0.55)}${stop(0.7, '#000', 0.2)}${stop(1, '#000', 0)}</radialGradient>`;
  d += `<radialGradient id="enam" cx="0.38" cy="0.28" r="0.55">${stop(0, '#fff', 0.42)}${stop(0.5, '#fff', 0.06)}${stop(1, '#fff', 0)}</radialGradient>`;
  d += `<linearGradient id="sheen" x1="0" y1="0" x2="1" y2="0">${stop(0, '#fff', 0)}${stop(0.5, '#fff', 0.55)}${stop(1, '#fff', 0)}</linearGradient>`;
  for (const [t, [a, b, c]] of Object.entries(CHAMP_MEDAILLE)) {
    d += `<radialGradient id="mf-${t}" cx="0.42" cy="0.36" r="0.7">${stop(0, a)}${stop(0.55, b)}${stop(1, c)}</radialGradient>`;
  }
  d += `<radialGradient id="mf-special" cx="0.42" cy="0.36" r="0.72">${stop(0, '#6fe9bb')}${stop(0.4, '#17a871')}${stop(0.75, '#0a6a45')}${stop(1, '#032a1b')}</radialGradient>`;
  d += `<radialGradient id="mf-verrou" cx="0.42" cy="0.36" r="0.7">${stop(0, '#2a2522')}${stop(0.6, '#1b1815')}${stop(1, '#0e0c0a')}</radialGradient>`;
  d += `<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">${stop(0, '#fff', 1)}${stop(0.4, '#fff', 0.35)}${stop(1, '#fff', 0)}</radialGradient>`;
  d += `<clipPath id="ecu-medaille"><path d="${SHAPE.ecu}"/></clipPath>`;
  d += `<clipPath id="disque-medaille"><circle cx="100" cy="100" r="55"/></clipPath>`;
  d += `<clipPath id="disque-special"><circle cx="100" cy="100" r="63"/></clipPath>`;
  d += `<filter id="ds" x="-30%" y="-30%" width="160%" height="170%"><feDropShadow dx="0" dy="7" stdDeviation="7" flood-color="#000" flood-opacity="0.6"/></filter>`;
  d += `<filter id="ds2" x="-40%" y="-40%" width="180%" height="190%"><feDropShadow dx="0" dy="18" stdDeviation="18" flood-color="#000" flood-opacity="0.7"/></filter>`;
  for (const f of [8, 20, 3, 2]) {
    d += `<filter id="bl${f}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${f}"/></filter>`;
  }
  d += `<filter id="grain" x="0" y="0" width="100%" height="100%"><feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="4" result="t"/>` +
    `<feColorMatrix in="t" type="matrix" values="0.33 0.33 0.33 0 0  0.33 0.33 0.33 0 0  0.33 0.33 0.33 0 0  0 0 0 0 0.09"/>` +
    `<feComposite in2="SourceAlpha" operator="in"/></filter>`;
  d += filtreRelief('relief', 1.7, 3.2, 52, 22, 40);
  d += filtreRelief('reliefB', 3.2, 5, 50, 26, 38);
  d += filtreBrosse('brushW', '0.006 0.55', 7, 'blanc');
  d += filtreBrosse('brushK', '0.008 0.7', 19, 'noir');
  d += `<filter id="inset" x="-10%" y="-10%" width="120%" height="120%"><feComponentTransfer in="SourceAlpha"><feFuncA type="table" tableValues="1 0"/></feComponentTransfer>` +
    `<feGaussianBlur stdDeviation="4"/><feOffset dx="1" dy="3" result="o"/><feFlood flood-color="#000" flood-opacity="0.75"/>` +
    `<feComposite in2="o" operator="in"/><feComposite in2="SourceAlpha" operator="in" result="i"/>` +
    `<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="i"/></feMerge></filter>`;
  d += `<filter id="flam" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB"><feColorMatrix type="hueRotate" values="-12"/><feColorMatrix type="saturate" values="1.6"/></filter>`;
  defsCache = `<svg class="art-defs" xmlns="http://www.w3.org/2000/svg" width="0" height="0" aria-hidden="true" focusable="false"><defs>${d}</defs></svg>`;
  return defsCache;
}

// A diagonal gradient made from one colour.
export function tint(c, id) {
  return `<linearGradient id="${id}" x1="0" y1="0" x2="1" y2="1">${stop(0, light(c, 0.5))}${stop(0.28, c)}${stop(0.5, dark(c, 0.32))}${stop(0.72, light(c, 0.28))}${stop(1, dark(c, 0.45))}</linearGradient>`;
}

// ---------------------------------------------------------------- cache

const CACHE = new Map();
const CACHE_MAX = 4000;

function enCache(cle, faire) {
  if (cle === null) return faire();
  const deja = CACHE.get(cle);
  if (deja !== undefined) return deja;
  const texte = faire();
  if (CACHE.size >= CACHE_MAX) CACHE.clear();
  CACHE.set(cle, texte);
  return texte;
}

function cleDe(genre, o) {
  try {
    if (o && typeof o.photo === 'function') return null;
    return genre + ':' + JSON.stringify(o ?? {});
  } catch {
    return null;
  }
}

// ---------------------------------------------------------------- emblems and letters

const TON = ['', 'rgba(0,0,0,.34)', 'rgba(255,255,255,.26)', 'rgba(8,5,3,.78)'];

function couche(l, remplissage, trait) {
  const tr = l.tr ? ` transform="${l.tr}"` : '';
  if (l.s) return `<path d="${l.d}" fill="none" stroke="${trait ?? remplissage}" stroke-width="${l.s}" stroke-linecap="round" stroke-linejoin="round"${tr}/>`;
  return `<path d="${l.d}" fill="${remplissage}"${tr}/>`;
}

// Emblem `name` in its 100 × 100 box. o: {locked, rim, flat}.
export function emblem(name, fill, o = {}) {
  const e = Object.hasOwn(E, name) ? E[name] : null;
  if (!e) return '';
  const regle = e.eo ? ' fill-rule="evenodd" clip-rule="evenodd"' : '';
  const tr = e.tr ? ` transform="${e.tr}"` : '';
  const couches = e.l;
  if (o.locked) {
    const c = couches
      .map((l) => (l.s ? couche(l, '#16120f') : couche(l, '#16120f').replace('/>', ' stroke="#4d453e" stroke-width="2"/>')))
      .join('');
    return `<g${tr}${regle}>${c}</g>`;
  }
  const ombre = couches.map((l) => couche(l, '#000')).join('');
  let g = '';
  if (o.rim) {
    g += couches
      .filter((l) => l.t !== 3)
      .map((l) => {
        const trc = l.tr ? ` transform="${l.tr}"` : '';
        return `<path d="${l.d}" fill="${l.s ? 'none' : o.rim}" stroke="${o.rim}" stroke-width="${l.s ? n1(l.s + 3.2) : 3.6}" stroke-linecap="round" stroke-linejoin="round"${trc}/>`;
      })
      .join('');
  }
  g += couches.map((l) => couche(l, l.t === 3 ? TON[3] : fill)).join('');
  g += couches.filter((l) => l.t === 1 || l.t === 2).map((l) => couche(l, TON[l.t])).join('');
  if (e.x) {
    g += `<path d="${e.x}" fill="none" stroke="rgba(255,255,255,.32)" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round" transform="translate(.5 .9)"/>`;
    g += `<path d="${e.x}" fill="none" stroke="rgba(10,6,3,.72)" stroke-width="2.1" stroke-linecap="round" stroke-linejoin="round"/>`;
  }
  if (e.h) g += `<path d="${e.h}" fill="none" stroke="rgba(255,255,255,.6)" stroke-width="1.6" stroke-linecap="round"/>`;
  const relief = o.flat ? '' : ' filter="url(#relief)"';
  return `<g${tr}${regle}><g transform="translate(1.8 4)" opacity=".62" filter="url(#bl2)">${ombre}</g><g${relief}>${g}</g></g>`;
}

// At most three letters, digits or "&", upper-case.
export function lettres(texte) {
  return [...String(texte ?? '').toUpperCase()].filter((c) => /[\p{L}\p{N}&]/u.test(c)).slice(0, 3).join('');
}

export function monogram(text, fill, style, o = {}) {
  const l = lettres(text);
  if (!l) return '';
  const n = [...l].length;
  const taille = n === 1 ? 82 : n === 2 ? 62 : 46;
  const f = FONTS[style] ?? FONTS[0];
  const police = `font-family="${esc(f.famille)}" font-weight="${f.graisse}" font-size="${taille}" text-anchor="middle"`;
  const y = n1(50 + taille * 0.36);
  const t = esc(l);
  const bord = o.rim ? ` stroke="${o.rim}" stroke-width="4" paint-order="stroke" stroke-linejoin="round"` : '';
  return `<g><text x="51.8" y="${n1(50 + taille * 0.36 + 4)}" ${police} fill="#000" opacity=".6" filter="url(#bl2)">${t}</text>` +
    `<text x="50" y="${y}" ${police} fill="${fill}"${bord} filter="url(#relief)">${t}</text></g>`;
}

// ---------------------------------------------------------------- patterns

function semis(kind) {
  return rng(kind.length * 131 + 7);
}

const PATTERNS = {
  demi: (c) => `<rect x="100" y="0" width="100" height="230" fill="${c}"/>`,
  tierce: (c) => `<rect x="0" y="80" width="200" height="66" fill="${c}"/><rect x="0" y="80" width="200" height="4" fill="#fff" opacity=".12"/>`,
  chevron: (c) => `<path d="M0 142 L100 72 L200 142 V188 L100 118 L0 188 Z" fill="${c}"/>`,
  diagonale: (c) => `<path d="M0 0 H200 L0 230 Z" fill="${c}"/>`,
  croix: (c) => `<rect x="84" y="0" width="32" height="230" fill="${c}"/><rect x="0" y="92" width="200" height="32" fill="${c}"/>`,
  bandes: (c) => {
    let s = '';
    for (let x = -204; x <= 238; x += 68) s += `<path d="M${x} 0 h34 l230 230 h-34 Z"/>`;
    return `<g fill="${c}">${s}</g>`;
  },
  damier: (c) => {
    let s = '';
    for (let col = 0; col < 10; col++) for (let row = 0; row < 12; row++) if ((col + row) % 2) s += `M${col * 20} ${row * 20}h20v20h-20Z`;
    return `<path d="${s}" fill="${c}"/>`;
  },
  rayures: (c) => {
    let s = '';
    for (let x = 4; x < 200; x += 12) s += `M${x} 0h4v230h-4Z`;
    return `<path d="${s}" fill="${c}"/>`;
  },
  grille: (c) => {
    let s = '';
    for (let x = 0; x <= 200; x += 20) s += `M${x} 0V230`;
    for (let y = 0; y <= 230; y += 20) s += `M0 ${y}H200`;
    return `<path d="${s}" stroke="${c}" stroke-width="2" fill="none"/>`;
  },
  briques: (c) => {
    const r = semis('briques');
    let s = '';
    for (let row = 0; row * 20 < 230; row++) {
      for (let x = row % 2 ? -20 : 0; x < 200; x += 40) {
        s += `<rect x="${x + 2}" y="${row * 20 + 2}" width="36" height="16" rx="1.5" opacity="${n1(0.55 + r() * 0.45)}"/>`;
      }
    }
    return `<g fill="${c}">${s}</g>`;
  },
  losanges: (c) => {
    let s = '';
    for (let col = 0; col < 7; col++) {
      for (let row = 0; row < 9; row++) {
        if ((col + row) % 2) continue;
        const x = col * 34;
        const y = row * 30;
        s += `M${x} ${y - 15}L${x + 17} ${y}L${x} ${y + 15}L${x - 17} ${y}Z`;
      }
    }
    let l = '';
    for (let k = -230; k < 230; k += 34) l += `M${k} 0L${k + 230} 230M${k + 230} 0L${k} 230`;
    return `<path d="${s}" fill="${c}"/><path d="${l}" stroke="${c}" stroke-width="1" opacity=".6" fill="none"/>`;
  },
  ecailles: (c) => {
    let s = '';
    for (let row = 0; row < 14; row++) {
      for (let col = -1; col < 10; col++) {
        const x = col * 22 + (row % 2 ? 11 : 0) + 11;
        const y = row * 18;
        const op = n1(0.5 + ((Math.abs(col) * row) % 3) * 0.2);
        s += `<path d="M${x - 11} ${y} A11 11 0 0 0 ${x + 11} ${y} Z" fill="${c}" opacity="${op}" stroke="rgba(0,0,0,.35)" stroke-width="1"/>`;
      }
    }
    return `<g>${s}</g>`;
  },
  carbone: (c) => {
    let s = '';
    for (let col = 0; col < 20; col++) {
      for (let row = 0; row < 23; row++) {
        const x = col * 10;
        const y = row * 10;
        const clair = (col + row) % 2 === 0;
        s += clair ? `<rect x="${x}" y="${y}" width="10" height="10" fill="${c}" opacity=".55"/>` : `<rect x="${x}" y="${y}" width="10" height="10" fill="#000" opacity=".25"/>`;
        s += clair ? `<rect x="${x + 1}" y="${y + 2}" width="8" height="1.5" fill="#fff" opacity=".08"/>` : `<rect x="${x + 2}" y="${y + 1}" width="1.5" height="8" fill="#fff" opacity=".06"/>`;
      }
    }
    return `<g>${s}</g>`;
  },
  circuit: (c) => {
    const r = semis('circuit');
    let s = '';
    let anneaux = '';
    for (let i = 0; i < 22; i++) {
      let x = Math.floor(r() * 11) * 20;
      let y = Math.floor(r() * 12) * 20;
      const p = pathRound(1);
      p.moveTo(x, y);
      for (let k = 0; k < 4; k++) {
        const d = [20, 40, 60][Math.floor(r() * 3)] * (r() < 0.5 ? -1 : 1);
        if (k % 2 === 0) x += d;
        else y += d;
        p.lineTo(x, y);
      }
      s += p.toString();
      anneaux += `<circle cx="${x}" cy="${y}" r="4.5"/>`;
    }
    return `<g stroke="${c}" stroke-width="3" fill="none" stroke-linejoin="round"><path d="${s}"/>${anneaux}</g>`;
  },
  bourse: (c) => {
    const r = semis('bourse');
    let s = '';
    for (let y = 14; y < 230; y += 17) {
      const nombres = [];
      for (let k = 0; k < 4; k++) {
        const signe = r() > 0.4 ? '+' : '−';
        nombres.push(signe + (r() * 9).toFixed(1));
      }
      s += `<text x="4" y="${y}" opacity="${n1(0.35 + r() * 0.6)}">${nombres.join(' ')}</text>`;
    }
    return `<g fill="${c}" font-family="monospace" font-weight="700" font-size="12.5">${s}</g>`;
  },
  graphique: (c) => {
    const r = semis('graphique');
    const p = pathRound(1);
    const pts = [[0, 200]];
    let y = 200;
    for (let x = 14; x <= 210; x += 14) {
      y -= 4 + (r() - 0.3) * 22;
      pts.push([x, y]);
    }
    pts.forEach(([a, b], i) => (i ? p.lineTo(a, b) : p.moveTo(a, b)));
    const ligne = p.toString();
    const aire = ligne + 'L210 230L0 230Z';
    return `<path d="M0 40H200M0 80H200M0 120H200M0 160H200" stroke="${c}" stroke-width="1" opacity=".5" fill="none"/>` +
      `<path d="${aire}" fill="${c}" opacity=".55"/><path d="${ligne}" stroke="${c}" stroke-width="4" fill="none" stroke-linejoin="round"/>`;
  },
  eclats: (c) => {
    const r = semis('eclats');
    let s = '';
    for (let i = 0; i < 26; i++) {
      const x = r() * 200;
      const y = r() * 230;
      const a = r() * Math.PI * 2;
      const d = 30 + r() * 50;
      const p2 = polaire(x, y, d, a);
      const p3 = polaire(x, y, d * 0.6, a + 0.5);
      s += `<path d="${poly([[x, y], p2, p3])}" opacity="${n1(0.35 + r() * 0.6)}"/>`;
    }
    return `<g fill="${c}">${s}</g>`;
  },
  rayons: (c) => {
    let s = '';
    for (let i = 0; i < 20; i += 2) {
      const a0 = (i * Math.PI * 2) / 20;
      const a1 = ((i + 1) * Math.PI * 2) / 20;
      s += poly([[100, 114], polaire(100, 114, 320, a0), polaire(100, 114, 320, a1)]);
    }
    return `<path d="${s}" fill="${c}"/>`;
  },
  vagues: (c) => {
    let s = '';
    for (let y = 10; y < 240; y += 20) {
      s += `M-10 ${y}`;
      for (let x = -10; x < 210; x += 25) s += `q6.3 -12 12.5 0t12.5 0`;
    }
    return `<path d="${s}" stroke="${c}" stroke-width="6" fill="none" stroke-linecap="round"/>`;
  },
  camo: (c) => {
    const r = semis('camo');
    const teintes = [c, dark(c, 0.35), light(c, 0.2)];
    let s = '';
    for (let i = 0; i < 30; i++) {
      const x = r() * 200;
      const y = r() * 230;
      const k = 0.6 + r() * 0.6;
      const pts = [];
      for (let j = 0; j < 7; j++) pts.push(polaire(x, y, (14 + r() * 26) * k, (j * Math.PI * 2) / 7));
      const t = teintes[i % 3];
      s += `<path d="${poly(pts)}" fill="${t}" stroke="${t}" stroke-width="10" stroke-linejoin="round"/>`;
    }
    return `<g>${s}</g>`;
  },
  flammes: (c) => {
    const r = semis('flammes');
    let s = '';
    for (let i = 0; i < 9; i++) {
      const x = i * 25;
      const h = 70 + r() * 90;
      const p = pathRound(1);
      p.moveTo(x - 14, 232);
      p.bezierCurveTo(x - 18, 232 - h * 0.45, x + 8, 232 - h * 0.6, x, 232 - h);
      p.bezierCurveTo(x + 20, 232 - h * 0.62, x + 18, 232 - h * 0.3, x + 14, 232);
      p.closePath();
      s += `<path d="${p}" opacity="${n1(0.6 + r() * 0.4)}"/>`;
    }
    return `<g fill="${c}">${s}</g>`;
  },
  etoiles: (c) => {
    const r = semis('etoiles');
    let s = '';
    for (let i = 0; i < 26; i++) {
      const x = r() * 200;
      const y = r() * 230;
      const r1 = 4 + r() * 9;
      const r2 = 2 + r() * 3;
      s += `<path d="${poly(starPts(x, y, 5, r1, r2))}" opacity="${n1(0.4 + r() * 0.6)}"/>`;
    }
    return `<g fill="${c}">${s}</g>`;
  },
  degrade: (c, id) =>
    `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1">${stop(0.15, c, 0)}${stop(1, c, 1)}</linearGradient><rect width="200" height="230" fill="url(#${id})"/>`,
};

// The pattern's elements in the 200 × 230 box; "uni" and unknown keys give "".
export function pattern(kind, colour, id = 'pat-' + empreinte(String(kind) + String(colour))) {
  if (!Object.hasOwn(PATTERNS, kind)) return '';
  return PATTERNS[kind](lireCouleur(colour, '#1a0d07'), id);
}

// ---------------------------------------------------------------- decors

function feuille(x, y, a, long, large) {
  const p = [];
  const pas = 6;
  for (let i = 0; i <= pas; i++) {
    const t = i / pas;
    p.push([t * long, -Math.sin(t * Math.PI) * large]);
  }
  for (let i = pas - 1; i > 0; i--) {
    const t = i / pas;
    p.push([t * long, Math.sin(t * Math.PI) * large]);
  }
  const c = Math.cos(a);
  const s = Math.sin(a);
  return poly(p.map(([u, v]) => [x + u * c - v * s, y + u * s + v * c]));
}

const DECORS = {
  aura: () => {
    let rayons = '';
    for (let i = 0; i < 18; i++) {
      const a = (i * Math.PI * 2) / 18;
      const d = poly([[100, 114], polaire(100, 114, 190, a - 0.05), polaire(100, 114, 190, a + 0.05)]);
      rayons += `<path d="${d}" fill="#fff" opacity="${i % 2 ? '.03' : '.06'}"/>`;
    }
    return `<circle cx="100" cy="114" r="118" fill="url(#m-prisme)" filter="url(#bl20)" opacity=".75"/><g class="art-spin">${rayons}</g>`;
  },
  rayons: (m) => {
    let d = '';
    for (let i = 0; i < 24; i++) {
      const a = (i * Math.PI * 2) / 24 - Math.PI / 2;
      const pair = i % 2 === 0;
      const hw = pair ? 0.15 : 0.1;
      d += poly([polaire(100, 114, 70, a - hw), polaire(100, 114, pair ? 150 : 132, a), polaire(100, 114, 70, a + hw)]);
    }
    return `<path d="${d}" fill="${m}" stroke="rgba(0,0,0,.55)" stroke-width="1.2" filter="url(#relief)"/>`;
  },
  flammes: () => {
    let d = '';
    for (let i = 0; i < 13; i++) {
      const a = Math.PI + (i * Math.PI) / 12;
      const r1 = 138 + (i % 3) * 10;
      const p = pathRound(1);
      const [bx1, by1] = polaire(100, 122, 80, a - 0.16);
      const [bx2, by2] = polaire(100, 122, 80, a + 0.16);
      const [tx, ty] = polaire(100, 122, r1, a + 0.05);
      const [c1x, c1y] = polaire(100, 122, (80 + r1) / 2, a - 0.2);
      const [c2x, c2y] = polaire(100, 122, (80 + r1) / 2, a + 0.14);
      p.moveTo(bx1, by1);
      p.quadraticCurveTo(c1x, c1y, tx, ty);
      p.quadraticCurveTo(c2x, c2y, bx2, by2);
      p.closePath();
      d += p.toString();
    }
    return `<ellipse cx="100" cy="60" rx="110" ry="70" fill="#ff6a3d" filter="url(#bl20)" opacity=".55"/>` +
      `<g filter="url(#flam)"><path d="${d}" fill="url(#m-or)" stroke="rgba(60,20,0,.5)" stroke-width="1"/></g>`;
  },
  ailes: (m) => {
    const angles = [-62, -44, -26, -8, 10, 28, 46];
    const longueurs = [70, 86, 100, 108, 102, 88, 70];
    let droite = '';
    let gauche = '';
    angles.forEach((deg, i) => {
      const a = (deg * Math.PI) / 180;
      droite += feuille(160, 96, a, longueurs[i], 9);
      gauche += feuille(40, 96, Math.PI - a, longueurs[i], 9);
    });
    return `<path d="${gauche}${droite}" fill="${m}" stroke="rgba(0,0,0,.5)" stroke-width="1.2" filter="url(#relief)"/>`;
  },
  pointes: (m) => {
    let d = '';
    for (let i = 0; i < 11; i++) {
      const a = Math.PI + (i * Math.PI) / 10;
      const hw = 0.11;
      d += poly([polaire(100, 120, 74, a - hw), polaire(100, 120, i % 2 ? 128 : 148, a), polaire(100, 120, 74, a + hw)]);
    }
    return `<path d="${d}" fill="${m}" stroke="rgba(0,0,0,.55)" stroke-width="1.2" filter="url(#relief)"/>`;
  },
  chaines: (m) => {
    let s = '';
    for (let i = 0; i < 15; i++) {
      const a = 0.08 * Math.PI + (i * 0.84 * Math.PI) / 14;
      const [x, y] = polaire(100, 118, 104, a);
      const [rx, ry] = i % 2 ? [5, 11] : [11, 6];
      const rot = n1((a * 180) / Math.PI + 90);
      s += `<ellipse cx="${n1(x)}" cy="${n1(y)}" rx="${rx}" ry="${ry}" transform="rotate(${rot} ${n1(x)} ${n1(y)})"/>`;
    }
    return `<g fill="none" stroke="rgba(0,0,0,.6)" stroke-width="7.5">${s}</g><g fill="none" stroke="${m}" stroke-width="5" filter="url(#relief)">${s}</g>`;
  },
  lauriers: (m) => {
    let tiges = '';
    let feuilles = '';
    for (const cote of [1, -1]) {
      const p = pathRound(1);
      for (let k = 0; k <= 24; k++) {
        const phi = ((6 + (k * 140) / 24) * Math.PI) / 180;
        const r = 92 + (k / 24) * 24;
        const x = 100 + cote * r * Math.sin(phi);
        const y = 122 + r * Math.cos(phi);
        if (k) p.lineTo(x, y);
        else p.moveTo(100 + cote * 6, 214);
      }
      tiges += p.toString();
      for (let i = 0; i < 11; i++) {
        const phi = ((12 + 13 * i) * Math.PI) / 180;
        const x = 100 + cote * 112 * Math.sin(phi);
        const y = 122 + 112 * Math.cos(phi);
        // The stem runs upward: its direction is the tangent of the circle.
        const tangente = Math.atan2(-Math.sin(phi), cote * Math.cos(phi));
        feuilles += feuille(x, y, tangente + 0.75 * cote, 24, 6.5) + feuille(x, y, tangente - 0.75 * cote, 24, 6.5);
      }
    }
    return `<path d="${tiges}" fill="none" stroke="${m}" stroke-width="4" stroke-linecap="round"/>` +
      `<path d="${feuilles}" fill="${m}" stroke="rgba(0,0,0,.45)" stroke-width="1" filter="url(#relief)"/>`;
  },
  couronne: () => `<g transform="translate(58 -46) scale(.84)">${emblem('couronne', 'url(#m-or)', { rim: 'rgba(40,20,0,.6)' })}</g>`,
};

export function decors(liste, materiau) {
  const voulus = new Set(Array.isArray(liste) ? liste : []);
  const m = `url(#m-${materiau === 'fer' ? 'acier' : materiau})`;
  return DECOR_ORDRE.filter((k) => voulus.has(k)).map((k) => `<g class="decor-${k}">${DECORS[k](m)}</g>`).join('');
}

// ---------------------------------------------------------------- crest

const ADRESSE_PHOTO = /^(https?:\/\/|data:image\/|scene:[a-z]+$)/i;

function tailleOu(w, defaut) {
  const x = Number(w);
  return Number.isFinite(x) && x > 0 ? x : defaut;
}

function lireOptionsBlason(o) {
  const shape = Object.hasOwn(SHAPE, o.shape) ? o.shape : 'ecu';
  const tier = Object.hasOwn(TIER, o.tier) ? o.tier : 'commun';
  const frame = typeof o.frame === 'string' && Object.hasOwn(MAT, o.frame) ? o.frame : TIER[tier].mat;
  const em = typeof o.em === 'string' && Object.hasOwn(MAT, o.em) ? o.em : 'argent';
  const c3 = o.c3 == null ? null : lireCouleur(o.c3, null);
  const photo = typeof o.photo === 'function' ? o.photo : typeof o.photo === 'string' && ADRESSE_PHOTO.test(o.photo.trim()) ? o.photo.trim() : null;
  const crop = o.crop && typeof o.crop === 'object' ? o.crop : {};
  const nombre = (v, d) => (Number.isFinite(Number(v)) ? Number(v) : d);
  return {
    shape, tier, frame, em, c3, photo,
    c1: lireCouleur(o.c1, '#7a1d14'),
    c2: lireCouleur(o.c2, '#1a0d07'),
    pat: typeof o.pat === 'string' ? o.pat : 'uni',
    emb: o.emb === undefined || o.emb === null ? 'couronne' : String(o.emb),
    mono: lettres(o.mono),
    font: Number.isInteger(o.font) && FONTS[o.font] ? o.font : 0,
    decor: Array.isArray(o.decor) ? o.decor : [],
    crop: { x: nombre(crop.x, 0), y: nombre(crop.y, 0), zoom: nombre(crop.zoom, 1) || 1 },
    initials: o.initials == null ? '' : [...String(o.initials).toUpperCase()].slice(0, 3).join(''),
    w: tailleOu(o.w, 200),
  };
}

const autour = (s, cx = 100, cy = 114) => `translate(${cx} ${cy}) scale(${s}) translate(${-cx} ${-cy})`;

function champ(b, id) {
  const clip = `clip-path="url(#${id}-c)"`;
  let f = '';
  if (typeof b.photo === 'function') {
    f += `<rect width="200" height="230" fill="#15110e"/><g transform="translate(14 16)">${b.photo(172, 196)}</g><rect width="200" height="230" fill="url(#vig)" opacity=".7"/>`;
  } else if (b.photo) {
    const cadre = `translate(${n1(100 + b.crop.x * 100)} ${n1(115 + b.crop.y * 115)}) scale(${n1(b.crop.zoom * 100) / 100}) translate(-100 -115)`;
    const sc = /^scene:/i.test(b.photo) ? b.photo.slice(6).toLowerCase() : null;
    const image = sc
      ? `<g transform="translate(-15 0) scale(.575)">${scene(sc)}</g>`
      : `<image href="${esc(b.photo)}" x="0" y="0" width="200" height="230" preserveAspectRatio="xMidYMid slice"/>`;
    f += `<rect width="200" height="230" fill="#15110e"/><g transform="${cadre}">${image}</g><rect width="200" height="230" fill="url(#vig)" opacity=".45"/>`;
  } else if (b.initials) {
    const n = [...b.initials].length;
    const taille = n > 2 ? 74 : 92;
    const y = b.shape === 'rond' ? 142 : 146;
    f += `<rect width="200" height="230" fill="url(#${id}-f)"/><rect width="200" height="230" fill="url(#vig)" opacity=".6"/>`;
    f += `<text x="100" y="${y}" text-anchor="middle" font-family="'Barlow Condensed', sans-serif" font-weight="700" font-size="${taille}" fill="#F8F4F0">${esc(b.initials)}</text>`;
  } else {
    f += `<rect width="200" height="230" fill="url(#${id}-f)"/>`;
    const motif = pattern(b.pat, b.c2, `${id}-p`);
    if (motif) f += `<g opacity=".92">${motif}</g>`;
    f += `<rect width="200" height="230" fill="#000" filter="url(#grain)"/><rect width="200" height="230" fill="url(#vig)"/>`;
    const k = b.shape === 'losange' || b.shape === 'etoile' ? 0.74 : ['hex', 'rond', 'medaillon'].includes(b.shape) ? 0.9 : 0.94;
    const cy = b.shape === 'cornes' || b.shape === 'etendard' ? 110 : 116;
    const remplissage = b.c3 ? `url(#${id}-t)` : `url(#m-${b.em})`;
    const bord = b.c3 ? `url(#m-${b.em})` : undefined;
    const dessin = b.mono
      ? monogram(b.mono, remplissage, b.font, { rim: bord })
      : b.emb
        ? emblem(b.emb, remplissage, { rim: bord, flat: b.w < 70 })
        : '';
    if (dessin) f += `<g transform="translate(100 ${cy}) scale(${n1(k * 128) / 100}) translate(-50 -50)">${dessin}</g>`;
  }
  return `<g ${clip}>${f}</g>`;
}

function etincelle(x, y, r, classe = 'art-pulse') {
  return `<path class="${classe}" d="${poly(starPts(x, y, 4, r, r * 0.22))}" fill="#fff"/>`;
}

function dessinerBlason(o) {
  const b = lireOptionsBlason(o);
  const id = 'k' + empreinte(JSON.stringify({ ...b, photo: typeof b.photo === 'function' ? String(b.photo) : b.photo }));
  const forme = SHAPE[b.shape];
  let defs = `<clipPath id="${id}-c"><path d="${forme}"/></clipPath>`;
  defs += `<radialGradient id="${id}-f" cx="0.45" cy="0.32" r="0.8">${stop(0, light(b.c1, 0.22))}${stop(0.55, b.c1)}${stop(1, dark(b.c1, 0.55))}</radialGradient>`;
  if (b.c3) defs += tint(b.c3, `${id}-t`);
  let s = decors(b.decor, b.frame);
  const cadre = `url(#m-${b.frame})`;
  s += `<path d="${forme}" transform="${autour(1.13)}" fill="${cadre}" filter="url(#ds2)"/>`;
  if (b.w >= 70) s += `<path d="${forme}" transform="${autour(1.13)}" fill="${cadre}" filter="url(#reliefB)"/>`;
  s += `<path d="${forme}" transform="${autour(1.13)}" fill="none" stroke="rgba(0,0,0,.55)" stroke-width="1.2"/>`;
  if (b.frame === 'prisme') s += `<path d="${forme}" transform="${autour(1.095)}" fill="none" stroke="#fff" stroke-opacity=".75" stroke-width="1.2"/>`;
  s += `<path d="${forme}" transform="${autour(1.05)}" fill="#0b0907"/>`;
  s += champ(b, id);
  s += `<path d="${forme}" fill="url(#gl)" clip-path="url(#${id}-c)"/>`;
  if (b.tier === 'legendaire' || b.tier === 'mythique') {
    s += `<g clip-path="url(#${id}-c)"><rect class="art-sweep" x="0" y="-40" width="46" height="320" fill="url(#sheen)" opacity=".55"/></g>`;
  }
  s += `<path d="${forme}" fill="none" stroke="rgba(0,0,0,.7)" stroke-width="3"/>`;
  s += `<path d="${forme}" fill="none" stroke="url(#bev)" stroke-width="1.4"/>`;
  if (b.tier === 'mythique') {
    s += [[18, 20, 9], [186, 52, 7], [176, 196, 8], [8, 168, 6]].map(([x, y, r]) => etincelle(x, y, r)).join('');
  }
  const h = n1((b.w * 300) / 280);
  return `<svg class="crest" xmlns="http://www.w3.org/2000/svg" width="${n1(b.w)}" height="${h}" viewBox="-40 -42 280 300" overflow="visible"><defs>${defs}</defs>${s}</svg>`;
}

export function crest(o = {}) {
  return enCache(cleDe('crest', o), () => dessinerBlason(o ?? {}));
}

// ---------------------------------------------------------------- medals

function pictogramme(ic, remplissage, taille, cx, cy, o) {
  const dessin = o.secret
    ? `<text x="50" y="${n1(50 + 90 * 0.36)}" text-anchor="middle" font-family="'Barlow Condensed', sans-serif" font-weight="700" font-size="90" fill="#7a6f65" stroke="#2a2420" stroke-width="1.6" paint-order="stroke">?</text>`
    : emblem(ic, remplissage, { flat: o.flat, locked: o.locked });
  if (!dessin) return '';
  return `<g transform="translate(${n1(cx - taille / 2)} ${n1(cy - taille / 2)}) scale(${taille / 100})">${dessin}</g>`;
}

function anneauPerles(cx, cy, r, pas, rayon, couleur) {
  const n = Math.round((2 * Math.PI * r) / pas);
  let d = '';
  for (let i = 0; i < n; i++) {
    const [x, y] = polaire(cx, cy, r, (i * 2 * Math.PI) / n);
    d += `M${n1(x - rayon)} ${n1(y)}a${rayon} ${rayon} 0 1 0 ${n1(2 * rayon)} 0a${rayon} ${rayon} 0 1 0 ${n1(-2 * rayon)} 0`;
  }
  return `<path d="${d}" fill="${couleur}"/>`;
}

function medailleCommun(o) {
  const v = o.locked;
  const fer = v ? '#26221f' : 'url(#m-fer)';
  let s = `<circle cx="100" cy="100" r="93" fill="${fer}" filter="url(#ds)"/>`;
  if (!v) s += `<circle cx="100" cy="100" r="93" fill="${fer}" filter="url(#reliefB)"/>`;
  s += `<circle cx="100" cy="100" r="90" fill="none" stroke="${v ? '#1b1815' : 'rgba(0,0,0,.45)'}" stroke-width="5" stroke-dasharray="2.4 2.4"/>`;
  if (!v) {
    const r = rng(3);
    let anneaux = '';
    for (let rr = 69; rr <= 86; rr += 1.3) {
      const blanc = r() < 0.5;
      anneaux += `<circle cx="100" cy="100" r="${n1(rr)}" fill="none" stroke="${blanc ? '#fff' : '#000'}" stroke-opacity="${n1((0.04 + r() * 0.1) * 100) / 100}" stroke-width=".7"/>`;
    }
    s += anneaux;
  }
  for (const deg of [45, 135, 225, 315]) {
    const [x, y] = polaire(100, 100, 77.5, (deg * Math.PI) / 180);
    s += `<path d="${poly(starPts(x, y, 3, 5.2, 5.2, 0))}" fill="${v ? '#1b1815' : 'url(#m-acier)'}" stroke="rgba(0,0,0,.6)" stroke-width=".8"/>`;
  }
  s += `<circle cx="100" cy="100" r="68" fill="${v ? 'url(#mf-verrou)' : 'url(#mf-commun)'}" stroke="rgba(0,0,0,.6)" stroke-width="1.5"/>`;
  if (!v) s += `<circle cx="100" cy="100" r="68" fill="#fff" filter="url(#brushW)" opacity=".5"/><circle cx="100" cy="100" r="68" fill="#000" filter="url(#brushK)" opacity=".5"/>`;
  s += `<circle cx="100" cy="100" r="60" fill="none" stroke="${v ? '#2c2724' : 'rgba(255,255,255,.28)'}" stroke-width="1.6" stroke-dasharray=".1 4.6" stroke-linecap="round"/>`;
  s += pictogramme(o.ic, 'url(#m-acier)', 92, 100, 100, o);
  if (!v) s += `<path d="M38 64 A68 68 0 0 1 132 40" fill="none" stroke="#fff" stroke-opacity=".45" stroke-width="2.2" stroke-linecap="round"/>`;
  return s;
}

function medailleRare(o) {
  const v = o.locked;
  const ecu = SHAPE.ecu;
  const monte = 'translate(0 -12)';
  let s = `<g transform="${monte}">`;
  s += `<path d="${ecu}" transform="${autour(1.13)}" fill="${v ? '#26221f' : 'url(#m-argent)'}" filter="url(#ds)"/>`;
  if (!v) s += `<path d="${ecu}" transform="${autour(1.13)}" fill="url(#m-argent)" filter="url(#reliefB)"/>`;
  s += `<g transform="${autour(1.075)}">${perlesSurChemin(v ? '#3a332d' : 'url(#m-argent)')}</g>`;
  s += `<path d="${ecu}" fill="${v ? 'url(#mf-verrou)' : 'url(#mf-rare)'}" stroke="rgba(0,0,0,.6)" stroke-width="1.5"/>`;
  if (!v) {
    let guilloche = '';
    for (let i = 0; i < 64; i++) {
      const [x, y] = polaire(100, 114, 130, (i * Math.PI * 2) / 64);
      guilloche += `M100 114L${n1(x)} ${n1(y)}`;
    }
    for (let r = 14; r <= 130; r += 9) {
      const pts = [];
      for (let k = 0; k < 96; k++) {
        const a = (k * Math.PI * 2) / 96;
        pts.push(polaire(100, 114, r + 2.2 * Math.sin(a * 12), a));
      }
      guilloche += poly(pts);
    }
    s += `<g clip-path="url(#ecu-medaille)"><path d="${guilloche}" fill="none" stroke="#fff" stroke-opacity=".1" stroke-width=".8"/><rect x="0" y="0" width="200" height="230" fill="url(#enam)"/></g>`;
  }
  s += pictogramme(o.ic, 'url(#m-argent)', 98, 100, 106 + 12, o);
  s += `<path d="${ecu}" fill="none" stroke="url(#bev)" stroke-width="1.4"/>`;
  return s + '</g>';
}

function perlesSurChemin(couleur) {
  // Pearls along the shield's rim, one every 7.2 units of its outline.
  const pts = [];
  const segments = [
    [[28, 26], [172, 26]],
    [[172, 26], [172, 108]],
  ];
  for (const [[x1, y1], [x2, y2]] of segments) {
    const l = Math.hypot(x2 - x1, y2 - y1);
    for (let d = 0; d < l; d += 7.2) pts.push([x1 + ((x2 - x1) * d) / l, y1 + ((y2 - y1) * d) / l]);
  }
  const bez = (p0, p1, p2, p3, t) => {
    const u = 1 - t;
    return [0, 1].map((k) => u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t * t * t * p3[k]);
  };
  const courbes = [
    [[172, 108], [172, 160], [138, 190], [100, 206]],
    [[100, 206], [62, 190], [28, 160], [28, 108]],
  ];
  for (const c of courbes) for (let i = 0; i < 16; i++) pts.push(bez(...c, i / 16));
  for (let y = 108; y > 26; y -= 7.2) pts.push([28, y]);
  let d = '';
  for (const [x, y] of pts) d += `M${n1(x - 1.7)} ${n1(y)}a1.7 1.7 0 1 0 3.4 0a1.7 1.7 0 1 0 -3.4 0`;
  return `<path d="${d}" fill="${couleur}"/>`;
}

function medailleEpique(o) {
  const v = o.locked;
  const hex = (r) => poly(starPts(100, 100, 3, r, r, -Math.PI / 2));
  let s = '';
  if (!v) s += `<circle cx="100" cy="100" r="92" fill="#9a5cff" opacity=".45" filter="url(#bl20)"/>`;
  s += `<path d="${hex(94)}" transform="${autour(1.08, 100, 100)}" fill="${v ? '#26221f' : 'url(#m-or)'}" filter="url(#ds)"/>`;
  if (!v) s += `<path d="${hex(94)}" transform="${autour(1.08, 100, 100)}" fill="url(#m-or)" filter="url(#relief)"/>`;
  s += `<path d="${hex(94)}" fill="${v ? '#1b1815' : 'url(#m-amethyste)'}"/>`;
  const coins = starPts(100, 100, 3, 94, 94, -Math.PI / 2);
  const interieur = starPts(100, 100, 3, 60, 60, -Math.PI / 2);
  const facettes = [
    ['#fff', 0.26], ['#000', 0.28], ['#fff', 0.1], ['#000', 0.38], ['#000', 0.18], ['#fff', 0.32],
  ];
  for (let i = 0; i < 6; i++) {
    const j = (i + 1) % 6;
    const [c, a] = facettes[i];
    s += `<path d="${poly([coins[i], coins[j], interieur[j], interieur[i]])}" fill="${c}" opacity="${v ? a / 3 : a}"/>`;
  }
  s += `<path d="${hex(60)}" fill="${v ? 'url(#mf-verrou)' : 'url(#mf-epique)'}" stroke="rgba(0,0,0,.5)" stroke-width="1.2"/>`;
  if (!v) s += `<path d="${hex(60)}" fill="url(#enam)"/>`;
  for (const [x, y] of coins) {
    s += `<circle cx="${n1(x)}" cy="${n1(y)}" r="6" fill="${v ? '#2c2724' : 'url(#m-or)'}" stroke="rgba(0,0,0,.55)" stroke-width="1"/>`;
  }
  s += pictogramme(o.ic, 'url(#m-or)', 76, 100, 100, o);
  return s;
}

function branchesLaurier(couleur, rayon, paires) {
  let f = '';
  for (const cote of [1, -1]) {
    for (let i = 0; i < paires; i++) {
      const phi = ((20 + i * 17) * Math.PI) / 180;
      const x = 100 + cote * rayon * Math.sin(phi);
      const y = 104 + rayon * Math.cos(phi);
      const tangente = Math.atan2(-Math.sin(phi), cote * Math.cos(phi));
      f += feuille(x, y, tangente + 0.7 * cote, 22, 6) + feuille(x, y, tangente - 0.7 * cote, 22, 6);
    }
  }
  return `<path d="${f}" fill="${couleur}" stroke="rgba(0,0,0,.45)" stroke-width="1"/>`;
}

function medailleLegendaire(o) {
  const v = o.locked;
  const or = v ? '#26221f' : 'url(#m-or)';
  let s = '';
  s += `<path d="M70 20 L58 -22 L76 -14 L84 -26 L92 16 Z M130 20 L142 -22 L124 -14 L116 -26 L108 16 Z" fill="${v ? '#1b1815' : 'url(#m-rouge)'}" stroke="rgba(0,0,0,.5)" stroke-width="1"/>`;
  if (!v) s += `<circle cx="100" cy="100" r="100" fill="#ffc24a" opacity=".4" filter="url(#bl20)"/>`;
  s += branchesLaurier(or, 104, 8);
  const etoile = starPts(100, 100, 16, 99, 76);
  s += `<path d="${poly(etoile)}" fill="${or}" filter="url(#ds)"/>`;
  if (!v) {
    s += `<path d="${poly(etoile)}" fill="${or}" filter="url(#relief)"/>`;
    let facettes = '';
    for (let i = 1; i < 32; i += 2) facettes += poly([[100, 100], etoile[i], etoile[(i + 1) % 32]]);
    s += `<path d="${facettes}" fill="#000" opacity=".22"/>`;
  }
  s += `<circle cx="100" cy="100" r="66" fill="${or}" stroke="rgba(0,0,0,.5)" stroke-width="1.2"/>`;
  if (!v) s += anneauPerles(100, 100, 62, 6.5, 1.8, 'url(#m-or)');
  s += `<circle cx="100" cy="100" r="55" fill="${v ? 'url(#mf-verrou)' : 'url(#mf-legendaire)'}" stroke="rgba(0,0,0,.6)" stroke-width="1.2"/>`;
  s += pictogramme(o.ic, 'url(#m-or)', o.w < 70 ? 100 : 80, 100, 100, o);
  if (!v) {
    s += `<g clip-path="url(#disque-medaille)"><rect class="art-sweep" x="0" y="-20" width="40" height="240" fill="url(#sheen)" opacity=".6"/></g>`;
    s += etincelle(160, 40, 8) + etincelle(38, 150, 6);
  }
  return s;
}

function medailleMythique(o) {
  const v = o.locked;
  const cristal = 'M100 -4 L152 58 L134 184 L100 212 L66 184 L48 58 Z';
  let s = '';
  if (!v) s += `<circle cx="100" cy="104" r="104" fill="url(#m-prisme)" opacity=".55" filter="url(#bl20)"/>`;
  const plumes = [-40, -20, 0, 20, 40];
  let ailes = '';
  plumes.forEach((deg, i) => {
    const a = (deg * Math.PI) / 180;
    const l = 64 + (2 - Math.abs(i - 2)) * 10;
    ailes += feuille(146, 92, a - 0.2, l, 9) + feuille(54, 92, Math.PI - a + 0.2, l, 9);
  });
  s += `<path d="${ailes}" fill="${v ? '#1b1815' : 'url(#m-argent)'}" stroke="rgba(0,0,0,.5)" stroke-width="1"${v ? '' : ' filter="url(#relief)"'}/>`;
  s += `<path d="${cristal}" fill="${v ? '#1b1815' : 'url(#m-obsidienne)'}" filter="url(#ds)"/>`;
  if (!v) {
    const sommets = [[100, -4], [152, 58], [134, 184], [100, 212], [66, 184], [48, 58]];
    let f = '';
    const c = [100, 120];
    sommets.forEach((p, i) => {
      const q = sommets[(i + 1) % 6];
      f += `<path d="${poly([p, q, c])}" fill="url(#m-prisme)" opacity="${[0.22, 0.12, 0.3, 0.1, 0.26, 0.16][i]}"/>`;
    });
    s += f + `<path d="${cristal}" fill="none" stroke="#fff" stroke-opacity=".6" stroke-width="1.2"/>`;
  }
  s += `<circle cx="100" cy="120" r="38" fill="${v ? 'url(#mf-verrou)' : 'url(#mf-mythique)'}" stroke="${v ? '#2c2724' : 'url(#m-prisme)'}" stroke-width="3"/>`;
  s += pictogramme(o.ic, 'url(#m-prisme)', o.w < 70 ? 66 : 54, 100, 120, o);
  if (!v) s += etincelle(150, 20, 8) + etincelle(40, 40, 6) + etincelle(160, 176, 7);
  return s;
}

function medailleSpeciale(o) {
  const v = o.locked;
  const petit = o.w < 60;
  const mouvement = !v && o.w >= 30 && !o.fixe;
  const cl = (c) => (mouvement ? ` class="${c}"` : '');
  let s = '';
  if (!v && !petit) {
    s += `<circle cx="100" cy="100" r="112" fill="#22d894" opacity=".35" filter="url(#bl20)"/>`;
    let orbite = `<circle cx="100" cy="100" r="110" fill="none" stroke="url(#m-or)" stroke-width="2.4"/>`;
    for (const deg of [45, 135, 225, 315]) {
      const [x, y] = polaire(100, 100, 110, (deg * Math.PI) / 180);
      orbite += `<path d="${poly(starPts(x, y, 2, 7, 4.5, 0))}" fill="url(#m-emeraude)" stroke="rgba(0,0,0,.5)" stroke-width=".8"/>`;
    }
    s += `<g${cl('art-orbite')}>${orbite}</g><circle cx="100" cy="100" r="88" fill="#0b0908" opacity=".7"/>`;
  }
  // Rosette of 12 lobes, each cut into a light and a dark half.
  let clair = '';
  let sombre = '';
  for (let i = 0; i < 12; i++) {
    const a0 = (i * Math.PI * 2) / 12 - Math.PI / 2;
    const am = a0 + Math.PI / 12;
    const a1 = a0 + Math.PI / 6;
    const s0 = polaire(100, 100, 85, a0);
    const pk = polaire(100, 100, 111, am);
    const s1 = polaire(100, 100, 85, a1);
    clair += poly([[100, 100], s0, pk]);
    sombre += poly([[100, 100], pk, s1]);
  }
  let rosette = `<path d="${clair}" fill="${v ? '#26221f' : 'url(#m-emeraude)'}"/><path d="${sombre}" fill="${v ? '#1b1815' : '#0a6a45'}"/>`;
  rosette += anneauPerles(100, 100, 96.5, 10, petit ? 2.6 : 2.1, v ? '#3a332d' : '#e9fff6');
  s += `<g${cl('art-rosette')}>${rosette}</g>`;
  s += `<circle cx="100" cy="100" r="75" fill="${v ? '#26221f' : 'url(#m-or)'}"${!v && !petit ? ' filter="url(#relief)"' : ''}/>`;
  if (!petit) s += anneauPerles(100, 100, 69.5, 6.5, 1.8, v ? '#3a332d' : 'url(#m-or)');
  if (!v) s += `<g${cl('art-reflet')}><path d="M100 25 A75 75 0 0 1 160 55" fill="none" stroke="#fff" stroke-opacity=".7" stroke-width="3" stroke-linecap="round"/></g>`;
  const rf = petit ? 66 : 63;
  s += `<circle cx="100" cy="100" r="${rf}" fill="${v ? 'url(#mf-verrou)' : 'url(#mf-special)'}" stroke="rgba(0,0,0,.5)" stroke-width="1.2"/>`;
  if (!v) {
    let rayons = '';
    for (let i = 0; i < 16; i++) {
      const [x, y] = polaire(100, 100, rf, (i * Math.PI * 2) / 16);
      rayons += `M100 100L${n1(x)} ${n1(y)}`;
    }
    s += `<path d="${rayons}" stroke="#fff" stroke-opacity=".12" stroke-width="1"/>`;
    s += `<path d="${poly(starPts(100, 100, 8, rf * 0.92, rf * 0.45))}" fill="#fff" opacity=".06"/>`;
  }
  s += pictogramme(o.ic || 'couronne', 'url(#m-or)', petit ? 100 : 80, 100, 100, { ...o, flat: petit });
  if (!v) {
    if (!petit) s += `<g clip-path="url(#disque-special)"><rect${cl('art-bande')} x="0" y="-20" width="40" height="240" fill="url(#sheen)" opacity=".5"/></g>`;
    if (o.w >= 40) {
      const eclats = petit ? [[158, 38, 8]] : [[158, 38, 9], [36, 62, 6], [150, 166, 7]];
      s += eclats.map(([x, y, r]) => (mouvement ? etincelle(x, y, r, 'art-scintille') : etincelle(x, y, r, ''))).join('');
    }
  }
  return petit ? `<g transform="${autour(1.06, 100, 100)}">${s}</g>` : s;
}

const MEDAILLES = { commun: medailleCommun, rare: medailleRare, epique: medailleEpique, legendaire: medailleLegendaire, mythique: medailleMythique };

function dessinerMedaille(o) {
  const tier = Object.hasOwn(TIER, o.tier) ? o.tier : 'commun';
  const w = tailleOu(o.w, 120);
  const locked = !!o.locked;
  const special = o.sp === 'ambassadeur';
  const m = {
    ic: typeof o.ic === 'string' ? o.ic : '',
    locked,
    secret: locked && !!o.secret,
    w,
    flat: w < 60,
    fixe: !!o.fixe,
  };
  const corps = special ? medailleSpeciale(m) : MEDAILLES[tier](m);
  const classes = `trophy t-${special ? 'special' : tier}${locked ? ' locked' : ''}`;
  return `<svg class="${classes}" xmlns="http://www.w3.org/2000/svg" width="${n1(w)}" height="${n1(w)}" viewBox="-30 -30 260 260" overflow="visible">${corps}</svg>`;
}

// o: {tier, ic, sp, locked, secret, w, fixe (no motion: inside an unearned tile)}
export function medal(o = {}) {
  return enCache(cleDe('medal', o), () => dessinerMedaille(o ?? {}));
}

// ---------------------------------------------------------------- emerald orb

// Wraps a round photo crest already drawn at width w with the emerald ring.
export function orbRing(inner, w) {
  const l = tailleOu(w, 200);
  const k = l / 280;
  const cx = 140 * k;
  const cy = 156 * k;
  const r = 100.5 * k;
  const t = Math.max(2.4, 15.5 * k);
  const d = 2 * r + t;
  const place = `left:${n1(cx - d / 2)}px;top:${n1(cy - d / 2)}px;width:${n1(d)}px;height:${n1(d)}px;--t:${n1(t)}px`;
  let anneaux = `<i class="orb-anneau orb-lueur" style="${place};box-shadow:0 0 ${n1(0.7 * t)}px #2ee59d,0 0 ${n1(2.2 * t)}px rgba(46,229,157,.55)"></i>`;
  anneaux += `<i class="orb-anneau orb-conique" style="${place}"></i>`;
  anneaux += `<i class="orb-anneau orb-lumiere" style="${place}"></i>`;
  anneaux += `<i class="orb-anneau orb-reflet" style="${place}"></i>`;
  if (l >= 60) {
    for (const [deg, taille] of [[-42, Math.max(5, 0.95 * t)], [152, Math.max(4, 0.7 * t)]]) {
      const [x, y] = polaire(cx, cy, r, (deg * Math.PI) / 180);
      anneaux += `<i class="orb-etincelle" style="left:${n1(x - taille)}px;top:${n1(y - taille)}px;width:${n1(2 * taille)}px;height:${n1(2 * taille)}px"></i>`;
    }
  }
  return `<div class="orb121" style="position:relative;width:${n1(l)}px;height:${n1((l * 300) / 280)}px">${inner}${anneaux}</div>`;
}
