// The start drawn from what the page knows locally, the window shown once drawn, the
// page at rest while hidden, and the screens' code loaded on demand.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { branche } from '../../../src/principale/services/brancher.js';
import { CLE_DERNIER_ETAT, etatAGarder, garderEtat, restaurerEtat } from '../../../src/principale/services/dernier-etat.js';
import { REPOS, quandLaPageSeRepose, reveiller, suivreLeRepos } from '../../../src/principale/repos.svelte.js';
import { signalerLeDessin } from '../../../src/principale/dessin.js';
import { chargerEnFond, paresseux } from '../../../src/shared/paresseux.svelte.js';
import { nouveauDepart, page, stockageMemoire } from './aide.js';
import { saisie } from '../../../src/principale/arrivee/saisie.svelte.js';
import { resoudreArrivee } from '../../../src/principale/arrivee/attente.js';

const COMPTE = { connecte: true, code: 'MOI00001', nom: 'Camille Durand', serveur: 'https://kavro.app', clan: 'Forge', clanId: 'clan-forge' };
const midi = (jour) => new Date(`${jour}T12:00:00`);

function storeConnecte() {
  Object.assign(page, {
    compte: COMPTE, moi: { ...page.moi, nom: 'Camille Durand', ini: 'CD' }, aUnClan: true, fonctions: { room: true },
    profil: { existe: true, heuresObjectif: 7 }, profilLu: 'ok', jour: { compte: 5400, objectif: 25200 }, declare: { secondes: 600 },
    semaine: { lu: 'ok', raw: { seconds: 36000 } },
  });
}

describe('the last state kept for the next start', () => {
  beforeEach(() => {
    stockageMemoire();
    nouveauDepart();
  });

  test.each([
    ['the same day: everything comes back', '2026-03-04', ['profil', 'jour', 'declare', 'semaine']],
    ['the next day, same week: the account, the profile and the week, not the day', '2026-03-05', ['profil', 'semaine']],
    ['the next week: the account and the profile only', '2026-03-10', ['profil']],
  ])('%s', (_, jour, revenues) => {
    storeConnecte();
    expect(garderEtat(page, midi('2026-03-04'))).toBe(true);
    nouveauDepart();
    expect(restaurerEtat(page, midi(jour))).toBe('MOI00001');
    expect(page.moi.nom).toBe('Camille Durand');
    expect(page.fonctions).toEqual({ room: true });
    for (const cle of ['profil', 'jour', 'declare', 'semaine']) {
      if (revenues.includes(cle)) expect(page[cle]).not.toBeNull();
    }
    if (!revenues.includes('jour')) expect(page.jour).toBeNull();
    if (!revenues.includes('semaine')) expect(page.semaine.lu).toBe('attente');
  });

  test('nothing is kept without an account; a huge value or a foreign version is left out', () => {
    expect(etatAGarder(page)).toBeNull();
    storeConnecte();
    page.membres = Array.from({ length: 5000 }, (_, i) => ({ code: `M${i}`, nom: `Membre numéro ${i}`, secondes: i }));
    const etat = etatAGarder(page);
    expect(etat.valeurs.membres).toBeUndefined();
    expect(etat.valeurs.jour).toEqual({ compte: 5400, objectif: 25200 });
    localStorage.setItem(CLE_DERNIER_ETAT, JSON.stringify({ ...etat, v: 99 }));
    expect(restaurerEtat(page)).toBeNull();
    localStorage.setItem(CLE_DERNIER_ETAT, '{not json');
    expect(restaurerEtat(page)).toBeNull();
  });
});

describe('a start in the application draws from the last state', () => {
  beforeEach(() => stockageMemoire());

  const demarrerEnDirect = (surcharges = {}) => {
    const c = nouveauDepart(surcharges);
    c.enDirect = true;
    return c;
  };

  test('the same account: its name and figures are there before the core answers, then the live ones', async () => {
    storeConnecte();
    garderEtat(page);
    const c = demarrerEnDirect();
    const fin = branche({ toast: () => {} });
    expect(page.moi.nom).toBe('Camille Durand');
    expect(page.jour).toEqual({ compte: 5400, objectif: 25200 });
    expect(page.arrivee).toBe(false);
    expect(c.appels).toHaveLength(1);
    await fin;
    expect(page.profil.existe).toBe(true);
    expect(page.jour.compte).not.toBe(5400);
    expect(JSON.parse(localStorage.getItem(CLE_DERNIER_ETAT)).valeurs.jour.compte).toBe(page.jour.compte);
  });

  test('another account signed in: the kept state is forgotten, even where its live reads fail', async () => {
    storeConnecte();
    page.profil = { existe: true, metier: 'ancien' };
    garderEtat(page);
    const refus = { $refus: { erreur: 'server', statut: 500, raison: null, inconnue: false } };
    demarrerEnDirect({
      commandes: { etat_compte: { ...COMPTE, code: 'AUTRE001', nom: 'Alex Martin' } },
      serveur: { 'GET api/profile': refus, 'GET api/week': refus },
    });
    await branche({ toast: () => {} });
    expect(page.moi.nom).toBe('Alex Martin');
    expect(page.profil?.metier).not.toBe('ancien');
    expect(page.semaine.raw?.seconds).not.toBe(36000);
    expect(JSON.parse(localStorage.getItem(CLE_DERNIER_ETAT)).code).toBe('AUTRE001');
  });

  test('signed out since: the name goes, the state is forgotten and the sign-in arrival opens', async () => {
    storeConnecte();
    garderEtat(page);
    demarrerEnDirect({ commandes: { etat_compte: { connecte: false, serveur: 'https://kavro.app' } } });
    branche({ toast: () => {} });
    await vi.waitFor(() => expect(page.arrivee).toBe(true));
    expect(page.moi.nom).toBe('');
    expect(page.aUnClan).toBe(false);
    expect(page.jour).toBeNull();
    expect(localStorage.getItem(CLE_DERNIER_ETAT)).toBeNull();
  });

  test('a first run: what the user does in the arrival drawn at once stays when the core says signed out', async () => {
    const c = demarrerEnDirect({ commandes: { etat_compte: { connecte: false, serveur: 'https://kavro.app' } } });
    branche({ toast: () => {} });
    expect(page.arrivee).toBe(true);
    saisie.vue = 'connexion';
    saisie.connexionEmail = 'camille@example.com';
    // The core has answered and start-up opened its own arrival (after the pending links).
    await vi.waitFor(() => expect(c.appels.some((a) => a.cmd === 'invitation_en_attente')).toBe(true));
    await new Promise((r) => setTimeout(r, 0));
    expect(page.arrivee).toBe(true);
    expect([saisie.vue, saisie.connexionEmail]).toEqual(['connexion', 'camille@example.com']);
    resoudreArrivee(null);
  });

  test('a first run: the arrival is drawn at once; a core that says signed in closes it', async () => {
    demarrerEnDirect();
    const fin = branche({ toast: () => {} });
    expect(page.arrivee).toBe(true);
    expect(page.etapeArrivee).toBe('ob1');
    await fin;
    expect(page.arrivee).toBe(false);
  });
});

describe('the page at rest while its window is hidden', () => {
  const documentFactice = () => {
    const ecouteurs = new Set();
    return {
      visibilityState: 'visible',
      addEventListener: (_, f) => ecouteurs.add(f),
      removeEventListener: (_, f) => ecouteurs.delete(f),
      changer(etat) { this.visibilityState = etat; ecouteurs.forEach((f) => f()); },
    };
  };
  beforeEach(() => {
    vi.useFakeTimers();
    nouveauDepart();
    reveiller();
  });
  afterEach(() => vi.useRealTimers());

  test('hidden a while: at rest and its caches emptied; shown: awake at once; a quick hide changes nothing', () => {
    const doc = documentFactice();
    const vider = vi.fn();
    const retirer = quandLaPageSeRepose(vider);
    const arreter = suivreLeRepos(doc, { delai: 15000 });
    doc.changer('hidden');
    vi.advanceTimersByTime(10000);
    doc.changer('visible');
    vi.advanceTimersByTime(20000);
    expect(REPOS.actif).toBe(false);
    doc.changer('hidden');
    vi.advanceTimersByTime(15000);
    expect(REPOS.actif).toBe(true);
    expect(vider).toHaveBeenCalledTimes(1);
    doc.changer('visible');
    expect(REPOS.actif).toBe(false);
    arreter();
    retirer();
  });

  test('a flow being filled in (the arrival) keeps its screen; the rest comes once it is closed', () => {
    const doc = documentFactice();
    const arreter = suivreLeRepos(doc, { delai: 15000 });
    page.arrivee = true;
    doc.changer('hidden');
    vi.advanceTimersByTime(15000);
    expect(REPOS.actif).toBe(false);
    page.arrivee = false;
    vi.advanceTimersByTime(15000);
    expect(REPOS.actif).toBe(true);
    arreter();
  });
});

describe('the page says when it first drew', () => {
  function scene({ contenu = false } = {}) {
    const images = [];
    const doc = {
      visibilityState: 'visible',
      fonts: { ready: Promise.resolve() },
      contenu,
      querySelector() { return this.contenu ? {} : null; },
    };
    const dessinee = vi.fn();
    const image = (f) => images.push(f);
    const deroulerImages = async (n) => {
      for (let i = 0; i < n; i++) {
        await Promise.resolve();
        await Promise.resolve();
        images.splice(0).forEach((f) => f());
      }
    };
    return { doc, dessinee, image, deroulerImages };
  }

  test('once the content is in, two frames later, once only', async () => {
    const s = scene();
    signalerLeDessin({ doc: s.doc, dessinee: s.dessinee, image: s.image });
    await s.deroulerImages(5);
    expect(s.dessinee).not.toHaveBeenCalled();
    s.doc.contenu = true;
    await s.deroulerImages(2);
    expect(s.dessinee).not.toHaveBeenCalled();
    await s.deroulerImages(3);
    expect(s.dessinee).toHaveBeenCalledTimes(1);
    await s.deroulerImages(5);
    expect(s.dessinee).toHaveBeenCalledTimes(1);
  });

  test('content that never comes: said all the same after the wait', async () => {
    let t = 0;
    const s = scene();
    signalerLeDessin({ doc: s.doc, dessinee: s.dessinee, image: s.image, maintenant: () => t, attente: 4000 });
    await s.deroulerImages(3);
    expect(s.dessinee).not.toHaveBeenCalled();
    t = 4001;
    await s.deroulerImages(4);
    expect(s.dessinee).toHaveBeenCalledTimes(1);
  });
});
