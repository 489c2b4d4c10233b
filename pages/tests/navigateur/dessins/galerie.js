// The gallery of drawings our picture tests take through blason.html: every
// crest shape, pattern, emblem, decor and frame tier, every medal design
// (won, locked, secret, the special one at its three sizes), tool emblems and
// photo crests. Each entry is the query given to window.dessiner.
import { EMB_FAM, PAT_NOM, SHAPE, TIERS } from '../../../src/identite/art.js';
import { PICTOS } from '../../../src/identite/emblemes.js';

const FORMES = Object.keys(SHAPE);
const MOTIFS = Object.keys(PAT_NOM);
const EMBLEMES = EMB_FAM.flatMap((f) => f.cles);
const COULEURS = ['#0d1a3a', '#7c130c', '#13573a', '#3d1266', '#2a2520', '#0e6b6b', '#c8251a', '#1c4fb8'];
const DECORS = [['aura'], ['rayons'], ['flammes'], ['ailes'], ['pointes'], ['chaines'], ['lauriers'], ['couronne']];

export const GALERIE = [];
const ajouter = (nom, q) => GALERIE.push({ nom, q: { zoom: 1, ...q } });

MOTIFS.forEach((pat, i) => {
  const o = { shape: FORMES[i % 12], pat, emb: EMBLEMES[i], tier: TIERS[i % 5], c1: COULEURS[i % 8], c2: '#f2b544' };
  if (i % 3 === 1) o.c3 = '#ff6a3d';
  if (i % 4 === 2) o.em = 'or';
  if (i < 8) o.decor = DECORS[i];
  ajouter(`blason-${pat}`, { kind: 'crest', w: 160, o });
});
EMBLEMES.slice(24).forEach((emb, i) => ajouter(`blason-${emb}`, { kind: 'crest', w: 110, o: { emb, pat: 'uni', c1: COULEURS[i % 8], tier: TIERS[(i + 2) % 5] } }));
ajouter('blason-defaut', { kind: 'crest', w: 200, o: {} });
ajouter('blason-lettres', { kind: 'crest', w: 160, o: { mono: 'ABC', font: 1, c3: '#f2b544', em: 'cobalt', tier: 'rare', decor: ['couronne', 'aura'] } });
for (let f = 0; f < 8; f++) ajouter(`blason-style${f}`, { kind: 'crest', w: 90, o: { mono: f % 2 ? 'KV' : 'K', font: f, shape: 'rond', c1: '#2a2520' } });
ajouter('blason-initiales', { kind: 'crest', w: 120, o: { initials: 'NO', c1: '#2c3a72', shape: 'rond' } });
ajouter('blason-photo', { kind: 'crest', w: 160, o: { shape: 'rond', photo: 'scene:bureau', tier: 'mythique', decor: ['aura', 'ailes', 'couronne'] } });
ajouter('blason-capuche', { kind: 'crest', w: 120, o: { shape: 'carre', photo: 'scene:capuche', crop: { x: 0, y: 0, zoom: 1.3 }, tier: 'rare' } });
ajouter('blason-toit', { kind: 'crest', w: 120, o: { shape: 'rond', photo: 'scene:toit', tier: 'legendaire', decor: ['lauriers'] } });
ajouter('blason-petit', { kind: 'crest', w: 40, o: { shape: 'cornes', pat: 'rayons', emb: 'loup', c1: '#0d1a3a', c2: '#1d3270', c3: '#f2b544', em: 'cobalt', tier: 'rare', decor: ['chaines'] } });

for (const tier of TIERS) {
  ajouter(`medaille-${tier}`, { kind: 'medal', w: 140, o: { tier, ic: 'trophee' } });
  ajouter(`medaille-${tier}-verrou`, { kind: 'medal', w: 90, o: { tier, ic: 'flamme', locked: true } });
  ajouter(`medaille-${tier}-petite`, { kind: 'medal', w: 40, o: { tier, ic: 'lion' } });
}
ajouter('medaille-secret', { kind: 'medal', w: 64, o: { tier: 'epique', ic: 'chaine', locked: true, secret: true } });
for (const w of [120, 50, 25]) ajouter(`medaille-speciale-${w}`, { kind: 'medal', w, o: { tier: 'mythique', sp: 'ambassadeur', fixe: true } });
[...PICTOS, ...EMBLEMES.slice(0, 24)].forEach((ic, i) => ajouter(`picto-${ic}`, { kind: 'medal', w: 72, o: { tier: TIERS[i % 5], ic } }));
['close', 'zoom', 'sheets', 'claude', 'notion', 'slack', 'lettre'].forEach((k, i) => {
  for (const t of [-1, i % 6]) ajouter(`outil-${k}${t}`, { kind: 'outil', w: 64, o: { k, t, l: 'F' } });
});
