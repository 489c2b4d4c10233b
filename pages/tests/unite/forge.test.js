import { describe, expect, it } from 'vitest';
import {
  avecLettres, avecStyle, basculerDecor, brouillonDe, champsDuNom, corpsBlason, couleurLumiere, couleurRoue, hexVersHsv, initialesClan, lettresSaisies,
  lireCode, marqueurLumiere, marqueurRoue, nomIle, surprise, vif,
} from '../../src/identite/forge.js';
import { aEnvoyer, glisser, marqueurZoom, placerSurvol, pointLocal, recadrer, zoomDeBarre, boiteDans } from '../../src/identite/cadrage.js';
import { prendre, etatInitial } from '../../src/identite/cadre.js';
import { rng } from '../../src/identite/art.js';
import exemple from '../../src/identite/exemple.json';

// Types a text one character at a time, the field showing what was kept after each.
function taper(texte, depart = { emblem: 'loup', monogram: null }) {
  let d = depart;
  let champ = '';
  for (const c of texte) {
    d = avecLettres(d, champ + c);
    champ = lettresSaisies(champ + c);
  }
  return { d, champ };
}

describe('the letters field', () => {
  it.each([
    ['a-b c', 'ABC'],
    ['x&1y', 'X&1'],
    ['éç', 'ÉÇ'],
    ['ß', 'SS'],
    ['<b>', 'B'],
    ['日本', '日本'],
  ])('typing "%s" gives %s', (texte, lettres) => {
    const { d, champ } = taper(texte);
    expect(d.monogram).toBe(lettres);
    expect(champ).toBe(lettres);
  });

  it('clears the letters, and sets the emblem "loup" when there is none', () => {
    expect(avecLettres({ monogram: 'AB', emblem: null }, '')).toEqual({ monogram: null, emblem: 'loup' });
    expect(avecLettres({ monogram: 'AB', emblem: 'lion' }, '-')).toEqual({ monogram: null, emblem: 'lion' });
  });

  it('gives the clan\'s initials to a style chosen without letters', () => {
    expect(avecStyle({ monogram: null, monoStyle: 0 }, 4, 'Les Loups')).toEqual({ monogram: 'LL', monoStyle: 4 });
    expect(avecStyle({ monogram: 'AB', monoStyle: 0 }, 2, 'Les Loups')).toEqual({ monogram: 'AB', monoStyle: 2 });
    expect([initialesClan(''), initialesClan('nuit'), initialesClan('La Forge des Rois')]).toEqual(['KA', 'N', 'LF']);
  });
});

describe('the forge\'s sections by tab number and name', () => {
  it.each([[0, 'embleme'], [1, 'couleurs'], [2, 'metal'], [3, 'image'], [7, 'embleme'], [-1, 'embleme']])('tab %s opens %s', (tab, rub) => {
    const e = etatInitial();
    prendre(e, { tab });
    expect(e.rub).toBe(rub);
  });

  it.each([['image', 'image'], ['nom', 'nom'], ['metal', 'metal'], ['toString', 'embleme'], ['', 'embleme']])('rub %s opens %s', (nom, rub) => {
    const e = etatInitial();
    prendre(e, { rub: nom });
    expect(e.rub).toBe(rub);
  });
});

describe('the colour wheel, "Lumière" and the code field', () => {
  it.each([
    [0, -89, '#ff0000'],
    [89, 0, '#80ff00'],
    [0, 89, '#00ffff'],
    [-89, 0, '#8000ff'],
    [0, 0, '#ffffff'],
    [0, -44.5, '#ff8080'],
    [0, -200, '#ff0000'],
  ])('a click at (%s, %s) from the centre paints %s', (dx, dy, c) => {
    expect(couleurRoue(dx, dy)).toBe(c);
  });

  it('puts the marker back on the hue, 62 × (saturation + .15) from the centre', () => {
    for (const [dx, dy] of [[30, -50], [-60, 20], [10, 70], [0, -89]]) {
      const c = couleurRoue(dx, dy);
      const m = marqueurRoue(c);
      const { s } = hexVersHsv(c);
      expect(Math.atan2(m.y, m.x)).toBeCloseTo(Math.atan2(dy, dx), 1);
      expect(Math.hypot(m.x, m.y)).toBeCloseTo(62 * Math.min(1, s + 0.15), 5);
    }
  });

  it.each([
    [0, '#000000'],
    [0.25, '#80351f'],
    [0.5, '#ff6a3d'],
    [0.75, '#ffb59e'],
    [1, '#ffffff'],
  ])('"Lumière" at %s paints %s', (t, c) => {
    expect(couleurLumiere('#ff6a3d', t)).toBe(c);
  });

  it('stands the "Lumière" marker at (r + g + b)/765', () => {
    expect(marqueurLumiere('#ffffff')).toBe(1);
    expect(marqueurLumiere('#ff6a3d')).toBeCloseTo((255 + 106 + 61) / 765);
  });

  it.each([['#1C4FB8', '#1c4fb8'], ['1c4fb8', '#1c4fb8'], [' #abcdef ', '#abcdef'], ['#1c4fb', null], ['#1c4fb8a', null], ['zzzzzz', null], ['#fff', null]])(
    'the code %j paints %s', (texte, c) => {
      expect(lireCode(texte)).toBe(c);
    },
  );

  it.each([['#1d3270', '#3c68e8'], ['#ff6a3d', '#ff6a3d'], ['#e9ecef', '#e9ecef'], ['#000000', '#000000'], ['#402010', '#e8743a']])(
    'the pattern colour %s is brightened to %s', (c, v) => {
      expect(vif(c)).toBe(v);
    },
  );
});

describe('names, draws and the saved body', () => {
  it.each([
    ['Les Loups', 'Les Loups'],
    ['Douze lettre', 'Douze lettre'],
    ['Les Veilleurs de l\'Aube', 'Veilleurs'],
    ['Les Les Les Les Les', 'Les Les Les '],
  ])('the island name of "%s" is "%s"', (nom, ile) => {
    expect(nomIle(nom)).toBe(ile);
  });

  it('"Surprends-moi" draws from the options, clears the letters, never paints the emblem in the field\'s colour', () => {
    const options = exemple.crest.options;
    const alea = rng(2024);
    // A thousand draws checked in one assertion: one expect per draw took over 5 s on a busy machine.
    const tirages = Array.from({ length: 1000 }, () => surprise({ ...brouillonDe(exemple.crest), monogram: 'AB' }, options, alea));
    expect(tirages.filter((d) => d.color3 === d.color1 || d.monogram !== null || !options.shapes.includes(d.shape)
      || !options.patterns.includes(d.pattern) || !options.emblems.includes(d.emblem) || !options.swatches.includes(d.color2))).toEqual([]);
    expect(surprise(brouillonDe(exemple.crest), options, rng(7))).toEqual(surprise(brouillonDe(exemple.crest), options, rng(7)));
  }, 30000); // a thousand draws take seconds on a busy machine

  it('sends the emblem without letters, the letters without emblem, a style and decors always', () => {
    const d = brouillonDe(exemple.crest);
    expect(corpsBlason(d)).toEqual({
      shape: 'cornes', color1: '#0d1a3a', color2: '#1d3270', color3: '#f2b544', pattern: 'rayons', emblem: 'loup', monoStyle: 1, decor: ['chaines'], metal: 'cobalt',
    });
    const lettres = corpsBlason({ ...d, monogram: 'LL', monoStyle: undefined, decor: undefined });
    expect(lettres).toMatchObject({ monogram: 'LL', monoStyle: 0, decor: [] });
    expect('emblem' in lettres).toBe(false);
    expect('custom' in corpsBlason({ ...d, custom: true })).toBe(false);
  });

  it('appends a decor at the end of the list and takes a worn one off', () => {
    expect(basculerDecor({ decor: ['chaines'] }, 'aura').decor).toEqual(['chaines', 'aura']);
    expect(basculerDecor({ decor: ['chaines', 'aura'] }, 'chaines').decor).toEqual(['aura']);
  });
});

describe('framing boxes and pointers in a zoomed screen', () => {
  it('keeps a drag between −1 and 1', () => {
    expect(glisser({ x: 0, y: 0, zoom: 2 }, 92, -46, 184, 184)).toEqual({ x: 1, y: -0.5, zoom: 2 });
    expect(glisser({ x: 0.5, y: 0 }, 5000, -5000, 608, 196)).toEqual({ x: 1, y: -1 });
    expect(glisser({ x: 0.5, y: 0 }, -5000, 5000, 608, 196)).toEqual({ x: -1, y: 1 });
  });

  it.each([[0, 1], [1, 4], [0.5, 2.5], [-0.2, 1], [1.3, 4]])('a click at %s of the zoom bar sets zoom %s', (t, z) => {
    expect(zoomDeBarre(t)).toBe(z);
    expect(marqueurZoom(z)).toBeCloseTo(Math.min(1, Math.max(0, t)));
  });

  it('reads a point the same under both conventions of the boxes under CSS zoom', () => {
    const z = 0.72;
    // A 178 px wide wheel whose left edge stands at 500 visual px.
    const visuel = { left: 500, top: 300, width: 178 * z, height: 178 * z };
    const divise = { left: 500 / z, top: 300 / z, width: 178, height: 178 };
    for (const rect of [visuel, divise]) {
      const p = pointLocal(500 + 89 * z, 300 + 10 * z, rect, 178, z);
      expect(p.x).toBeCloseTo(89);
      expect(p.y).toBeCloseTo(10);
    }
    expect(pointLocal(110, 60, { left: 100, top: 50, width: 20, height: 20 }, 20, 1)).toEqual({ x: 10, y: 10 });
  });

  it('flips the hover card above the medal at the screen\'s bottom and keeps it inside its width', () => {
    const ecran = { w: 1200, h: 696 };
    expect(placerSurvol({ x: 100, y: 200, w: 32, h: 32 }, { w: 250, h: 140 }, ecran)).toEqual({ left: 0, top: 236, dessus: false });
    expect(placerSurvol({ x: 600, y: 600, w: 32, h: 32 }, { w: 250, h: 140 }, ecran)).toEqual({ left: 491, top: 456, dessus: true });
    expect(placerSurvol({ x: 1180, y: 10, w: 32, h: 32 }, { w: 250, h: 140 }, ecran).left).toBe(950);
    expect(boiteDans({ left: 172, top: 94, width: 23.04, height: 23.04 }, { left: 100, top: 50, width: 864, height: 500 }, 1200)).toEqual({ x: 100, y: 61.111111111111114, w: 32, h: 32 });
  });

  it('re-framing the saved photo marks it unsaved but leaves nothing to send', () => {
    const sauvee = { data: 'https://kavro.example/p.jpg', crop: { x: 0, y: 0, zoom: 1 }, saved: true };
    const bougee = recadrer(sauvee, { x: 0.3 });
    expect(bougee).toMatchObject({ saved: false, crop: { x: 0.3, y: 0, zoom: 1 } });
    expect(aEnvoyer(sauvee)).toBe(false);
    expect(aEnvoyer(bougee)).toBe(false);
    expect(aEnvoyer(recadrer({ data: 'data:image/jpeg;base64,AAAA', crop: {}, saved: false }, { zoom: 2 }))).toBe(true);
    expect(aEnvoyer({ data: 'data:image/jpeg;base64,AAAA', saved: true })).toBe(false);
  });
});

// "Nom et devise" tells the player's clan from its own look; the showcase may not list it, or
// list it without its motto. Nothing known: the fields say so, not that the clan has none.
describe('the section "Nom et devise"', () => {
  const vitrine = [{ id: 'forge', name: 'Forge', entry: 'inv' }, { id: 'loups', name: 'Loups', motto: 'Au charbon', entry: 'open' }];
  it.each([
    ['the clan\'s own look', { clanId: 'forge', clanLook: { name: 'Forge', motto: 'On ne lâche rien', entry: 'cand' } }, vitrine, ['Forge', 'On ne lâche rien', 'Sur demande'], 'rien pour l\'instant'],
    ['a look without a motto', { clanId: 'forge', clanLook: { name: 'Forge', motto: '', entry: 'open' } }, [], ['Forge', '', 'Ouvert'], 'rien pour l\'instant'],
    ['no look: the showcase\'s entry', { clanId: 'loups' }, vitrine, ['Loups', 'Au charbon', 'Ouvert'], 'rien pour l\'instant'],
    ['nothing read', { clanId: 'forge' }, [], ['Forge', '', ''], 's\'affiche dès que le serveur répond'],
  ])('%s', (_, ctx, clans, valeurs, vide) => {
    const r = champsDuNom({ ctx, clans, nomClan: 'Forge' });
    expect(r.champs.map(([, v]) => v || '')).toEqual(valeurs);
    expect(r.vide).toBe(vide);
  });
});
