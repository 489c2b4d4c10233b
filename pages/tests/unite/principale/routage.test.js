import { describe, expect, test, vi } from 'vitest';
import { routerPage, ecranDuRaccourci, onglets, ongletMarque, zoomDuCadre } from '../../../src/principale/logique/routage.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const ctx = (c = {}) => ({ arrivee: false, forcee: false, fonctions: { money: true, shareWeek: true, room: true }, aUnClan: true, ...c });

describe('page names', () => {
  test.each([
    ['settings', ctx(), { ecran: 'set' }],
    ['settings:privacy', ctx(), { ecran: 'set', volet: 'p-see' }],
    ['settings:account', ctx(), { ecran: 'set', volet: 'p-acc' }],
    ['settings:updates', ctx(), { ecran: 'set', volet: 'p-acc' }],
    ['settings:clan', ctx(), { ecran: 'clan' }],
    ['settings:clan', ctx({ aUnClan: false }), { ecran: 'clan', sousVue: 'liste' }],
    ['leaderboard:week', ctx(), { ecran: 'clan' }],
    ['stats', ctx(), { ecran: 'week' }],
    ['stats:share', ctx(), { ecran: 'week', carte: 'week' }],
    ['stats:share', ctx({ fonctions: {} }), { ecran: 'week' }],
    ['today:invite', ctx(), { ecran: 'today', inviter: 'clan' }],
    ['today:invite', ctx({ aUnClan: false }), { ecran: 'clan', sousVue: 'liste' }],
    ['n-importe-quoi', ctx(), { ecran: 'today' }],
    ['encaisse', ctx(), { ecran: 'today', modale: 'encaisse' }],
    ['encaisse', ctx({ fonctions: { money: false } }), { ecran: 'today' }],
    // The arrival and the forced update block every name but the cash ones (and the entry flow).
    ['settings:privacy', ctx({ arrivee: true }), null],
    ['argent', ctx({ arrivee: true }), null],
    ['settings', ctx({ forcee: true }), null],
    ['argent', ctx({ forcee: true }), { ecran: 'today', modale: 'encaisse' }],
    ['entree:souris', ctx({ arrivee: true }), { entree: 'souris' }],
    ['entree', ctx(), { entree: 'accueil' }],
  ])('%s with %o', (nom, c, attendu) => {
    expect(routerPage(nom, c)).toEqual(attendu);
  });
});

describe('shortcuts', () => {
  const e = (key, m = {}) => ({ key, ctrlKey: true, altKey: false, shiftKey: false, ...m });
  test('room on: Ctrl+1…5 open today, clan, lobby, week, season', () => {
    expect(['1', '2', '3', '4', '5'].map((k) => ecranDuRaccourci(e(k), ctx()))).toEqual(['today', 'clan', 'salle', 'week', 'season']);
  });
  test('room off: the lobby leaves the sequence, Ctrl+5 does nothing', () => {
    expect(['1', '2', '3', '4', '5'].map((k) => ecranDuRaccourci(e(k), ctx({ fonctions: { room: false } })))).toEqual(['today', 'clan', 'week', 'season', null]);
  });
  test('flags never read (offline from the start): the lobby keeps its place, to say it needs the network', () => {
    expect(['1', '2', '3', '4', '5'].map((k) => ecranDuRaccourci(e(k), ctx({ fonctions: {} })))).toEqual(['today', 'clan', 'salle', 'week', 'season']);
  });
  test.each([
    [e(','), ctx(), 'set'],
    [e('1', { altKey: true }), ctx(), null],
    [e('1', { shiftKey: true }), ctx(), null],
    [e('1', { ctrlKey: false }), ctx(), null],
    [e('1'), ctx({ arrivee: true }), null],
    [e('1'), ctx({ forcee: true }), null],
    [e('1'), ctx({ entree: 'souris' }), null],
    [e('6'), ctx(), null],
  ])('%o → %s', (touche, c, attendu) => expect(ecranDuRaccourci(touche, c)).toBe(attendu));
});

test('tabs: Lobby only with the room flag; Progression stays marked on the season screen', () => {
  expect(onglets({ room: false }).map((o) => o.titre)).toEqual(['QG', 'Clan', 'Progression']);
  // Flags not read yet (offline before any read): the Lobby tab stays.
  expect(onglets({}).map((o) => o.titre)).toEqual(['QG', 'Clan', 'Lobby', 'Progression']);
  expect(onglets({ room: true }).map((o) => o.titre)).toEqual(['QG', 'Clan', 'Lobby', 'Progression']);
  expect(ongletMarque('week', 'season')).toBe(true);
});

test('zoom follows the smaller of the two ratios', () => {
  expect(zoomDuCadre(1100, 700)).toBeCloseTo(700 / 760);
  expect(zoomDuCadre(2400, 1520)).toBe(2);
  expect(zoomDuCadre(2400, 760)).toBe(1);
});
