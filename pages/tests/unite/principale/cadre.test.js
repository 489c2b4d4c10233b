import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { comparerVersions, lireForcage, MESSAGE_MAJ_DEFAUT } from '../../../src/principale/logique/version.js';
import { lireFonctions, NOMS_FONCTIONS } from '../../../src/principale/logique/drapeaux.js';
import { raisonHorsLigne, etatHorsLigne, libelleReessai, texteBandeau, bandeauVisible } from '../../../src/principale/logique/horsligne.js';
import { segments, creerToasts, DUREE_TOAST_MS } from '../../../src/principale/logique/toasts.js';
import { lireConfig, lireEtatMaj } from '../../../src/principale/services/config.js';
import { nouveauDepart, page } from './aide.js';

describe('versions', () => {
  test.each([
    ['1.23.10', '1.23.9', 1],
    ['1.23.9', '1.23.10', -1],
    ['1.2', '1.2.0', 0],
    ['1.x.3', '1.0.3', 0],
    ['2', '1.99.99', 1],
  ])('%s vs %s', (a, b, r) => expect(comparerVersions(a, b)).toBe(r));

  test.each([
    [{ minVersion: '1.23.10' }, '1.23.9', true],
    [{ minVersion: '1.23.10' }, '1.23.10', false],
    [{ minVersion: '' }, '0.1', false],
    [{ mustUpdate: true }, '9.9.9', true],
    [{ mustUpdate: 'true' }, '1.0', false],
  ])('forced by %o for %s: %s', (r, v, attendu) => expect(lireForcage(r, v).forcee).toBe(attendu));

  test('the server message replaces the default one', () => {
    expect(lireForcage({ message: { fr: 'Va vite.' } }, '1').message).toBe('Va vite.');
    expect(lireForcage({}, '1').message).toBe(MESSAGE_MAJ_DEFAUT);
  });
});

test('flags: only an exact true counts; a missing or odd reply turns all off', () => {
  const f = lireFonctions({ features: { room: true, money: 'true', verdict: 1 } });
  expect(f.room).toBe(true);
  expect(f.money).toBe(false);
  expect(f.verdict).toBe(false);
  expect(Object.keys(f)).toEqual(NOMS_FONCTIONS);
  expect(Object.values(lireFonctions({ features: [true] })).some(Boolean)).toBe(false);
  expect(Object.values(lireFonctions(null)).some(Boolean)).toBe(false);
});

describe('the forced update from the config and the update state', () => {
  beforeEach(() => nouveauDepart());
  test('minimum 1.23.10 forces version 1.23.9 and asks for an update check at once', async () => {
    const c = nouveauDepart({
      commandes: { etat_maj: { versionActuelle: '1.23.9', autoPrend: false } },
      serveur: { 'GET api/app-config': { features: {}, minVersion: '1.23.10' } },
    });
    await lireEtatMaj();
    await lireConfig();
    expect(page.version).toBe('1.23.9');
    expect(page.maj.forcee).toBe(true);
    expect(c.appels.some((a) => a.cmd === 'verifier_maj')).toBe(true);
    const config = c.appels.find((a) => a.cmd === 'api');
    expect(config.args).toMatchObject({ methode: 'GET', chemin: 'api/app-config', public: true, corps: { platform: 'linux', version: '1.23.9' } });
  });
  test('with autoPrend the forced screen stays hidden', async () => {
    nouveauDepart({
      commandes: { etat_maj: { versionActuelle: '1.23.9', autoPrend: true } },
      serveur: { 'GET api/app-config': { minVersion: '1.23.10' } },
    });
    await lireEtatMaj();
    await lireConfig();
    expect(page.maj.forcee).toBe(false);
  });
  test('version 1.23.10 is not forced', async () => {
    nouveauDepart({ commandes: { etat_maj: { versionActuelle: '1.23.10' } }, serveur: { 'GET api/app-config': { minVersion: '1.23.10' } } });
    await lireEtatMaj();
    await lireConfig();
    expect(page.maj.forcee).toBe(false);
  });
  test('a config that fails or has a wrong shape keeps the flags', async () => {
    nouveauDepart({ serveur: { 'GET api/app-config': [1, 2] } });
    page.fonctions = { room: true };
    expect(await lireConfig()).toBe(false);
    expect(page.fonctions).toEqual({ room: true });
  });
});

describe('offline state', () => {
  test.each([
    ['unreachable', true, 'unreachable'],
    ['unreachable', false, 'noNetwork'],
    ['unknown', false, 'noNetwork'],
    ['server', false, 'server'],
    ['bizarre', true, 'unknown'],
    [undefined, true, 'unknown'],
  ])('reason %s, browser online %s → %s', (r, enLigne, attendu) => expect(raisonHorsLigne(r, enLigne)).toBe(attendu));

  test('entering the offline state keeps its first time; the reply fills the rest', () => {
    const neuf = etatHorsLigne({ dernierEnvoiOk: false, raisonHorsLigne: 'server', horsLigneDepuis: 100, horsLigneLong: true, joursEnAttente: 2, essayeA: 7 }, {}, { maintenant: new Date(2026, 0, 5, 9, 7) });
    expect(neuf).toMatchObject({ horsLigne: true, horsDepuis: '09:07', horsRaison: 'server', horsDepuisMs: 100000, horsLong: true, horsAttente: 2, horsEssai: 7 });
    const ensuite = etatHorsLigne({ dernierEnvoiOk: false }, neuf, { maintenant: new Date(2026, 0, 5, 10, 0) });
    expect(ensuite.horsDepuis).toBe('09:07');
    expect(etatHorsLigne({ dernierEnvoiOk: null }, neuf).horsLigne).toBe(false);
  });

  test.each([
    ['account', false, 'Se reconnecter'],
    ['unreachable', true, 'Se reconnecter'],
    ['unknown', true, 'Se reconnecter'],
    ['server', true, 'Réessayer'],
    ['noNetwork', true, 'Réessayer'],
    ['suspended', true, 'Réessayer'],
    ['unreachable', false, 'Réessayer'],
  ])('retry label for %s (long %s): %s', (r, long, attendu) => expect(libelleReessai(r, long)).toBe(attendu));

  test('the banner shows on lobby, clan, week and season only, with the reason\'s text', () => {
    expect(['today', 'salle', 'clan', 'week', 'season', 'set'].map((e) => bandeauVisible(e, true))).toEqual([false, true, true, true, true, false]);
    expect(bandeauVisible('salle', false)).toBe(false);
    expect(texteBandeau(raisonHorsLigne('unreachable', false))).toBe('Hors ligne. Tes heures sont gardées, elles partiront au retour du réseau.');
    expect(texteBandeau('server')).toBe('Hors ligne. Tes heures sont gardées sur ce PC, Kavro réessaie seul.');
  });
});

describe('toasts', () => {
  afterEach(() => vi.useRealTimers());
  test('a name with markup stays text; only the template\'s <b> is bold', () => {
    expect(segments('Lien copié : <b>{lien}</b>', { lien: '<img src=x onerror=alert(1)>' }))
      .toEqual([{ texte: 'Lien copié : ' }, { texte: '<img src=x onerror=alert(1)>', gras: true }]);
    expect(segments('{nom} a reçu ta relance.', { nom: 'Sam <b>Roux</b>' })).toEqual([{ texte: 'Sam <b>Roux</b> a reçu ta relance.' }]);
  });
  test('a toast lasts 2600 ms; a second one 1 s later lasts its own full 2600 ms', () => {
    vi.useFakeTimers();
    const cible = { toast: [], toastN: 0 };
    const montrer = creerToasts(cible, { setTimeout: (f, ms) => setTimeout(f, ms) });
    montrer('Un');
    vi.advanceTimersByTime(1000);
    montrer('Deux');
    vi.advanceTimersByTime(DUREE_TOAST_MS - 1);
    expect(cible.toast).toEqual([{ texte: 'Deux' }]);
    vi.advanceTimersByTime(1);
    expect(cible.toast).toEqual([]);
    expect(cible.toastN).toBe(2);
  });
});

import { clesPourLesPages, premierSiteDistrayant, tauxHoraire } from '../../../src/principale/logique/stockage-pages.js';
import { SITES_DISTRAYANTS } from '../../../src/shared/sites.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

test('the keys for the bar and red pages follow the flags and the day', () => {
  const p = {
    fonctions: { money: true, manualTime: false, handReturn: true }, aUnClan: true, argentJour: { eur: 100 },
    jour: { compte: 7200, kdPerdu: 300.4, kdOuvert: 2, sites: [{ nom: 'github.com' }, { nom: 'www.YouTube.com' }, { nom: 'x.com' }] },
  };
  const cles = clesPourLesPages(p, premierSiteDistrayant(p.jour.sites, SITES_DISTRAYANTS));
  expect(JSON.parse(cles['kavro-223-rouge'])).toEqual({ taux: 50, clan: true, site: 'youtube.com', kd: { taf: 7200, perdu: 300, ouvert: 2 } });
  expect([cles['kavro-145-argent'], cles['kavro-145-main'], cles['kavro-148-rendu']]).toEqual(['1', '0', '1']);
  expect(JSON.parse(clesPourLesPages({ ...p, fonctions: {} }, 'youtube.com')['kavro-223-rouge']).taux).toBe(0);
  expect(premierSiteDistrayant(['linkedin.com', 'primevideo.com'], SITES_DISTRAYANTS)).toBe('primevideo.com');
  expect(tauxHoraire(100, 1799)).toBe(0);
});
