import { afterEach, describe, expect, test, vi } from 'vitest';
import { optionsBlason, optionsMedaille, cleDessin, boiteBlason, boiteMedaille, urlImage, rang, monogramme } from '../../../src/principale/blasons/options.js';
import { dessin, poserBase, BASE, poserLook, lookDe, _viderCacheDessins, avecPrefixe } from '../../../src/principale/blasons/pont-dessin.svelte.js';
import { crest, defsSVG, medal } from '../../../src/identite/art.js';
import { poserKit } from '../../../src/principale/blasons/kit.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

describe('crest options', () => {
  test('a custom crest keeps its whitelisted values; a "bronze" metal is drawn in iron', () => {
    const o = optionsBlason({ crest: { custom: true, shape: 'hex', color1: '#ABC', color2: '#102030', color3: '#11223344', pattern: 'chevron', monoStyle: 2, metal: 'bronze', monogram: 'KV' }, tier: 'epic' });
    expect(o).toEqual({ shape: 'hex', c1: '#aabbcc', c2: '#102030', c3: '#11223344', pat: 'chevron', font: 2, em: 'fer', mono: 'KV', tier: 'epique', decor: [] });
  });
  test.each([
    ['a colour that is not a hex code', { color1: 'red;fill:url(https://x)' }, { c1: '#7a1d14' }],
    ['a shape outside the kit', { shape: '"><script>' }, { shape: 'ecu' }],
    ['a pattern with markup', { pattern: '<g onload=x>' }, { pat: 'uni' }],
    ['a long monogram falls back to the emblem', { monogram: 'ABCD<' }, { emb: 'couronne' }],
    ['an emblem with markup', { emblem: 'x" onclick="y' }, { emb: 'couronne' }],
    ['a font style out of range', { monoStyle: 99 }, { font: 0 }],
  ])('%s', (_, crete, attendu) => {
    expect(optionsBlason({ crest: { custom: true, ...crete } })).toMatchObject(attendu);
  });
  test('decors are tokens only, eight at most', () => {
    const o = optionsBlason({ crest: { custom: true, decor: ['aura', '<x>', 'rayons', ...Array(10).fill('ailes')] } });
    expect(o.decor).toEqual(['aura', 'rayons', 'ailes', 'ailes', 'ailes', 'ailes', 'ailes', 'ailes']);
  });
  test('photo crests: only https, data images or relative paths (joined to the base)', () => {
    const base = 'https://kavro.app';
    expect(optionsBlason({ photo: { url: '/img/a.png', crop: { shape: 'carre', x: 0.2 } }, tier: 'myth' }, { base }))
      .toEqual({ shape: 'carre', photo: 'https://kavro.app/img/a.png', tier: 'mythique', decor: [], crop: { x: 0.2, y: 0, zoom: 1 } });
    for (const url of ['javascript:alert(1)', 'http://evil.example/a.png', 'file:///etc/passwd', '//evil.example/x']) {
      expect(optionsBlason({ photo: { url } }, { base, nomClan: 'night-owls club' })).toMatchObject({ initials: 'NO' });
    }
    expect(optionsBlason({ photo: { url: 'https://a/b.png', status: 'pending' } }, { base, nomClan: 'Forge' })).toMatchObject({ initials: 'FO' });
  });
  test('classic looks: banner colour by index, emblem by crest; the knight shows initials', () => {
    expect(optionsBlason(null, { classique: { banniere: 1, crete: 2 } })).toEqual({ shape: 'ecu', c1: '#2c3a72', c2: '#000000', pat: 'uni', emb: 'couronne', em: 'argent', tier: 'commun', decor: [] });
    expect(optionsBlason(null, { nomClan: 'night-owls club', classique: { banniere: 9, crete: 0 } })).toEqual({ shape: 'ecu', c1: '#566170', initials: 'NO', tier: 'commun', decor: [] });
  });
  test('tiers, medals, monograms, image objects', () => {
    expect(['com', 'leg', 'mythique', 'or', undefined].map(rang)).toEqual(['commun', 'legendaire', 'mythique', 'commun', 'commun']);
    expect(optionsMedaille({ id: 'sniper', tier: 'rare' })).toEqual({ tier: 'rare', ic: 'cible' });
    expect(optionsMedaille({ id: 'inconnu' })).toEqual({ tier: 'commun', ic: 'etoile' });
    expect(monogramme('Zé')).toBe('Zé');
    expect(monogramme('<b>')).toBeNull();
    expect(urlImage({ url: 'a.png', status: 'ok' }, 'https://k.app/')).toBe('https://k.app/a.png');
    expect(urlImage({ url: 'a.png', status: 'refused' }, 'https://k.app')).toBeNull();
  });
});

describe('drawing', () => {
  afterEach(() => { poserKit(); _viderCacheDessins(); });
  test('widths 40 and 40.04 share a drawing; 40.06 is drawn again', () => {
    const appels = [];
    poserKit({ crest: (o) => { appels.push(o.w); return '<svg class="x"><g/></svg>'; }, medal: () => '', defs: () => '' });
    expect(cleDessin('crest', { a: 1 }, 40)).toBe(cleDessin('crest', { a: 1 }, 40.04));
    dessin('crest', { shape: 'ecu' }, 40);
    dessin('crest', { shape: 'ecu' }, 40.04);
    dessin('crest', { shape: 'ecu' }, 40.06);
    expect(appels).toEqual([40, 40.06]);
  });
  test('without the kit, or when it throws, nothing is drawn', () => {
    poserKit(null);
    expect(dessin('crest', {}, 40)).toBe('');
    poserKit({ crest: () => { throw new Error('x'); }, medal: () => '', defs: () => '' });
    expect(dessin('crest', {}, 41)).toBe('');
  });
  test('box sizes', () => {
    expect(boiteMedaille(186)).toEqual({ w: 260, x: -0.1423076923076923 * 260, y: -0.1423076923076923 * 260, boite: 186 });
    const b = boiteBlason(200);
    expect(b.r).toBeCloseTo(Math.min(1, 224 / 230));
    expect(b.w).toBeCloseTo(280 * b.r);
  });
  test('base address and clan looks', () => {
    poserBase(' https://kavro.app// ');
    expect(BASE.url).toBe('https://kavro.app');
    poserBase('');
    expect(BASE.url).toBe('https://kavro.app');
    expect(poserLook('c1', { tier: 'rare' })).toBe(false);
    expect(poserLook('c1', { crest: { custom: true } })).toBe(true);
    expect(poserLook('c1', { crest: { custom: true } })).toBe(false);
    expect(lookDe('c1').crest).toEqual({ custom: true });
  });
});

describe('a copy of the drawings with ids of its own', () => {
  const ids = (m) => [...m.matchAll(/\sid="([^"]+)"/g)].map((x) => x[1]);
  const references = (m) => [...m.matchAll(/url\(["']?#([^"')]+)|href="#([^"]+)"/g)].map((x) => x[1] ?? x[2]);

  test('the kit\'s definitions, a crest and a medal: every id prefixed, every reference resolved inside the copy', () => {
    const brut = defsSVG() + crest({ shape: 'ecu', pat: 'degrade', c1: '#a8391a', emb: 'couronne', tier: 'legendaire', w: 70 })
      + medal({ tier: 'legendaire', ic: 'etoile', w: 40 });
    const copie = avecPrefixe(brut, 'carte-');
    expect(references(brut).length).toBeGreaterThan(10);
    expect(ids(copie).length).toBe(ids(brut).length);
    expect(ids(copie).every((id) => id.startsWith('carte-'))).toBe(true);
    const propres = new Set(ids(copie));
    expect(references(copie).filter((r) => !propres.has(r))).toEqual([]);
    expect(copie.replace(/carte-/g, '')).toBe(brut);
  });
  test('no prefix, or nothing drawn: the markup as it is', () => {
    expect(avecPrefixe('<g id="a" fill="url(#a)"/>', '')).toBe('<g id="a" fill="url(#a)"/>');
    expect(avecPrefixe('', 'carte-')).toBe('');
  });
});
