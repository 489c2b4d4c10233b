import { describe, expect, it } from 'vitest';
import { choisirLangue } from '../../src/shared/langue.js';
import { creerTraducteur, remplir, sansMac, cleDuCoeur } from '../../src/shared/traduction.js';
import tableDuCoeur from '../../../src/state/traductions.json';

describe('page language', () => {
  const cas = [
    ['de', () => 'fr', 'en-US', 'fr', 'an unknown lang parameter falls through to the stored choice'],
    [null, () => null, 'fr-CA', 'fr', 'browser language fr-CA'],
    [null, () => null, 'en-GB', 'en', 'browser language en-GB'],
    [null, () => null, undefined, 'en', 'no browser language'],
    ['en', () => 'fr', 'fr-FR', 'en', 'the parameter wins'],
    [null, () => { throw new Error('no storage'); }, 'FR', 'fr', 'a storage failure counts as absent'],
  ];
  it.each(cas)('lang=%s → %s', (parametre, lireStockage, navigateur, attendu) => {
    expect(choisirLangue({ parametre, lireStockage, navigateur })).toBe(attendu);
  });
});

describe('placeholder filling', () => {
  it.each([
    ['%2$@ %1$@', ['a', 'b'], 'b a'],
    ['%.1f', [3], '3.0'],
    ['%f', [1.5], '1.500000'],
    ['%f', ['x'], 'x'],
    ['100%%', [], '100%'],
    ['%@ et %@', ['un'], 'un et '],
    ['%lld sessions', [4, 'ignored'], '4 sessions'],
    ['%d/%ld', [1, 2], '1/2'],
  ])('%s with %j gives %s', (texte, args, attendu) => {
    expect(remplir(texte, args)).toBe(attendu);
  });
});

const TABLE = {
  en: {
    members: { one: '%lld current member', other: '%lld current members' },
    hello: 'Hello %@',
    fmt: { format: '%#@s@ · %#@b@', subs: { s: { one: '%lld session', other: '%lld sessions' } } },
    onlyOther: { other: '%lld things' },
  },
  fr: { members: { one: '%lld membre actuel', other: '%lld membres actuels' } },
  code: { Start: 'Démarrer', 'for %@': 'depuis %@' },
  codeParFichier: { IslandModel: { Start: 'Lancer' } },
  codeVariantes: { Start: ['Commencer', 'Démarrage'] },
};

describe('translation lookups', () => {
  const fr = creerTraducteur(TABLE, 'fr');
  const en = creerTraducteur(TABLE, 'en');

  it('chooses plural forms by language (0 is singular in French)', () => {
    expect(fr.trCle('members', 0)).toBe('0 membre actuel');
    expect(en.trCle('members', 0)).toBe('0 current members');
    expect(en.trCle('members', 1)).toBe('1 current member');
    expect(en.trCle('onlyOther', 1)).toBe('1 things');
  });

  it('falls back to English, then to the key itself filled', () => {
    expect(fr.trCle('hello', 'Léa')).toBe('Hello Léa');
    expect(fr.trCle('absent %@', 'x')).toBe('absent x');
    expect(en.trCle('fmt', 2)).toBe('2 sessions · ');
  });

  it('looks through code, groups and variants in French only', () => {
    expect(fr.tr('for %@', '5 min')).toBe('depuis 5 min');
    expect(en.tr('for %@', '5 min')).toBe('for 5 min');
    expect(fr.trDe('IslandModel', 'Start')).toBe('Lancer');
    expect(fr.trDe('Other', 'Start')).toBe('Démarrer');
    expect(fr.trVariante('Start', 1)).toBe('Démarrage');
    expect(fr.trVariante('Start', 9)).toBe('Démarrer');
    expect(en.trVariante('Start', 1)).toBe('Start');
    expect(fr.trDeux('Unknown %@', 'Inconnu %@', 'x')).toBe('Inconnu x');
    expect(en.trDeux('Unknown %@', 'Inconnu %@', 'x')).toBe('Unknown x');
  });

  it('replaces whole words Mac and Macs only', () => {
    expect(sansMac('Macs and Mac, not Macintosh')).toBe('PC and PC, not Macintosh');
  });
});

describe('the pages copy of the table', () => {
  it('holds the core table under the pages texts, group by group', async () => {
    const { fusionnerTables } = await import('../../src/shared/traduction.js');
    const t = fusionnerTables(
      { en: { a: 'A', b: 'B' }, fr: { a: 'Á' }, codeParFichier: { G: { x: 'X1', y: 'Y1' } } },
      { en: { b: 'B2' }, code: { c: 'C' }, codeParFichier: { G: { y: 'Y2' }, H: { z: 'Z' } } },
    );
    expect(t).toEqual({
      en: { a: 'A', b: 'B2' }, fr: { a: 'Á' }, code: { c: 'C' }, codeVariantes: {},
      codeParFichier: { G: { x: 'X1', y: 'Y2' }, H: { z: 'Z' } },
    });
  });

  it('translates the core state words in a page', async () => {
    const { creerTraducteur } = await import('../../src/shared/traduction.js');
    const natif = (await import('../../../src/state/traductions.json')).default;
    expect(creerTraducteur(natif, 'fr').trCle('ACTIVE')).toBe(natif.fr.ACTIVE);
  });
});

describe('the table of the program', async () => {
  const { tableDesTextes, traducteurDe } = await import('../../src/shared/traduction.js');
  const fr = traducteurDe('fr');
  const en = traducteurDe('en');

  it.each([
    ['%lld days', 0, '0 days', '0 jour'], ['%lld days', 1, '1 day', '1 jour'], ['%lld days', 2, '2 days', '2 jours'],
    ['%lld current members', 0, '0 current members', '0 membre actuel'], ['%lld current members', 2, '2 current members', '2 membres actuels'],
    ['%lld deep sessions', 1, '1 deep session', '1 session profonde'], ['%lld deep sessions', 2, '2 deep sessions', '2 sessions profondes'],
  ])('plural %s with %i', (cle, n, anglais, francais) => {
    expect(en.trCle(cle, n)).toBe(anglais);
    expect(fr.trCle(cle, n)).toBe(francais);
  });

  // French takes the singular for 0 too; the count is written by the entry, never by hand.
  it.each([
    [0, '0', '0 people from your clans or friends are in game right now.', '0 personne de tes clans ou de tes amis est en game en ce moment.'],
    [1, '1', '1 person from your clans or friends is in game right now.', '1 personne de tes clans ou de tes amis est en game en ce moment.'],
    [1200, '1 200', '1 200 people from your clans or friends are in game right now.', '1 200 personnes de tes clans ou de tes amis sont en game en ce moment.'],
  ])('people in game: %i', (n, chiffre, anglais, francais) => {
    const cle = '%lld people from your clans or friends are in game right now.';
    expect(en.trCle(cle, n, chiffre)).toBe(anglais);
    expect(fr.trCle(cle, n, chiffre)).toBe(francais);
  });

  it('chooses each count of a format entry from its own argument', () => {
    const cle = '%lld sessions · %lld idle breaks';
    expect(en.trCle(cle, 1, 2)).toBe('1 session · 2 idle breaks');
    expect(en.trCle(cle, 2, 1)).toBe('2 sessions · 1 idle break');
    expect(en.trCle(cle, 0, 0)).toBe('0 sessions · 0 idle breaks');
    expect(fr.trCle(cle, 2, 1)).toBe('2 sessions · 1 pause d’inactivité');
    expect(fr.trCle(cle, 0, 2)).toBe('0 session · 2 pauses d’inactivité');
  });

  it('holds every text once: no key in both the core part and the pages part, none empty', async () => {
    const natif = (await import('../../../src/state/traductions.json')).default;
    const pages = (await import('../../src/shared/traductions.json')).default;
    for (const section of ['en', 'fr', 'code', 'codeVariantes']) {
      const communes = Object.keys(natif[section] ?? {}).filter((k) => k in (pages[section] ?? {}));
      expect(communes, section).toEqual([]);
    }
    const vides = Object.entries(tableDesTextes.code).filter(([, v]) => typeof v !== 'string' || !v.trim()).map(([k]) => k);
    expect(vides).toEqual([]);
    for (const cle of Object.keys(tableDesTextes.en)) expect(tableDesTextes.fr[cle], cle).toBeDefined();
  });

  it('has the French of every text the pages look up', async () => {
    const { readdirSync, readFileSync, statSync } = await import('node:fs');
    const { join } = await import('node:path');
    const fichiers = [];
    const parcourir = (d) => {
      for (const n of readdirSync(d)) {
        const c = join(d, n);
        if (statSync(c).isDirectory()) { if (n !== 'identite' || !d.endsWith('src')) parcourir(c); } else if (/\.(js|svelte)$/.test(n)) fichiers.push(c);
      }
    };
    parcourir(join(import.meta.dirname, '../../src'));
    const litteral = String.raw`'((?:[^'\\]|\\.)*)'`;
    const manquants = [];
    const lire = (t) => t.replace(/\\(.)/g, '$1');
    for (const f of fichiers) {
      const source = readFileSync(f, 'utf8');
      for (const m of source.matchAll(new RegExp(String.raw`(?<![\w.])tr\(\s*` + litteral, 'g'))) {
        const texte = lire(m[1]);
        if (tableDesTextes.code[texte] === undefined) manquants.push(`${f.split('/src/')[1]}: ${texte}`);
      }
      for (const m of source.matchAll(new RegExp(String.raw`(?<![\w.])trCle\(\s*` + litteral, 'g'))) {
        const cle = lire(m[1]);
        if (tableDesTextes.fr[cle] === undefined || tableDesTextes.en[cle] === undefined) manquants.push(`${f.split('/src/')[1]}: ${cle}`);
      }
      for (const m of source.matchAll(new RegExp(String.raw`(?<![\w.])trDe\(\s*` + litteral + String.raw`\s*,\s*` + litteral, 'g'))) {
        const texte = lire(m[2]);
        if (tableDesTextes.codeParFichier[lire(m[1])]?.[texte] === undefined && tableDesTextes.code[texte] === undefined) manquants.push(`${f.split('/src/')[1]}: ${texte}`);
      }
    }
    expect(manquants).toEqual([]);
  });
});

describe('following a language chosen elsewhere', async () => {
  const { langueDuChoix, adresseAvecLangue } = await import('../../src/shared/langue.js');
  it.each([['en', 'fr-FR', 'en'], ['fr', 'en-US', 'fr'], [null, 'fr-CA', 'fr'], [null, 'en-GB', 'en'], ['de', 'fr', 'fr'], [undefined, undefined, 'en']])(
    'choice %s with browser %s → %s', (choix, navigateur, attendue) => expect(langueDuChoix(choix, navigateur)).toBe(attendue));
  it('reloads the page at its own address with the language set', () => {
    expect(adresseAvecLangue('kavro-app://localhost/barre.html', 'en')).toBe('kavro-app://localhost/barre.html?lang=en');
    expect(adresseAvecLangue('kavro-app://localhost/rouge.html?lang=en&x=1', 'fr')).toBe('kavro-app://localhost/rouge.html?lang=fr&x=1');
  });
});

describe('texts the core sent in its own language', () => {
  const t = {
    en: { 'Kavro is up to date': 'Kavro is up to date', plural: { one: 'a', other: 'b' } },
    fr: { 'Kavro is up to date': 'Kavro est à jour' },
  };
  it('reads in the page language whichever language the core wrote them in', () => {
    for (const texte of ['Kavro is up to date', 'Kavro est à jour']) {
      expect(creerTraducteur(t, 'fr').trDuCoeur(texte)).toBe('Kavro est à jour');
      expect(creerTraducteur(t, 'en').trDuCoeur(texte)).toBe('Kavro is up to date');
      expect(creerTraducteur(t, 'en').cleDuCoeur(texte)).toBe('Kavro is up to date');
    }
    expect(creerTraducteur(t, 'fr').trDuCoeur('libcurl: timeout')).toBe('libcurl: timeout');
    expect(creerTraducteur(t, 'fr').cleDuCoeur('b')).toBeNull();
  });
  it('every sentence of the core has its French', () => {
    const sansFrancais = Object.keys(tableDuCoeur.en).filter((cle) => typeof tableDuCoeur.en[cle] === 'string' && !tableDuCoeur.fr[cle]);
    expect(sansFrancais).toEqual([]);
    expect(cleDuCoeur('Le serveur de mise à jour a envoyé autre chose qu\'une mise à jour.')).toBe('The update server sent something that is not an update.');
  });
});
