import { afterEach, describe, expect, test, vi } from 'vitest';
import { branche, brancher, chaque, DECALAGES, ECART_LECTURES_MS } from '../../../src/principale/services/brancher.js';
import { resoudreArrivee } from '../../../src/principale/arrivee/attente.js';
import { reessayerReseau } from '../../../src/principale/services/compte.js';
import { profilVide } from '../../../src/principale/arrivee/profil.js';
import { CLE_DERNIER_ETAT } from '../../../src/principale/services/dernier-etat.js';
import { cleDuJour, lundiDeLaSemaine } from '../../../src/shared/jours.js';
import { lireAutour } from '../../../src/principale/services/salle.js';
import { poserCanal } from '../../../src/principale/services/canal.js';
import { canalEchantillons } from '../../../src/principale/echantillons/canal-echantillons.js';
import { nouveauDepart, page, stockageMemoire } from './aide.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const attendreQue = async (condition) => {
  for (let i = 0; i < 200 && !condition(); i++) await new Promise((r) => setTimeout(r, 0));
  expect(condition()).toBe(true);
};
const chemins = (c) => c.chemins();

describe('start-up', () => {
  test('signed in: config as linux with the core\'s version, account, profile, then the loads', async () => {
    stockageMemoire();
    const c = nouveauDepart();
    await branche({ toast: () => {} });
    expect(page.version).toBe('1.23.1');
    expect(chemins(c)[0]).toBe('GET api/app-config');
    expect(c.appels.find((a) => a.args?.chemin === 'api/app-config').args.corps).toEqual({ platform: 'linux', version: '1.23.1' });
    expect(page.moi).toMatchObject({ nom: 'Camille Durand', ini: 'CD' });
    expect(page.aUnClan).toBe(true);
    expect(page.membres.map((m) => m.nom)).toContain('Toi');
    expect(page.profil.existe).toBe(true);
    expect(chemins(c)).toEqual(expect.arrayContaining(['GET api/profile', 'GET clan-board', 'GET api/week', 'GET api/season/me']));
    expect(page.arrivee).toBe(false);
    expect(JSON.parse(localStorage.getItem('kavro-173c-journee'))).toEqual({ verdictH: 20, jours: [1, 2, 3, 4, 5] });
  });

  test('signed out: the sign-in arrival opens and start-up waits; closed, it goes on without an account', async () => {
    const c = nouveauDepart({ commandes: { etat_compte: { connecte: false, serveur: 'https://kavro.app' } } });
    let fini = false;
    const p = branche({ toast: () => {} }).then(() => { fini = true; });
    await attendreQue(() => page.arrivee === true);
    expect(page.etapesArrivee).toEqual(['ob1', 'ob2', 'ob3', 'ob4', 'ob5', 'ob6', 'ob7', 'compte']);
    expect(fini).toBe(false);
    resoudreArrivee(null);
    await p;
    expect(page.arrivee).toBe(false);
    expect(chemins(c)).not.toContain('GET clan-board');
  });

  test('signed out with a pending clan link: the clan step is ready to join it', async () => {
    nouveauDepart({ commandes: { etat_compte: { connecte: false }, lien_en_cours: { code: 'FORGE123' } } });
    const p = branche({ toast: () => {} });
    await attendreQue(() => page.arrivee === true);
    expect(page.porteArrivee).toEqual({ start: 'join', code: 'FORGE123', nomClan: 'Forge' });
    resoudreArrivee(null);
    await p;
  });

  test('profile flag on, no profile, the arrival not done: the profile arrival opens; a returning user gets four steps', async () => {
    nouveauDepart({ commandes: { preferences: {} }, serveur: { 'GET api/profile': { exists: false } } });
    await branche({ toast: () => {} });
    expect(page.arrivee).toBe(true);
    expect(page.etapesArrivee).toEqual(['ob1', 'ob2', 'ob3', 'ob4']);
  });

  test('timers: 3 s update state, 60 s account and day, 600 s config, each from its offset; stopping clears them', async () => {
    vi.useFakeTimers();
    const c = nouveauDepart();
    const b = brancher({ toast: () => {}, fenetre: null });
    await vi.advanceTimersByTimeAsync(100);
    const compter = (x) => c.appels.filter((a) => a.cmd === x || a.args?.chemin === x).length;
    const maj = compter('etat_maj');
    await vi.advanceTimersByTimeAsync(3000);
    expect(compter('etat_maj')).toBe(maj + 1);
    const comptes = compter('etat_compte');
    const crochet = vi.fn();
    const retirer = chaque(60, crochet);
    // The 60 s reads first run at 23 + 60 s, one after the other; the hooks last.
    await vi.advanceTimersByTimeAsync((DECALAGES[60] + 60) * 1000 - 3200);
    expect(compter('etat_compte')).toBe(comptes);
    await vi.advanceTimersByTimeAsync(200);
    expect(compter('etat_compte')).toBeGreaterThan(comptes);
    expect(crochet).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(4 * ECART_LECTURES_MS);
    expect(crochet).toHaveBeenCalledTimes(1);
    retirer();
    const config = compter('api/app-config');
    await vi.advanceTimersByTimeAsync(600000);
    expect(compter('api/app-config')).toBe(config + 1);
    b.arreter();
    const apres = c.appels.length;
    await vi.advanceTimersByTimeAsync(600000);
    expect(c.appels.length).toBe(apres);
    vi.useRealTimers();
  });

  test('hidden, the update state comes only from the core\'s "etat-maj"; shown again, it is read at once and each 3 s', async () => {
    vi.useFakeTimers();
    const c = nouveauDepart();
    const document = Object.assign(new EventTarget(), { visibilityState: 'hidden' });
    const fenetre = Object.assign(new EventTarget(), { document });
    const ecoutes = new Map();
    const ecouterCoeur = (nom, f) => {
      ecoutes.set(nom, f);
      return Promise.resolve(() => ecoutes.delete(nom));
    };
    const b = brancher({ toast: () => {}, fenetre, ecouterCoeur });
    const lectures = () => c.appels.filter((a) => a.cmd === 'etat_maj').length;
    await vi.advanceTimersByTimeAsync(100);
    const avant = lectures();
    await vi.advanceTimersByTimeAsync(60000);
    expect(lectures()).toBe(avant);
    ecoutes.get('etat-maj')({ payload: { versionActuelle: '1.23.1', disponible: { version: '1.24.0', notes: 'n' }, autoPrend: false } });
    expect(page.maj).toMatchObject({ prete: '1.24.0', notes: 'n' });

    document.visibilityState = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.advanceTimersByTimeAsync(100);
    expect(lectures()).toBe(avant + 1);
    await vi.advanceTimersByTimeAsync(9000);
    expect(lectures()).toBe(avant + 4);
    b.arreter();
    expect(ecoutes.has('etat-maj')).toBe(false);
    vi.useRealTimers();
  });

  test('no burst: over an hour, no two periods\' hooks run in the same second', async () => {
    vi.useFakeTimers();
    nouveauDepart();
    const parSeconde = new Map();
    const noter = (p) => () => {
      const s = Math.floor(Date.now() / 1000);
      parSeconde.set(s, [...(parSeconde.get(s) ?? []), p]);
    };
    const retraits = [15, 20, 60, 300].map((p) => chaque(p, noter(p)));
    const b = brancher({ toast: () => {}, fenetre: null });
    await vi.advanceTimersByTimeAsync(3600 * 1000);
    expect([...parSeconde.values()].filter((periodes) => periodes.length > 1)).toEqual([]);
    expect(new Set([...parSeconde.values()].flat())).toEqual(new Set([15, 20, 60, 300]));
    retraits.forEach((r) => r());
    b.arreter();
    vi.useRealTimers();
  }, 20000); // an hour of timers: about 1.5 s alone, past 5 s on a busy machine
});

// What start-up does with each answer of the profile read. The player signed in through the
// arrival, which put its placeholder (no profile) in the store; or the page came back from a
// kept state. The profile's arrival opens for "none" alone.
describe('the profile read\'s outcomes', () => {
  const MOI = { connecte: true, code: 'MOI00001', nom: 'Camille Durand', serveur: 'https://kavro.app' };
  const refus = (erreur, statut = null) => ({ $refus: { erreur, statut, raison: null, inconnue: false } });
  const garde = (valeurs) => localStorage.setItem(CLE_DERNIER_ETAT, JSON.stringify({
    v: 1, code: 'MOI00001', jour: cleDuJour(new Date()), lundi: lundiDeLaSemaine(new Date()), valeurs: { compte: MOI, fonctions: { profile: true }, ...valeurs },
  }));

  test.each([
    ['a profile', { exists: true, job: 'saas' }, null, true],
    ['none', { exists: false }, null, false],
    ['failed: a server error', refus('HTTP 503', 503), null, false],
    ['failed: no network', refus('Could not connect to server'), null, false],
    ['timed out', refus('Operation timed out after 10000 milliseconds'), null, false],
    ['a reply of the wrong shape', 'Bad Gateway', null, false],
    ['a reply that does not say', { job: 'saas' }, null, false],
    ['restored: the placeholder kept by an older page, the read failing', refus('HTTP 503', 503), { profil: profilVide() }, false],
    ['restored: "none" read on an earlier run, the read failing', refus('Operation timed out'), { profil: { ...profilVide(), existe: false }, profilLu: 'ok' }, false],
    ['restored: "none" read on an earlier run, and again now', { exists: false }, { profil: { ...profilVide(), existe: false }, profilLu: 'ok' }, false],
  ])('%s', async (quoi, reponse, restaure, existe) => {
    stockageMemoire();
    let connecte = restaure !== null;
    const c = nouveauDepart({
      commandes: { preferences: {}, etat_compte: () => (connecte ? MOI : { connecte: false, serveur: MOI.serveur }) },
      serveur: { 'GET api/profile': reponse },
    });
    if (restaure) {
      garde(restaure);
      c.enDirect = true;
    }
    const fin = branche({ toast: () => {} });
    if (!restaure) {
      // Sign-in through the arrival's form.
      await attendreQue(() => page.arrivee === true);
      page.profil = profilVide();
      connecte = true;
      resoudreArrivee('connexion');
    }
    await fin;
    const aucun = quoi === 'none' || quoi.endsWith('and again now');
    expect(page.arrivee).toBe(aucun);
    if (aucun) expect(page.etapesArrivee).toEqual(['ob1', 'ob2', 'ob3', 'ob4']);
    expect(page.profilLu).toBe(typeof reponse === 'object' && !('$refus' in reponse) ? 'ok' : restaure?.profilLu === 'ok' ? 'garde' : 'hors');
    if (page.profilLu === 'ok') expect(page.profil.existe).toBe(existe);
    expect(c.chemins().filter((x) => x === 'POST api/profile')).toEqual([]);
  });
});

describe('server back', () => {
  afterEach(() => vi.useRealTimers());
  test('the core says the server answers again: what failed is read again at once, the limits aside, the lobby ranking too', async () => {
    vi.useFakeTimers();
    stockageMemoire();
    nouveauDepart({ horsLigne: true });
    const ecoutes = new Map();
    const ecouterCoeur = (nom, f) => {
      ecoutes.set(nom, f);
      return Promise.resolve(() => ecoutes.delete(nom));
    };
    const b = brancher({ toast: () => {}, fenetre: null, ecouterCoeur });
    await b.pret;
    await lireAutour();
    expect(page.autour).toBe(null);
    expect(page.membres).toEqual([]);

    // Back within the minute of the failed reads: their "once per minute" does not hold them.
    const c = canalEchantillons();
    poserCanal(c);
    ecoutes.get('serveur-revenu')({ payload: null });
    await vi.advanceTimersByTimeAsync(100);
    expect(chemins(c)).toEqual(expect.arrayContaining(['GET api/app-config', 'GET clan-board', 'GET api/week', 'GET api/room',
      'GET api/season/me', 'GET api/ranking/around', 'GET api/profile']));
    expect(page.profilLu).toBe('ok');
    expect(page.arrivee).not.toBe(true);
    expect(page.autour).not.toBe(null);
    expect(page.membres.map((m) => m.nom)).toContain('Toi');
    expect(page.salleLue).toBe('ok');

    // Read again and answered: the next return does not read the lobby ranking again.
    const apres = canalEchantillons();
    poserCanal(apres);
    ecoutes.get('serveur-revenu')({ payload: null });
    await vi.advanceTimersByTimeAsync(100);
    expect(chemins(apres)).toContain('GET api/week');
    expect(chemins(apres)).not.toContain('GET api/ranking/around');
    expect(chemins(apres)).not.toContain('GET api/profile');
    b.arreter();
    expect(ecoutes.has('serveur-revenu')).toBe(false);
  });
});

describe('retry', () => {
  afterEach(() => vi.useRealTimers());
  test('"Réessayer" sends reessayer_envoi and says the outcome; one at a time', async () => {
    const c = nouveauDepart({ commandes: { etat_compte: { connecte: true, dernierEnvoiOk: false, raisonHorsLigne: 'server' } } });
    Object.assign(page, { horsLigne: true, horsRaison: 'server', horsLong: false });
    const toasts = [];
    const a = reessayerReseau((t) => toasts.push(t));
    const b = reessayerReseau((t) => toasts.push(t));
    await Promise.all([a, b]);
    expect(c.appels.filter((x) => x.cmd === 'reessayer_envoi')).toHaveLength(1);
    expect(toasts).toEqual(['Le serveur ne répond toujours pas. Tes heures restent gardées sur ce PC.']);
  });
  test('"Se reconnecter" reloads the page when the core answers true; back online reloads the day', async () => {
    nouveauDepart({ commandes: { se_reconnecter: true } });
    Object.assign(page, { horsLigne: true, horsRaison: 'account' });
    const recharger = vi.fn();
    await reessayerReseau(() => {}, { recharger });
    expect(recharger).toHaveBeenCalledTimes(1);
    nouveauDepart();
    Object.assign(page, { horsLigne: true, horsRaison: 'server' });
    const toasts = [];
    const rechargerJour = vi.fn();
    await reessayerReseau((t) => toasts.push(t), { rechargerJour });
    expect(toasts).toEqual(['C\'est reparti : tes heures sont envoyées.']);
    expect(rechargerJour).toHaveBeenCalled();
    expect(page.horsLigne).toBe(false);
  });
});
