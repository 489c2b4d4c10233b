import { DOMParser } from '@xmldom/xmldom';
import { describe, expect, it } from 'vitest';
import {
  BANNIERES, crest, DECOR, defsSVG, E, EMB_FAM, emblem, FONTS, medal, monogram, orbRing, PAT_NOM, pattern, rng, SHAPE, starPts, TIERS,
  banner, dark, hx, light, mix, toHex,
} from '../../src/identite/art.js';
import { PICTOS } from '../../src/identite/emblemes.js';
import { outil } from '../../src/identite/outil.js';

// Parses an SVG text as XML; throws on any error or warning.
function parse(texte) {
  const erreurs = [];
  const doc = new DOMParser({ onError: (niveau, message) => erreurs.push(`${niveau}: ${message}`) }).parseFromString(texte, 'image/svg+xml');
  // The parser forgives a bare ampersand; XML does not.
  const nu = /&(?!(amp|lt|gt|quot|apos|#\d+|#x[0-9a-f]+);)/i.exec(texte);
  if (nu) erreurs.push(`bare ampersand at ${nu.index}`);
  if (erreurs.length) throw new Error(erreurs.join('\n') + '\n' + texte.slice(0, 400));
  return doc;
}

function ids(doc) {
  const trouves = [];
  const parcourir = (n) => {
    if (n.nodeType === 1) {
      if (n.getAttribute('id')) trouves.push(n.getAttribute('id'));
      for (let c = n.firstChild; c; c = c.nextSibling) parcourir(c);
    }
  };
  parcourir(doc.documentElement);
  return trouves;
}

const partages = new Set(ids(parse(defsSVG())));

// Every url(#…) of a drawing names an id of the drawing or of the shared definitions.
function referencesResolues(texte) {
  const propres = new Set(ids(parse(texte)));
  const manquantes = [...texte.matchAll(/url\(#([^)]+)\)/g)].map((m) => m[1]).filter((id) => !propres.has(id) && !partages.has(id));
  return [...new Set(manquantes)];
}

const compte = (texte, morceau) => texte.split(morceau).length - 1;

describe('colour helpers and the generator', () => {
  it('gives the linear congruential sequence', () => {
    const r = rng(0);
    const valeurs = [1013904223, 1196435762, 3519870697, 2868466484, 1649599747].map((s) => s / 2 ** 32);
    expect([r(), r(), r(), r(), r()]).toEqual(valeurs);
  });

  it('reads, writes and mixes colours', () => {
    expect(hx('#ff8000')).toEqual([255, 128, 0]);
    expect(toHex([300, -4, 127.6])).toBe('#ff0080');
    expect(mix('#000000', '#ffffff', 0.5)).toBe('#808080');
    expect(light('#102030', 1)).toBe('#ffffff');
    expect(dark('#102030', 1)).toBe('#000000');
  });

  it('places star points on alternating radii from the top', () => {
    const p = starPts(0, 0, 4, 10, 5);
    expect(p).toHaveLength(8);
    expect(p[0][0]).toBeCloseTo(0);
    expect(p[0][1]).toBeCloseTo(-10);
    expect(Math.hypot(...p[1])).toBeCloseTo(5);
  });
});

describe('tables', () => {
  it('hold the shapes, emblems, patterns, styles and decors', () => {
    expect(Object.keys(SHAPE)).toHaveLength(12);
    expect(Object.keys(E)).toHaveLength(72);
    expect(EMB_FAM.flatMap((f) => f.cles)).toHaveLength(40);
    expect(new Set([...EMB_FAM.flatMap((f) => f.cles), ...PICTOS]).size).toBe(72);
    expect(Object.keys(PAT_NOM)).toHaveLength(24);
    expect(FONTS).toHaveLength(8);
    expect(Object.keys(DECOR)).toHaveLength(8);
    expect(BANNIERES).toHaveLength(9);
  });
});

describe('crest', () => {
  it('draws the default crest', () => {
    const t = crest({});
    const svg = parse(t).documentElement;
    expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox')]).toEqual(['200', '214.3', '-40 -42 280 300']);
    expect(svg.getAttribute('class')).toBe('crest');
    expect(t).toContain(SHAPE.ecu);
    expect(t).toContain('stop-color="#7a1d14"');
    expect(t).toContain('fill="url(#m-fer)"');
    expect(t).toContain('fill="url(#m-argent)"');
    expect(t).toContain(E.couronne.l[0].d);
  });

  it('draws no emblem for an empty one, and letters in place of it', () => {
    expect(crest({ emb: '' })).not.toContain(E.couronne.l[0].d);
    const abc = crest({ mono: 'ABC' });
    expect(abc).toContain('font-size="46"');
    expect(abc).toContain('>ABC</text>');
    expect(abc).not.toContain(E.couronne.l[0].d);
  });

  it('fills letters with the tinted emblem colour and outlines them in the metal', () => {
    const t = crest({ mono: 'K', c3: '#f2b544', em: 'cobalt' });
    const id = /<linearGradient id="([^"]+-t)"/.exec(t)[1];
    expect(t).toMatch(new RegExp(`fill="url\\(#${id}\\)" stroke="url\\(#m-cobalt\\)" stroke-width="4"`));
  });

  it('draws decors in their fixed order, in steel around an iron frame', () => {
    const t = crest({ decor: ['couronne', 'aura'] });
    expect(t.indexOf('decor-aura')).toBeLessThan(t.indexOf('decor-couronne'));
    expect(t.indexOf('decor-couronne')).toBeLessThan(t.indexOf('clip-path'));
    const fer = crest({ decor: ['rayons'], tier: 'commun' });
    expect(fer).toMatch(/decor-rayons"><path d="[^"]+" fill="url\(#m-acier\)"/);
    const or = crest({ decor: ['rayons'], tier: 'legendaire' });
    expect(or).toMatch(/decor-rayons"><path d="[^"]+" fill="url\(#m-or\)"/);
    expect(crest({ decor: ['eclairs', 'cornes'] })).not.toContain('decor-');
  });

  it.each([[69.9, false], [70, true]])('at %s px embossing is %s', (w, relief) => {
    const t = crest({ w });
    expect(t.includes('filter="url(#reliefB)"')).toBe(relief);
    expect(t.includes('<g filter="url(#relief)">')).toBe(relief);
  });

  it('moves a light over legendary and mythic frames only, with sparkles on mythic', () => {
    expect(crest({ tier: 'rare' })).not.toContain('art-sweep');
    expect(crest({ tier: 'legendaire' })).toContain('art-sweep');
    expect(compte(crest({ tier: 'mythique' }), 'class="art-pulse"')).toBe(4);
  });

  it('reads hostile values as defaults or text', () => {
    const t = crest({ c1: 'red" onload="x', c2: '#12', c3: 'url(javascript:1)', shape: '<x>', tier: 'divin', em: 'bronze' });
    expect(t).not.toContain('onload');
    expect(t).toContain('stop-color="#7a1d14"');
    expect(t).toContain(SHAPE.ecu);
    expect(referencesResolues(t)).toEqual([]);
    expect(crest({ c1: '#abc' })).toContain('stop-color="#aabbcc"');
    expect(crest({ c1: '#aabbcc80' })).toContain('stop-color="#aabbcc80"');
    const lettres = crest({ mono: '<b>&' });
    expect(lettres).toContain('>B&amp;</text>');
    parse(lettres);
    const initiales = crest({ initials: '"<&' });
    expect(initiales).toContain('&quot;&lt;&amp;');
    parse(initiales);
  });

  it.each([
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['//evil.example/x.png', false],
    ['https://img.example/a.png?x=1&y="2"', true],
    ['data:image/png;base64,AAAA', true],
    ['data:text/html,<b>', false],
  ])('photo %s is drawn: %s', (photo, dessinee) => {
    const t = crest({ photo, shape: 'rond' });
    expect(t.includes('<image')).toBe(dessinee);
    parse(t);
  });

  it('draws the sample photos from their names', () => {
    const t = crest({ photo: 'scene:capuche', crop: { x: 0.5, y: 0, zoom: 1.3 } });
    expect(t).toContain('translate(150 115) scale(1.3) translate(-100 -115)');
    expect(t).not.toContain('<image');
  });

  it('never gives two different crests the same id', () => {
    const a = new Set(ids(parse(crest({ c1: '#102030' }))));
    const b = ids(parse(crest({ c1: '#102031' })));
    expect(b.filter((id) => a.has(id))).toEqual([]);
    expect(ids(parse(crest({ c1: '#102030' })))).toEqual([...a]);
  });
});

describe('medal', () => {
  it('draws a locked secret epic medal dark, with a question mark and no glow', () => {
    const t = medal({ tier: 'epique', ic: 'chaine', locked: true, secret: true, w: 32 });
    const svg = parse(t).documentElement;
    expect(svg.getAttribute('class')).toBe('trophy t-epique locked');
    expect([svg.getAttribute('width'), svg.getAttribute('viewBox')]).toEqual(['32', '-30 -30 260 260']);
    expect(t).toContain('>?</text>');
    expect(t).not.toContain('#9a5cff');
    expect(t).not.toContain('url(#m-amethyste)');
  });

  it.each([[59, false], [60, true]])('at %s px the pictogram is embossed: %s', (w, relief) => {
    expect(medal({ tier: 'rare', ic: 'lion', w }).includes('<g filter="url(#relief)">')).toBe(relief);
  });

  it('draws the special medal in full from 60 px', () => {
    const t = medal({ sp: 'ambassadeur', w: 60 });
    expect(t).toContain('art-orbite');
    expect(t).toContain('art-bande');
    expect(compte(t, 'art-scintille')).toBe(3);
  });

  it('drops the special medal\'s orbit and band at 50 px, keeping one sparkle and scaling it', () => {
    const t = medal({ sp: 'ambassadeur', w: 50 });
    expect(t).not.toContain('art-orbite');
    expect(t).not.toContain('art-bande');
    expect(compte(t, 'art-scintille')).toBe(1);
    expect(t).toContain('translate(100 100) scale(1.06) translate(-100 -100)');
  });

  it.each([[30, true], [29, false]])('at %s px the special medal moves: %s', (w, bouge) => {
    expect(/class="art-/.test(medal({ sp: 'ambassadeur', w }))).toBe(bouge);
  });

  it('keeps the special medal still inside an unearned tile and when locked', () => {
    expect(medal({ sp: 'ambassadeur', w: 120, fixe: true })).not.toMatch(/class="art-/);
    expect(medal({ sp: 'ambassadeur', w: 120, locked: true })).not.toMatch(/class="art-/);
  });

  it('draws an unknown tier as commun', () => {
    expect(parse(medal({ tier: 'divin', ic: 'lion' })).documentElement.getAttribute('class')).toBe('trophy t-commun');
  });
});

describe('emblems, patterns, tools', () => {
  it('gives nothing for unknown keys and plain fields', () => {
    expect(emblem('inconnu', '#fff')).toBe('');
    expect(emblem('toString', '#fff')).toBe('');
    expect(pattern('uni', '#fff')).toBe('');
    expect(pattern('constructor', '#fff')).toBe('');
  });

  it('draws a locked emblem dark with an outline and nothing else', () => {
    const t = emblem('lion', '#fff', { locked: true });
    expect(t).toContain('stroke="#4d453e"');
    expect(t).not.toContain('#fff');
    expect(t).not.toContain('filter');
  });

  it('writes letters at their size', () => {
    expect(monogram('a', '#fff', 0)).toContain('font-size="82"');
    expect(monogram('ab', '#fff', 0)).toContain('font-size="62"');
    expect(monogram('x&1y', '#fff', 0)).toContain('>X&amp;1</text>');
  });

  it('draws the letter emblem of a tool, refusing markup characters', () => {
    expect(outil('lettre', 2, {})).toContain('>?</text>');
    expect(outil('lettre', 2, { l: '<script>' })).toContain('>?</text>');
    expect(outil('inconnu', 1, { l: 'Figma' })).toContain('>F</text>');
    const v = outil('slack', -1);
    expect(v).toContain('fill="#1c1815"');
    expect(v).toContain('stroke-dasharray="5 4"');
    expect(outil('slack', 5)).toContain('fill="#cbb8ff">?</text>');
  });

  it('rings a photo with the emerald orb, sparkles from 60 px', () => {
    expect(compte(orbRing('<svg/>', 60), 'orb-etincelle')).toBe(2);
    expect(compte(orbRing('<svg/>', 59), 'orb-etincelle')).toBe(0);
    expect(orbRing('<svg/>', 280)).toContain('--t:15.5px');
    expect(orbRing('<svg/>', 28)).toContain('--t:2.4px');
  });
});

describe('every drawing is well-formed and its references resolve', () => {
  const dessins = [];
  for (const shape of Object.keys(SHAPE)) {
    for (const tier of TIERS) dessins.push([`crest ${shape} ${tier}`, crest({ shape, tier, decor: Object.keys(DECOR), w: 120 })]);
  }
  for (const pat of Object.keys(PAT_NOM)) dessins.push([`pattern ${pat}`, crest({ pat, c2: '#f2b544' })]);
  for (const emb of Object.keys(E)) {
    dessins.push([`emblem ${emb}`, crest({ emb, c3: '#ff6a3d' })]);
    dessins.push([`pictogram ${emb}`, medal({ tier: 'rare', ic: emb, w: 40 })]);
  }
  for (const kind of [...BANNIERES, 'inconnue']) dessins.push([`banner ${kind}`, banner(kind)]);
  for (const tier of TIERS) {
    for (const locked of [false, true]) dessins.push([`medal ${tier} ${locked}`, medal({ tier, ic: 'trophee', locked, secret: locked })]);
  }
  for (const w of [120, 50, 25]) dessins.push([`special ${w}`, medal({ sp: 'ambassadeur', w })]);
  for (let f = 0; f < 8; f++) dessins.push([`letters style ${f}`, crest({ mono: 'KV', font: f })]);
  for (const p of ['scene:bureau', 'scene:capuche', 'scene:toit']) dessins.push([p, crest({ photo: p })]);
  for (const k of ['close', 'zoom', 'sheets', 'claude', 'notion', 'slack', 'lettre']) {
    for (let t = -1; t <= 5; t++) dessins.push([`tool ${k} ${t}`, outil(k, t, { l: 'A' })]);
  }

  it.each(dessins)('%s', (_, texte) => {
    parse(texte);
    expect(referencesResolues(texte)).toEqual([]);
  });

  it('shared definitions parse', () => {
    expect(partages.has('m-prisme')).toBe(true);
    expect(partages.has('relief')).toBe(true);
  });
});
