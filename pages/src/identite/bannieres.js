// Drawn banners (1200 × 400, cropped to fill their box) and the three drawn
// sample photos (400 × 400, no faces). Random-looking parts use the kit's
// generator with a seed taken from the banner's key, so a banner is the same
// every time. They refer to the shared definitions (grain, blurs).
import { pathRound } from 'd3-path';

function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

const n1 = (x) => String(Math.round(x * 10) / 10);
const grad = (id, x2, y2, stops) =>
  `<linearGradient id="${id}" x1="0" y1="0" x2="${x2}" y2="${y2}">${stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}" stop-opacity="${a}"/>`).join('')}</linearGradient>`;
const radial = (id, stops) =>
  `<radialGradient id="${id}" cx="0.5" cy="0.5" r="0.5">${stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}" stop-opacity="${a}"/>`).join('')}</radialGradient>`;

function soleilRaye(id, cx, cy, r, haut, bas) {
  let bandes = '';
  for (let k = 0; k < 7; k++) {
    const y = cy + r * 0.1 + k * r * 0.14;
    bandes += `<rect x="${cx - r}" y="${n1(y)}" width="${2 * r}" height="${n1(4 + k * 2.4)}" fill="#000"/>`;
  }
  return `<defs>${grad(`${id}-s`, 0, 1, [[0, haut], [1, bas]])}<mask id="${id}-m"><rect x="${cx - r}" y="${cy - r}" width="${2 * r}" height="${2 * r}" fill="#fff"/>${bandes}</mask></defs>` +
    `<circle cx="${cx}" cy="${cy}" r="${r}" fill="url(#${id}-s)" mask="url(#${id}-m)"/>`;
}

const DESSINS = {
  ondes: (r) => {
    let barres = '';
    for (let i = -60; i <= 60; i++) {
      const env = Math.exp(-((i / 34) ** 2));
      const h = 12 + env * (60 + r() * 190);
      barres += `<rect x="${640 + i * 7 - 2}" y="${n1(200 - h / 2)}" width="4" height="${n1(h)}" rx="2"/>`;
    }
    let bas = '';
    for (let x = 0; x < 1200; x += 12) {
      const h = 6 + r() * 34;
      bas += `<rect x="${x}" y="${n1(400 - h)}" width="8" height="${n1(h)}"/>`;
    }
    return `<defs>${grad('ban-ondes-f', 0, 1, [[0, '#3a0a07'], [1, '#120202']])}</defs><rect width="1200" height="400" fill="url(#ban-ondes-f)"/>` +
      `<g fill="#ff3b30" opacity=".9">${barres}</g><g fill="#ff3b30" filter="url(#bl8)" opacity=".35">${barres}</g>` +
      `<g fill="#7a1410" opacity=".8">${bas}</g>` +
      // Below the top band, left of the tall bars: the cards' chips sit over the
      // banner's top corners, and a wide frame crops its top and bottom.
      `<text x="110" y="170" fill="#ff5a4f" font-family="monospace" font-weight="700" font-size="26">● REC 04:12:38</text>`;
  },
  ville: (r) => {
    let etoiles = '';
    for (let i = 0; i < 140; i++) etoiles += `<circle cx="${n1(r() * 1200)}" cy="${n1(r() * 240)}" r="${n1(0.6 + r() * 1.4)}" opacity="${n1(0.3 + r() * 0.7)}"/>`;
    let fond = '';
    let avant = '';
    let fenetres = '';
    let balises = '';
    for (let x = -20; x < 1220; ) {
      const l = 50 + r() * 70;
      const h = 120 + r() * 150;
      fond += `<rect x="${n1(x)}" y="${n1(400 - h - 40)}" width="${n1(l)}" height="${n1(h + 40)}"/>`;
      x += l + 4;
    }
    for (let x = -10; x < 1220; ) {
      const l = 60 + r() * 90;
      const h = 70 + r() * 160;
      avant += `<rect x="${n1(x)}" y="${n1(400 - h)}" width="${n1(l)}" height="${n1(h)}"/>`;
      for (let fy = 400 - h + 12; fy < 390; fy += 18) {
        for (let fx = x + 8; fx < x + l - 10; fx += 14) if (r() < 0.32) fenetres += `<rect x="${n1(fx)}" y="${n1(fy)}" width="7" height="9"/>`;
      }
      if (h > 180) balises += `<circle cx="${n1(x + l / 2)}" cy="${n1(400 - h - 6)}" r="3.5"/>`;
      x += l + 6;
    }
    return `<defs>${grad('ban-ville-c', 0, 1, [[0, '#070b1f'], [1, '#1d2452']])}${radial('ban-ville-l', [[0, '#fff6d8', 0.5], [1, '#fff6d8', 0]])}</defs>` +
      `<rect width="1200" height="400" fill="url(#ban-ville-c)"/><g fill="#fff">${etoiles}</g>` +
      `<circle cx="930" cy="110" r="120" fill="url(#ban-ville-l)"/><circle cx="930" cy="110" r="40" fill="#f4edd6"/><circle cx="946" cy="100" r="36" fill="#1a2150" opacity=".35"/>` +
      `<g fill="#141a3a">${fond}</g><g fill="#0a0d20">${avant}</g><g fill="#ffd27a" opacity=".85">${fenetres}</g><g fill="#ff3b30">${balises}</g>`;
  },
  colis: (r) => {
    let boites = '';
    for (let rang = 0; rang < 5; rang++) {
      for (let col = 0; col < 13; col++) {
        if (r() < 0.35) continue;
        const x = col * 100 + (rang % 2) * 50 - 20;
        const y = 60 + rang * 75;
        const t = 26 + r() * 14;
        const p = (pts) => 'M' + pts.map(([a, b]) => `${n1(a)} ${n1(b)}`).join('L') + 'Z';
        const haut = p([[x, y], [x + t, y - t / 2], [x + 2 * t, y], [x + t, y + t / 2]]);
        const gauche = p([[x, y], [x + t, y + t / 2], [x + t, y + t * 1.6], [x, y + t * 1.1]]);
        const droite = p([[x + t, y + t / 2], [x + 2 * t, y], [x + 2 * t, y + t * 1.1], [x + t, y + t * 1.6]]);
        boites += `<path d="${gauche}" fill="#b0793f"/><path d="${droite}" fill="#8a5a2b"/><path d="${haut}" fill="#d9a566"/>` +
          `<path d="M${n1(x + t / 2)} ${n1(y - t / 4)}L${n1(x + 1.5 * t)} ${n1(y + t / 4)}" stroke="#f2e0b8" stroke-width="4" opacity=".8"/>`;
      }
    }
    return `<defs>${grad('ban-colis-f', 1, 1, [[0, '#16573a'], [1, '#0a2a1c']])}</defs><rect width="1200" height="400" fill="url(#ban-colis-f)"/>${boites}`;
  },
  bougies: (r) => {
    let grille = '';
    for (let x = 0; x <= 1200; x += 60) grille += `M${x} 0V400`;
    for (let y = 0; y <= 400; y += 50) grille += `M0 ${y}H1200`;
    let bougies = '';
    const moyenne = pathRound(1);
    let prix = 330;
    const derniers = [];
    for (let i = 0; i < 46; i++) {
      const x = 14 + i * 26;
      const ouverture = prix;
      prix -= (r() - 0.4) * 34;
      const haut = Math.min(ouverture, prix) - r() * 18;
      const bas = Math.max(ouverture, prix) + r() * 18;
      const monte = prix < ouverture;
      const c = monte ? '#2ee59d' : '#ff4d5a';
      bougies += `<path d="M${x + 7} ${n1(haut)}V${n1(bas)}" stroke="${c}" stroke-width="2"/>` +
        `<rect x="${x}" y="${n1(Math.min(ouverture, prix))}" width="14" height="${n1(Math.max(2, Math.abs(prix - ouverture)))}" fill="${c}"/>`;
      derniers.push(prix);
      if (derniers.length > 6) derniers.shift();
      const m = derniers.reduce((a, b) => a + b, 0) / derniers.length;
      if (i) moyenne.lineTo(x + 7, m);
      else moyenne.moveTo(x + 7, m);
    }
    return `<rect width="1200" height="400" fill="#0b1410"/><path d="${grille}" stroke="#1d2b24" stroke-width="1"/>${bougies}` +
      `<path d="${moyenne}" fill="none" stroke="#ffd23f" stroke-width="3" stroke-linejoin="round"/>`;
  },
  aube: (r) => {
    const crete = (y0, amp, graine) => {
      const p = pathRound(1);
      p.moveTo(0, 400);
      for (let x = 0; x <= 1200; x += 40) p.lineTo(x, y0 - Math.abs(Math.sin(x / 160 + graine)) * amp - r() * 18);
      p.lineTo(1200, 400);
      p.closePath();
      return p.toString();
    };
    return `<defs>${grad('ban-aube-c', 0, 1, [[0, '#2b1a4a'], [0.55, '#e2566b'], [1, '#ffb36b']])}</defs><rect width="1200" height="400" fill="url(#ban-aube-c)"/>` +
      soleilRaye('ban-aube', 600, 330, 170, '#ffe37a', '#ff6a3d') +
      `<path d="${crete(320, 90, 1)}" fill="#5a2448"/><path d="${crete(350, 60, 3)}" fill="#3a1632"/><path d="${crete(385, 30, 5)}" fill="#1f0b1c"/>`;
  },
  trame: () => {
    let points = '';
    for (let x = 10; x < 1200; x += 20) {
      for (let y = 10; y < 400; y += 20) {
        const onde = Math.sin(x / 110) * 90 + 200;
        const d = Math.abs(y - onde);
        const rayon = Math.max(0, 8 - d / 16);
        if (rayon > 0.4) points += `<circle cx="${x}" cy="${y}" r="${n1(rayon)}"/>`;
      }
    }
    return `<defs>${grad('ban-trame-f', 1, 0, [[0, '#081226'], [1, '#0f2550']])}</defs><rect width="1200" height="400" fill="url(#ban-trame-f)"/><g fill="#5aa9ff">${points}</g>`;
  },
  topo: (r) => {
    let lignes = '';
    const centres = [[260, 180], [720, 260], [1040, 120]];
    for (const [cx, cy] of centres) {
      const phase = r() * 6;
      for (let k = 1; k <= 12; k++) {
        const p = pathRound(1);
        for (let i = 0; i <= 48; i++) {
          const a = (i / 48) * Math.PI * 2;
          const rr = k * 22 * (1 + 0.12 * Math.sin(a * 3 + phase + k * 0.3));
          const x = cx + rr * Math.cos(a) * 1.3;
          const y = cy + rr * Math.sin(a);
          if (i) p.lineTo(x, y);
          else p.moveTo(x, y);
        }
        p.closePath();
        lignes += `<path d="${p}" opacity="${n1(0.35 + (k % 4 === 0 ? 0.5 : 0))}" stroke-width="${k % 4 === 0 ? 2.4 : 1.2}"/>`;
      }
    }
    return `<rect width="1200" height="400" fill="#15100a"/><g fill="none" stroke="#d6a84a">${lignes}</g>`;
  },
  synthwave: () => {
    let grille = '';
    for (let i = -20; i <= 20; i++) grille += `M600 250L${600 + i * 90} 400`;
    for (let k = 0; k < 9; k++) {
      const y = 250 + 150 * ((k + 1) / 9) ** 1.8;
      grille += `M0 ${n1(y)}H1200`;
    }
    return `<defs>${grad('ban-synth-c', 0, 1, [[0, '#12052a'], [0.6, '#5a0f6e'], [1, '#ff2d95']])}</defs><rect width="1200" height="400" fill="url(#ban-synth-c)"/>` +
      soleilRaye('ban-synth', 600, 170, 120, '#ffd36a', '#ff2d95') +
      `<rect y="250" width="1200" height="150" fill="#14031f"/><path d="${grille}" stroke="#ff2d95" stroke-width="2" opacity=".8"/>`;
  },
  verre: (r) => {
    let braises = '';
    for (let i = 0; i < 22; i++) {
      braises += `<circle cx="${n1(r() * 1200)}" cy="${n1(r() * 400)}" r="${n1(20 + r() * 70)}" fill="${r() < 0.5 ? '#ff6a3d' : '#ffb347'}" opacity="${n1(0.25 + r() * 0.5)}"/>`;
    }
    let traits = '';
    for (let i = 0; i < 9; i++) {
      const x = r() * 1300 - 100;
      traits += `<rect x="${n1(x)}" y="-100" width="${n1(6 + r() * 40)}" height="700" fill="#fff" opacity="${n1(0.03 + r() * 0.07)}" transform="rotate(28 ${n1(x)} 200)"/>`;
    }
    return `<rect width="1200" height="400" fill="#120c08"/><g filter="url(#bl20)">${braises}</g>${traits}`;
  },
};

export const BANNIERES = Object.keys(DESSINS);

// Banner `kind` ("verre" when unknown) as an SVG of class "ban", cropped to fill.
export function banner(kind) {
  const k = Object.hasOwn(DESSINS, kind) ? kind : 'verre';
  const r = rng(k.length * 977 + k.charCodeAt(0));
  return `<svg class="ban" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1200 400" preserveAspectRatio="xMidYMid slice" width="100%" height="100%">` +
    `${DESSINS[k](r)}<rect width="1200" height="400" fill="#000" filter="url(#grain)" opacity=".6"/></svg>`;
}

// ---------------------------------------------------------------- sample photos

export const SCENE = {
  bureau: () =>
    `<defs>${grad('sc-bureau-m', 0, 1, [[0, '#3b2a20'], [1, '#1e1510']])}${radial('sc-bureau-l', [[0, '#ffd9a0', 0.85], [1, '#ffd9a0', 0]])}</defs>` +
    `<rect width="400" height="400" fill="url(#sc-bureau-m)"/>` +
    `<rect x="40" y="40" width="150" height="170" fill="#8fb6d8" opacity=".55"/>` +
    [0, 1, 2, 3, 4, 5, 6, 7].map((i) => `<rect x="40" y="${48 + i * 21}" width="150" height="9" fill="#2a1d16" opacity=".55"/>`).join('') +
    `<circle cx="300" cy="120" r="120" fill="url(#sc-bureau-l)"/><path d="M290 70L330 70L345 110H275Z" fill="#d6a84a"/><rect x="306" y="110" width="6" height="150" fill="#4a3a2e"/>` +
    `<rect x="0" y="260" width="400" height="140" fill="#5a3d2a"/><rect x="0" y="260" width="400" height="8" fill="#7a5538"/>` +
    `<path d="M110 258L130 170H270L290 258Z" fill="#1c1c22"/><path d="M136 176H264L282 252H118Z" fill="#3d6fb8"/><path d="M136 176H264L270 200H130Z" fill="#fff" opacity=".15"/>` +
    `<rect x="90" y="256" width="220" height="10" rx="3" fill="#2a2a32"/>` +
    `<rect x="320" y="222" width="34" height="40" rx="4" fill="#e9dfcc"/><path d="M354 232C368 232 368 252 354 252" stroke="#e9dfcc" stroke-width="5" fill="none"/>` +
    `<path d="M30 262C20 220 40 200 52 180C56 210 70 230 60 262Z" fill="#2e7d4f"/><rect x="26" y="248" width="40" height="16" fill="#8a5a2b"/>`,
  capuche: () =>
    `<defs>${grad('sc-capuche-f', 0, 1, [[0, '#3a2a5a'], [0.6, '#1d2348'], [1, '#0c0d18']])}${grad('sc-capuche-h', 1, 0, [[0, '#4a4e5e'], [0.5, '#2a2d38'], [1, '#15161e']])}</defs>` +
    `<rect width="400" height="400" fill="url(#sc-capuche-f)"/>` +
    [[60, 90, 34, '#ff6a3d'], [320, 70, 44, '#5aa9ff'], [360, 200, 28, '#c58bff'], [40, 230, 30, '#ffd36a'], [250, 40, 22, '#2ee59d'], [150, 60, 18, '#ff74b1']]
      .map(([x, y, r, c]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="${c}" opacity=".7" filter="url(#bl8)"/>`).join('') +
    `<path d="M200 90C250 90 285 130 290 190C292 220 286 240 280 256C330 270 370 300 380 400H20C30 300 70 270 120 256C114 240 108 220 110 190C115 130 150 90 200 90Z" fill="url(#sc-capuche-h)"/>` +
    `<path d="M200 90C250 90 285 130 290 190C292 220 286 240 280 256C330 270 370 300 380 400" fill="none" stroke="#8fc4ff" stroke-width="4" opacity=".75"/>` +
    `<path d="M200 90C150 90 115 130 110 190" fill="none" stroke="#ffb38a" stroke-width="3" opacity=".55"/>` +
    `<path d="M200 104C236 104 262 136 266 184" fill="none" stroke="#000" stroke-width="10" opacity=".25"/>` +
    `<path d="M150 250C170 270 230 270 250 250L262 330H138Z" fill="#0b0c12" opacity=".6"/>` +
    `<path d="M176 262V340M224 262V340" stroke="#c8c2b8" stroke-width="3" opacity=".7"/>`,
  toit: () =>
    `<defs>${grad('sc-toit-c', 0, 1, [[0, '#2a1c4a'], [0.6, '#d9586a'], [1, '#ffb36b']])}</defs>` +
    `<rect width="400" height="400" fill="url(#sc-toit-c)"/><circle cx="300" cy="230" r="46" fill="#ffe3a0" opacity=".9"/>` +
    `<path d="M0 300V220H30V190H60V240H90V170H130V250H160V210H200V260H230V180H260V230H300V200H330V250H360V215H400V300Z" fill="#2a1630"/>` +
    `<rect x="0" y="300" width="400" height="100" fill="#1a0f1c"/><rect x="0" y="296" width="400" height="8" fill="#3a2430"/>` +
    `<rect x="60" y="210" width="60" height="60" rx="6" fill="#3a2430"/><path d="M60 210L90 190L120 210Z" fill="#4a2e3a"/><path d="M70 270V300M110 270V300" stroke="#3a2430" stroke-width="5"/>` +
    `<path d="M0 150Q200 210 400 140" fill="none" stroke="#2a1630" stroke-width="1.5"/>` +
    [20, 60, 100, 140, 180, 220, 260, 300, 340, 380].map((x) => `<circle cx="${x}" cy="${n1(150 + Math.sin((x / 400) * Math.PI) * 34 - x * 0.02)}" r="4" fill="#ffd36a"/>`).join(''),
};

// A sample photo's drawing, in its 400 × 400 box ("" for an unknown name).
export function scene(nom) {
  return Object.hasOwn(SCENE, nom) ? SCENE[nom]() : '';
}
