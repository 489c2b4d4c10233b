// The crest forge's rules: the draft and what each choice does to it, the
// letters field, the colour wheel, the "Lumière" bar and the code field, the
// "Surprends-moi" draw and the body "Enregistrer" sends.
import { FONTS, MAT, PAT_NOM, SHAPE_NOM, TIER, dark, hx, light, toHex } from './art.js';
import { lireCouleur } from '../shared/lecture-serveur.js';
import { tierSur } from './trophees.js';

export const SECTIONS = [
  { cle: 'nom', titre: 'Nom et devise', description: 'Le nom du clan, la phrase dessous et qui peut entrer.' },
  { cle: 'embleme', titre: 'Emblème', description: 'Le dessin au centre du blason, ou les lettres du clan.' },
  { cle: 'couleurs', titre: 'Couleurs', description: 'Les trois couleurs du blason : le fond, le motif et l\'emblème.' },
  { cle: 'forme', titre: 'Forme', description: 'Le contour du blason, celui qu\'on voit dans tous les classements.' },
  { cle: 'motif', titre: 'Motif', description: 'Le dessin derrière l\'emblème, peint dans ta couleur de motif.' },
  { cle: 'metal', titre: 'Métal et décor', description: 'Ce qui entoure le blason. Ça se gagne pendant la saison, ça ne se choisit pas avant.' },
  { cle: 'image', titre: 'Ton image', description: 'Le logo du business ou une photo, à la place du blason dans la vitrine.' },
];

export const COUCHES = [
  { champ: 'color1', nom: 'Fond', sous: 'derrière tout' },
  { champ: 'color2', nom: 'Motif', sous: 'le dessin du fond' },
  { champ: 'color3', nom: 'Emblème', sous: 'le dessin du centre' },
];

// "cand" is the clan look's own word for a clan one applies to.
const ENTREES = { open: 'Ouvert', ask: 'Sur demande', request: 'Sur demande', req: 'Sur demande', cand: 'Sur demande', inv: 'Sur invitation', invite: 'Sur invitation' };
export const libelleEntree = (entry) => (Object.hasOwn(ENTREES, entry) ? ENTREES[entry] : '');

// The section "Nom et devise": the player's clan as its own look tells it (given by the host),
// else its entry in the showcase; without either, the fields say they are not there yet
// rather than that the clan has none.
export function champsDuNom({ ctx = {}, clans = [], clan = '', nomClan = '' } = {}) {
  const entree = ctx.clanLook ?? (Array.isArray(clans) ? clans : []).find((c) => c && (c.id === clan || c.id === ctx.clanId)) ?? null;
  return {
    vide: entree ? 'rien pour l\'instant' : 's\'affiche dès que le serveur répond',
    champs: [
      ['Nom', entree?.name || nomClan, '22 lettres max'],
      ['Devise', entree ? entree.motto || entree.description : '', 'la phrase sous le nom, 80 lettres max'],
      ['Entrée', libelleEntree(entree?.entry), 'ouvert à tous, sur demande ou sur invitation'],
    ],
  };
}

export const METAUX = {
  fer: { nom: 'Fer', texte: 'À tous les clans' },
  cobalt: { nom: 'Cobalt', texte: 'Clan Rare : top 200' },
  amethyste: { nom: 'Améthyste', texte: 'Clan Épique : top 50' },
  or: { nom: 'Or', texte: 'Clan Légendaire : top 10' },
  prisme: { nom: 'Prisme', texte: 'Clan Mythique : 1er' },
};
export const nomMetal = (id) => METAUX[id]?.nom ?? String(id ?? '');
export const metalDuTier = (tier) => TIER[tierSur(tier)].metal;

// A metal's swatch: its material's first five colours.
export function nuancierMetal(id) {
  const stops = (MAT[id] ?? MAT.fer).slice(0, 5).map((s) => s.split(' ')[0]);
  return `linear-gradient(135deg, ${stops.join(', ')})`;
}

const STATUTS = { pending: ' · en vérification', rejected: ' · refusée', hidden: ' · masquée après signalements' };
export const texteStatut = (image) => STATUTS[image?.status] ?? '';

export const NOMS_MOTIFS = { ...PAT_NOM, bourse: 'Bourse', graphique: 'En hausse', rayures: 'Rayures' };
export const nomForme = (cle) => SHAPE_NOM[cle] ?? String(cle);

// ---------------------------------------------------------------- the draft

const liste = (v) => (Array.isArray(v) ? v.filter((x) => typeof x === 'string') : []);

export function brouillonDe(record) {
  const c = record?.crest && typeof record.crest === 'object' ? record.crest : {};
  return {
    shape: c.shape ?? 'ecu',
    color1: lireCouleur(c.color1, '#2a2520'),
    color2: lireCouleur(c.color2, '#5f564e'),
    color3: lireCouleur(c.color3, '#f2b544'),
    pattern: c.pattern ?? 'uni',
    emblem: c.monogram ? c.emblem ?? null : c.emblem ?? 'loup',
    monogram: typeof c.monogram === 'string' && c.monogram ? c.monogram : null,
    monoStyle: Number.isInteger(c.monoStyle) ? c.monoStyle : 0,
    decor: liste(c.decor),
    metal: typeof c.metal === 'string' ? c.metal : 'fer',
  };
}

// The body "Enregistrer" sends for a draft.
export function corpsBlason(d) {
  const corps = { shape: d.shape, color1: d.color1, color2: d.color2, color3: d.color3, pattern: d.pattern };
  if (!d.monogram) corps.emblem = d.emblem;
  if (d.monogram) corps.monogram = d.monogram;
  corps.monoStyle = Number.isInteger(d.monoStyle) ? d.monoStyle : 0;
  corps.decor = liste(d.decor);
  corps.metal = d.metal;
  return corps;
}

// ---------------------------------------------------------------- letters

// Only letters of any script, digits and "&", upper-cased, three at most.
export function lettresSaisies(valeur) {
  const gardees = [...String(valeur ?? '')].filter((c) => /[\p{L}\p{Nd}&]/u.test(c)).join('');
  return [...gardees.toUpperCase()].slice(0, 3).join('');
}

// The clan's initials: the first letters of its words, two at most; else "KA".
export function initialesClan(nom) {
  const mots = String(nom ?? '').split(/[^\p{L}\p{Nd}]+/u).filter(Boolean);
  const texte = mots.slice(0, 2).map((m) => [...m][0]).join('').toUpperCase();
  return texte || 'KA';
}

export function avecLettres(d, valeur) {
  const lettres = lettresSaisies(valeur);
  if (lettres) return { ...d, monogram: lettres };
  return { ...d, monogram: null, emblem: d.emblem || 'loup' };
}

export function avecStyle(d, style, nomClan) {
  return { ...d, monoStyle: style, monogram: d.monogram || initialesClan(nomClan) };
}

export const avecEmbleme = (d, emb) => ({ ...d, emblem: emb, monogram: null });

// A decor: worn ones come off, unlocked ones go on at the end of the list.
export function basculerDecor(d, decor) {
  const porte = d.decor.includes(decor);
  return { ...d, decor: porte ? d.decor.filter((x) => x !== decor) : [...d.decor, decor] };
}

export const FONTES = FONTS.map((f, i) => ({ i, nom: f.nom }));

// ---------------------------------------------------------------- colours

export function hsvVersHex(h, s, v) {
  const f = (n) => {
    const k = (n + h / 60) % 6;
    return v - v * s * Math.max(0, Math.min(k, 4 - k, 1));
  };
  return toHex([f(5) * 255, f(3) * 255, f(1) * 255]);
}

export function hexVersHsv(c) {
  const [r, g, b] = hx(c).map((x) => x / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const d = max - min;
  let h = 0;
  if (d) {
    if (max === r) h = ((g - b) / d) % 6;
    else if (max === g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h = (h * 60 + 360) % 360;
  }
  return { h, s: max ? d / max : 0, v: max };
}

export const RAYON_ROUE = 89;

// A click at (dx, dy) from the wheel's centre: hue from the angle (+90°),
// saturation from the distance, value 1.
export function couleurRoue(dx, dy) {
  const angle = (Math.atan2(dy, dx) * 180) / Math.PI;
  const h = (((angle + 90) % 360) + 360) % 360;
  const s = Math.min(1, Math.hypot(dx, dy) / RAYON_ROUE);
  return hsvVersHex(h, s, 1);
}

// The wheel's marker for a colour, from the centre.
export function marqueurRoue(c) {
  const { h, s } = hexVersHsv(c);
  const a = ((h - 90) * Math.PI) / 180;
  const r = 62 * Math.min(1, s + 0.15);
  return { x: r * Math.cos(a), y: r * Math.sin(a) };
}

// "Lumière": darker below the middle, lighter above it.
export function couleurLumiere(c, t) {
  const f = Math.min(1, Math.max(0, Number(t) || 0));
  return f < 0.5 ? dark(c, 1 - 2 * f) : light(c, 2 * f - 1);
}

export function marqueurLumiere(c) {
  const [r, g, b] = hx(c);
  return (r + g + b) / 765;
}

// The code field: six hex digits, with or without "#".
export function lireCode(texte) {
  const m = /^#?([0-9a-f]{6})$/i.exec(String(texte ?? '').trim());
  return m ? '#' + m[1].toLowerCase() : null;
}

// A colour whose strongest channel is under 232 is scaled up until it reaches 232.
export function vif(c) {
  const rvb = hx(c);
  const max = Math.max(...rvb);
  if (max >= 232 || max <= 0) return c;
  return toHex(rvb.map((v) => (v * 232) / max));
}

// ---------------------------------------------------------------- names and draws

// The island name: the clan name up to 12 characters, else its first word
// longer than 3 letters, else its first 12 characters.
export function nomIle(nom) {
  const n = String(nom ?? '').trim();
  if ([...n].length <= 12) return n;
  const mot = n.split(/\s+/).find((m) => [...m].length > 3);
  return mot ?? [...n].slice(0, 12).join('');
}

// "Surprends-moi": shape, pattern and emblem drawn from the options, letters
// cleared, the emblem's colour never the field's.
export function surprise(d, options, alea = Math.random) {
  const tirer = (l) => l[Math.floor(alea() * l.length) % l.length];
  const nuancier = liste(options?.swatches).length ? liste(options.swatches) : ['#2a2520', '#f2b544'];
  const formes = liste(options?.shapes).length ? liste(options.shapes) : [d.shape];
  const motifs = liste(options?.patterns).length ? liste(options.patterns) : [d.pattern];
  const emblemes = liste(options?.emblems).length ? liste(options.emblems) : [d.emblem || 'loup'];
  const color1 = tirer(nuancier);
  const autres = nuancier.filter((c) => c.toLowerCase() !== color1.toLowerCase());
  return {
    ...d,
    shape: tirer(formes),
    pattern: tirer(motifs),
    emblem: tirer(emblemes),
    monogram: null,
    color1,
    color2: tirer(nuancier),
    color3: autres.length ? tirer(autres) : light(color1, 0.6),
  };
}
