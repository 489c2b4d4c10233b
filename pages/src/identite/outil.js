// The emblem of a work tool at a mastery tier: a rounded square face in the
// tier's material, a skin of its own, and the tool's glyph engraved in it.
import { esc, n1, poly } from './art.js';

export const PALIERS = [
  { cle: 'fer', nom: 'Fer', heures: 10, couleur: '#b9c0c7' },
  { cle: 'cobalt', nom: 'Cobalt', heures: 50, couleur: '#5AA9FF' },
  { cle: 'amethyste', nom: 'Améthyste', heures: 150, couleur: '#B07CFF' },
  { cle: 'or', nom: 'Or', heures: 300, couleur: '#F5C451' },
  { cle: 'prisme', nom: 'Prisme', heures: 500, couleur: '#FF8A5C' },
  { cle: 'cache', nom: 'Palier caché', heures: null, couleur: '#9d8cc4' },
];

const FACE = 'M50 4C86 4 96 14 96 50C96 86 86 96 50 96C14 96 4 86 4 50C4 14 14 4 50 4Z';

// Glyphs in the 100 × 100 box, each a filled path (even-odd).
const GLYPHES = {
  close: 'M30 22C34 20 38 22 40 26L44 36C45 40 44 43 41 45L37 48C40 56 46 62 53 65L56 61C58 58 61 57 65 58L75 62C79 64 81 68 79 72L76 78C74 82 70 84 65 83C45 79 23 57 19 37C18 32 20 28 24 26Z',
  zoom: 'M16 36C16 32 19 30 22 30H62C65 30 68 32 68 36V64C68 68 65 70 62 70H22C19 70 16 68 16 64ZM72 44L86 34V66L72 56Z',
  sheets: 'M24 14H62L78 30V86H24ZM32 42V78H70V42ZM36 46H49V54H36ZM53 46H66V54H53ZM36 58H49V66H36ZM53 58H66V66H53ZM36 70H49V74H36ZM53 70H66V74H53Z',
  claude: 'M18 30L26 22L52 48L26 74L18 66L36 48ZM54 70H84V80H54Z',
  notion: 'M22 18H38L64 60V18H78V82H62L36 40V82H22Z',
  slack: 'M36 14H46L43 34H59L62 14H72L69 34H84V44H67L65 56H82V66H63L60 86H50L53 66H37L34 86H24L27 66H14V56H29L31 44H16V34H33ZM41 44L39 56H55L57 44Z',
};

// The first character of `l`, markup characters turned to "?", "?" when empty.
export function lettreOutil(l) {
  const c = [...String(l ?? '')][0];
  if (!c) return '?';
  return /[<>&"']/.test(c) ? '?' : c;
}

function glyphe(k, o, remplissage, echelle, decalage = 0) {
  const dessin = Object.hasOwn(GLYPHES, k)
    ? `<path d="${GLYPHES[k]}" fill="${remplissage}" fill-rule="evenodd"/>`
    : `<text x="50" y="74" text-anchor="middle" font-family="'Barlow Condensed', sans-serif" font-weight="700" font-size="68" fill="${remplissage}">${esc(lettreOutil(o.l))}</text>`;
  const s = echelle;
  return `<g transform="translate(${n1(50 - 50 * s)} ${n1(50 - 50 * s + decalage)}) scale(${s})">${dessin}</g>`;
}

function peau(t, id) {
  const clip = `clip-path="url(#${id})"`;
  switch (t) {
    case 0:
      return `<rect x="4" y="4" width="92" height="92" fill="#fff" filter="url(#brushW)" opacity=".6" ${clip}/><rect x="4" y="4" width="92" height="92" fill="#000" filter="url(#brushK)" opacity=".5" ${clip}/>`;
    case 1: {
      let h = '';
      for (let x = -60; x < 160; x += 7) h += `M${x} -20V120`;
      return `<g ${clip}><path d="${h}" stroke="#cfe6ff" stroke-opacity=".22" stroke-width="1.2" transform="rotate(-35 50 50)"/></g>`;
    }
    case 2:
      return `<g ${clip}><path d="M4 4L50 50L96 4Z" fill="#fff" opacity=".16"/><path d="M4 96L50 50L4 4Z" fill="#000" opacity=".18"/><path d="M96 4L50 50L96 96Z" fill="#fff" opacity=".08"/>` +
        `<path d="M4 4L96 96M96 4L4 96" stroke="#fff" stroke-opacity=".18" stroke-width="1"/></g>`;
    case 3: {
      let r = '';
      for (let i = 0; i < 24; i += 2) {
        const a0 = (i * Math.PI) / 12;
        const a1 = ((i + 1) * Math.PI) / 12;
        r += poly([[50, 50], [50 + 90 * Math.cos(a0), 50 + 90 * Math.sin(a0)], [50 + 90 * Math.cos(a1), 50 + 90 * Math.sin(a1)]]);
      }
      return `<path d="${r}" fill="#fff6cf" opacity=".22" ${clip}/>`;
    }
    case 4:
      return `<g ${clip}><path d="M50 8L92 50L50 92L8 50Z" fill="#fff" opacity=".18"/><path d="M50 8V92M8 50H92" stroke="#fff" stroke-opacity=".35" stroke-width="1.2"/></g>`;
    default:
      return `<circle cx="50" cy="50" r="40" fill="none" stroke="url(#m-prisme)" stroke-width="2.4" stroke-dasharray="5 4"/>`;
  }
}

// Tool emblem: k the glyph, t the tier index (−1 not yet, 0–4, 5 hidden), o {w, l}.
export function outil(k, t, o = {}) {
  const w = Number(o.w) > 0 ? Number(o.w) : 48;
  const palier = Number.isInteger(t) && t >= -1 && t <= 5 ? t : -1;
  const id = `ou-${palier}`;
  let s;
  if (palier === -1) {
    s = `<path d="${FACE}" fill="#1c1815" stroke="#3d352f" stroke-width="2" stroke-dasharray="5 4"/>${glyphe(k, o, '#4a413a', 0.62)}`;
  } else {
    const materiau = palier === 5 ? 'obsidienne' : PALIERS[palier].cle;
    s = `<defs><clipPath id="${id}"><path d="${FACE}"/></clipPath></defs>`;
    if (palier >= 2) {
      const lueur = palier === 5 ? '#5b3fa0' : PALIERS[palier].couleur;
      s += `<path d="${FACE}" fill="${lueur}" opacity="${palier === 4 ? 0.75 : 0.45}" filter="url(#bl8)"/>`;
    }
    s += `<path d="${FACE}" fill="url(#m-${materiau})" filter="url(#ds)"/>`;
    s += `<path d="${FACE}" fill="url(#m-${materiau})" filter="url(#relief)"/>`;
    s += peau(palier, id);
    if (palier === 5) {
      s += `<text x="50" y="70" text-anchor="middle" font-family="'Barlow Condensed', sans-serif" font-weight="700" font-size="58" fill="#cbb8ff">?</text>`;
    } else {
      const grave = palier === 4 ? 'rgba(20,12,30,.78)' : 'rgba(6,4,2,.66)';
      s += glyphe(k, o, 'rgba(255,255,255,.35)', 0.6, 1.4) + glyphe(k, o, grave, 0.6);
    }
    s += `<path d="${FACE}" fill="none" stroke="url(#bev)" stroke-width="1.4"/>`;
  }
  return `<svg class="outil t${palier}" xmlns="http://www.w3.org/2000/svg" width="${n1(w)}" height="${n1(w)}" viewBox="-8 -8 116 116" overflow="visible">${s}</svg>`;
}
