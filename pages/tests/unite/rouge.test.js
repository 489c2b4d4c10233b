import { describe, expect, it, vi } from 'vitest';
import {
  argentPerdu, doitJouerFin, etiquettePerte, formeDeLEcran, ligneFrancaise, ligneKDRouge, lireStockageRouge, minutesPerdues, paireAuHasard,
  renduPossible, secondesRendues, titres, vueDeCharge,
} from '../../src/rouge/ecran.js';

// These checks read the French texts of the pages.
vi.mock('../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const NBSP = '\u00a0';

describe('red-screen figures', () => {
  it.each([[59, 1], [0, 1], [180, 3], [7200, 120]])('%s s lost shows %s min', (perdu, m) => {
    expect(minutesPerdues(perdu)).toBe(m);
  });

  it.each([[7200, 30, 60], [60, 30, 1], [7200, 0, null], [7200, -5, null]])('%s s at rate %s costs %s', (perdu, taux, argent) => {
    expect(argentPerdu(perdu, taux)).toBe(argent);
  });

  it('writes the loss tag in both forms and languages', () => {
    expect(etiquettePerte(7200, 30, true)).toBe('−120 MIN · −60 €');
    expect(etiquettePerte(7200, 30, false)).toBe('−120 MIN · −€60');
    expect(etiquettePerte(180, 0, true, true)).toBe(`−3${NBSP}min`);
  });
});

describe('message and shape', () => {
  const pageFr = ['Page', 'sous'];
  it.each([
    [{ vannes: false, paire: ['A', 'b'], fr: false }, { titre: 'MOVE', sousTitre: '' }],
    [{ vannes: false, paire: null, fr: true }, { titre: 'BOUGE', sousTitre: '' }],
    [{ vannes: true, paire: ['Réveil', 'b'], fr: true }, { titre: 'RÉVEIL', sousTitre: 'b' }],
    [{ vannes: true, paire: null, fr: true }, { titre: 'PAGE', sousTitre: 'sous' }],
  ])('%o', (e, attendu) => {
    expect(titres({ ...e, paireDeLaPage: pageFr })).toEqual(attendu);
  });

  it.each([
    [{ fr: true, vannes: true, formes: true, clavier: false, calme: false, forme: 'starter' }, 'starter'],
    [{ fr: true, vannes: true, formes: true, clavier: false, calme: false, forme: 'inconnue' }, 'base'],
    [{ fr: true, vannes: true, formes: true, clavier: true, calme: false, forme: 'brokieos' }, 'base'],
    [{ fr: true, vannes: true, formes: true, clavier: false, calme: true, forme: 'brokieos' }, 'base'],
    [{ fr: false, vannes: true, formes: true, clavier: false, calme: false, forme: 'starter' }, 'base'],
    [{ fr: true, vannes: true, formes: false, clavier: false, calme: false, forme: 'starter' }, 'base'],
  ])('%o → %s', (e, forme) => {
    expect(formeDeLEcran(e)).toBe(forme);
  });

  it('draws a fallback pair from the page language', () => {
    expect(paireAuHasard(true, () => 0)).toEqual(['Allô ?', 'Ton clavier s’ennuie de toi']);
    expect(paireAuHasard(false, () => 0.9999)).toHaveLength(2);
  });
});

describe('French line', () => {
  const vue = vueDeCharge({ perdu: 125, reste: 61 });
  it.each([
    [vue, { site: 'youtube.com', clan: true }, `youtube.com depuis 2${NBSP}min · retiré de ton total · ton clan le voit`],
    [{ ...vue, clavier: true }, { site: 'youtube.com', clan: true }, 'clavier seul depuis 15 min : bouge la souris · fin de la session dans 1:01'],
    [vue, { site: null, clan: true }, `2${NBSP}min sans souris ni clavier · fin de la session dans 1:01 · ton clan le voit`],
    [vue, { site: null, clan: false }, `2${NBSP}min sans souris ni clavier · fin de la session dans 1:01`],
  ])('%#', (v, stock, attendu) => {
    expect(ligneFrancaise(v, stock)).toBe(attendu);
  });

  it('shows the K/D line only with numbers stored', () => {
    expect(ligneKDRouge(vue, { taf: 7200, perdu: 0, ouvert: 0 })).toBe('K/D DU JOUR FLAWLESS → 57,6');
    expect(ligneKDRouge(vue, { taf: '7200', perdu: 0 })).toBeNull();
    expect(ligneKDRouge(vue, null)).toBeNull();
  });

  it('reads the stored data safely', () => {
    expect(lireStockageRouge('oops')).toEqual({ taux: 0, clan: false, site: null, kd: null });
    expect(lireStockageRouge('{"taux":12,"clan":true,"site":"x.com","kd":{"taf":1}}')).toEqual({ taux: 12, clan: true, site: 'x.com', kd: { taf: 1 } });
  });
});

describe('ended screen', () => {
  it.each([
    ['14:32', true, '14\u00a0h\u00a032'],
    ['9:05', false, '9:05'],
    ['', true, null],
  ])('the core\'s "counted until" %j reads, French %s, %j', (heure, fr, attendu) => {
    expect(vueDeCharge({ fini: true, compteJusqua: heure }, fr).compteeJusqua).toBe(attendu);
  });

  it.each([
    [{ fini: true, retire: 150 }, true, true, 150],
    [{ fini: true, retire: 160 }, true, true, 160],
    [{ fini: true, retire: 270 }, true, true, 270],
    [{ fini: true, retire: 360 }, true, true, 300],
    [{ fini: true, retire: 149 }, true, false, 149],
    [{ fini: true, retire: 400 }, false, false, 300],
    [{ fini: false, retire: 400 }, true, false, 300],
  ])('%o with give-back %s: box %s, %s s', (charge, actif, boite, sec) => {
    const v = vueDeCharge(charge);
    expect(renduPossible(v, actif)).toBe(boite);
    expect(secondesRendues(v)).toBe(sec);
  });

  it.each([
    [{ label: 'rouge-0', dejaFini: false, fini: true, sonCompteur: true, sonsActifs: true }, true],
    [{ label: 'rouge-0', dejaFini: true, fini: true, sonCompteur: true, sonsActifs: true }, false],
    [{ label: 'rouge-1', dejaFini: false, fini: true, sonCompteur: true, sonsActifs: true }, false],
    [{ label: 'rouge-0', dejaFini: false, fini: true, sonCompteur: false, sonsActifs: true }, false],
    [{ label: 'rouge-0', dejaFini: false, fini: true, sonCompteur: true, sonsActifs: false }, false],
    [{ label: 'rouge-0', dejaFini: false, fini: false, sonCompteur: true, sonsActifs: true }, false],
  ])('forced-end sound %o → %s', (e, joue) => {
    expect(doitJouerFin(e)).toBe(joue);
  });
});
