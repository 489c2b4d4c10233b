import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { nouveauDepart, page, stockageMemoire } from './aide.js';
import {
  adresseCadre, brancherPage, chargerIdentite, DELAI_ABANDON_MS, fermerCelebration, I, ouvrirMaCarte, SALLE, traiter, _reinitialiserHote,
} from '../../../src/principale/identite/hote.svelte.js';
import {
  codeRarete, contexteHote, decisionImage, formatSortie, texteEchecChargement, texteErreurEnregistrement, toastAdhesion, tropheeDuJour,
} from '../../../src/principale/identite/textes.js';
import { SUPERPOSITIONS } from '../../../src/principale/superpositions.js';
import { choisirVue } from '../../../src/principale/ecrans/clan/vue.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const COMPTE = { connecte: true, serveur: 'http://127.0.0.1:8080/', nom: 'Camille Durand', code: 'MOI00001', clan: 'Les Loups', clanId: 'loups', rang: 2 };
const SALLE_SERVEUR = {
  families: [{ id: 'discipline', fr: 'Discipline' }],
  trophies: [
    { id: 'monk', family: 'discipline', tier: 'mythique', earned: true, earnedOn: '2025-10-17' },
    { id: 'ghost', family: 'discipline', tier: 'legendaire', earned: true, earnedOn: '2025-10-17T09:00' },
    { id: 'clean-day', family: 'discipline', tier: 'commun', earned: false },
  ],
  unseen: ['monk', 'ghost'],
};
const BLASON = { clan: 'loups', crest: { shape: 'cornes', color1: '#0d1a3a' }, tier: 'rare', seasonRank: 61, photo: null, canEdit: true };

// A frame window: its G records every call, its queue holds what the page sent.
function cadreFactice(file = [{ type: 'ready' }]) {
  const appels = [];
  const G = new Proxy({}, { get: (_, op) => (...args) => appels.push([op, ...args]) });
  const classes = new Set();
  return { G, appels, __kavroSent: [...file], document: { body: { classList: { add: (c) => classes.add(c) } } }, classes };
}

const fin = () => new Promise((ok) => setTimeout(ok, 0));
async function attendreChargement() {
  for (let i = 0; i < 20; i++) await fin();
}

let canal;
function depart(serveur = {}, commandes = {}, { garderStockage = false } = {}) {
  if (!garderStockage) stockageMemoire();
  _reinitialiserHote();
  canal = nouveauDepart({
    serveur: { 'GET api/trophy-room': SALLE_SERVEUR, 'GET api/clan/crest': BLASON, ...serveur },
    commandes: { etat_compte: COMPTE, ...commandes },
  });
  canal.enDirect = true;
  page.fonctions = { trophyRoom: true, clanCrest: true };
}

const refus = (statut, erreur = 'x', raison = null) => ({ $refus: { erreur, statut, raison, inconnue: false } });
const postes = () => canal.appels.filter((a) => a.cmd === 'api' && a.args.methode === 'POST').map((a) => [a.args.chemin, a.args.corps]);

describe('loading the trophy room', () => {
  beforeEach(() => depart());

  it('holds the room, opens the celebration and pushes everything to attached frames', async () => {
    const f = cadreFactice([]);
    brancherPage({ lieu: 'season', fenetre: f });
    await chargerIdentite();
    expect(SALLE.room.unseen).toEqual(['monk', 'ghost']);
    expect(I.deblocage).toBe(true);
    expect(page.nouveauTrophee).toBeTruthy();
    const [op, d] = f.appels.at(-1);
    expect(op).toBe('update');
    expect(d.ctx).toMatchObject({ host: true, base: 'http://127.0.0.1:8080', clanId: 'loups', clanName: 'Les Loups', offline: false, kept: '' });
    expect(d.ctx.me).toMatchObject({ name: 'Camille Durand', initials: 'CD', color: '#FF6A3D', clanRank: 2 });
    expect(d.ctx.clanIdentity).toEqual({ crest: BLASON.crest, tier: 'rare', seasonRank: 61 });
    expect(d.crest.clan).toBe('loups');
    expect(Array.isArray(d.clans)).toBe(true);
    expect(canal.chemins()).toEqual(expect.arrayContaining(['GET api/trophy-room', 'GET api/clan/crest', 'GET api/clans/showcase']));
  });

  it.each([
    ['no answer', { $refus: 'no reply' }, 'Le serveur n\'a pas répondu. Vérifie ta connexion, puis réessaie.'],
    ['401', refus(401), 'Ta connexion a expiré : reconnecte-toi dans Réglages, puis réessaie.'],
    ['503', refus(503), 'Le serveur a eu un problème (erreur 503). Réessaie dans un moment.'],
    ['404', refus(404), 'Tes trophées n\'ont pas chargé (erreur 404). Réessaie dans un moment.'],
    ['a list', [SALLE_SERVEUR], 'Le serveur a répondu sans tes trophées. Réessaie dans un moment.'],
    ['null', null, 'Le serveur a répondu sans tes trophées. Réessaie dans un moment.'],
    ['an object without lists', { earnedCount: 3 }, 'Le serveur a répondu sans tes trophées. Réessaie dans un moment.'],
  ])('a reply of %s fails every frame with its text', async (_, reponse, texte) => {
    depart({ 'GET api/trophy-room': reponse });
    const f = cadreFactice([]);
    brancherPage({ lieu: 'season', fenetre: f });
    await chargerIdentite();
    expect(f.appels.at(-1)).toEqual(['fail', texte]);
    expect(SALLE.room).toBeNull();
  });

  it('keeps the cached room when the server answers with something unusable', async () => {
    await chargerIdentite();
    depart({ 'GET api/trophy-room': null }, {}, { garderStockage: true });
    const f = cadreFactice([]);
    brancherPage({ lieu: 'season', fenetre: f });
    await chargerIdentite();
    expect(SALLE.room.trophies).toHaveLength(3);
    expect(f.appels.map((a) => a[0])).toEqual(['update', 'fail']);
    expect(f.appels[0][1].room.trophies).toHaveLength(3);
  });

  it('says so when nobody is signed in, without asking the server', async () => {
    depart({}, { etat_compte: { connecte: false, serveur: 'https://kavro.app' } });
    const f = cadreFactice([]);
    brancherPage({ lieu: 'forge', fenetre: f });
    await chargerIdentite();
    expect(f.appels.at(-1)).toEqual(['fail', 'Tu n\'es pas connecté : connecte-toi dans Réglages, puis réessaie.']);
    expect(canal.chemins()).toEqual([]);
  });

  it('runs only in the application, with the flag, one load at a time', async () => {
    page.fonctions = {};
    await chargerIdentite();
    expect(canal.chemins()).toEqual([]);
    page.fonctions = { trophyRoom: true };
    await Promise.all([chargerIdentite(), chargerIdentite()]);
    expect(canal.chemins().filter((c) => c === 'GET api/trophy-room')).toHaveLength(1);
    expect(canal.chemins()).not.toContain('GET api/clan/crest');
    canal.enDirect = false;
    await chargerIdentite();
    expect(canal.chemins().filter((c) => c === 'GET api/trophy-room')).toHaveLength(1);
  });

  it('keeps the crest held when its read fails, and the showcase held when its reply has no list', async () => {
    await chargerIdentite();
    canal = nouveauDepart({
      serveur: { 'GET api/trophy-room': SALLE_SERVEUR, 'GET api/clan/crest': refus(500), 'GET api/clans/showcase': { clans: 'non' } },
      commandes: { etat_compte: COMPTE },
    });
    canal.enDirect = true;
    page.fonctions = { trophyRoom: true, clanCrest: true };
    const f = cadreFactice([]);
    brancherPage({ lieu: 'clan', fenetre: f });
    await chargerIdentite();
    const d = f.appels.at(-1)[1];
    expect(d.crest.clan).toBe('loups');
    expect(d.clans.length).toBeGreaterThan(0);
  });
});

describe('frames and their messages', () => {
  beforeEach(() => depart());
  afterEach(() => vi.useRealTimers());

  it('answers the ready a frame queued before it was attached, with its place\'s screen', async () => {
    const f = cadreFactice();
    brancherPage({ lieu: 'forge', fenetre: f });
    expect(f.__kavroSent).toEqual([]);
    expect(f.appels[0][0]).toBe('show');
    expect(f.appels[0][1]).toBe('forge');
    expect(f.appels[0][2].tab).toBe(0);
    await attendreChargement();
    expect(canal.chemins()).toContain('GET api/trophy-room');
  });

  it('shows a medal frame its trophy and does not load', async () => {
    const f = cadreFactice();
    brancherPage({ lieu: 'medal', fenetre: f, medaille: 'monk' });
    expect(f.appels[0][1]).toBe('medaille');
    expect(f.appels[0][2].fiche).toBe('monk');
    await attendreChargement();
    expect(canal.chemins()).toEqual([]);
  });

  it('opens the season frame on the player card, then on a trophy, once each', () => {
    I.joueur = true;
    const a = cadreFactice();
    brancherPage({ lieu: 'season', fenetre: a });
    expect(a.appels[0][1]).toBe('joueur');
    expect(I.joueur).toBe(false);
    I.fiche = 'ghost';
    const b = cadreFactice();
    brancherPage({ lieu: 'season', fenetre: b });
    expect([b.appels[0][1], b.appels[0][2].fiche, I.fiche]).toEqual(['fiche', 'ghost', '']);
    const c = cadreFactice();
    brancherPage({ lieu: 'season', fenetre: c });
    expect(c.appels[0][1]).toBe('salle');
  });

  it('makes the celebration opaque, and gives it up after 9 s without "drawn", never reopening it', async () => {
    vi.useFakeTimers();
    await chargerIdentite();
    expect(I.deblocage).toBe(true);
    const f = cadreFactice();
    brancherPage({ lieu: 'unlock', fenetre: f });
    expect(f.classes.has('opaque')).toBe(true);
    vi.advanceTimersByTime(DELAI_ABANDON_MS - 1);
    expect(I.deblocage).toBe(true);
    vi.advanceTimersByTime(1);
    expect([I.deblocage, page.nouveauTrophee]).toEqual([false, null]);
    await chargerIdentite();
    expect(I.deblocage).toBe(false);
  });

  it('keeps a celebration that says it is drawn', async () => {
    vi.useFakeTimers();
    await chargerIdentite();
    const f = cadreFactice();
    const cadre = brancherPage({ lieu: 'unlock', fenetre: f });
    traiter(cadre, { type: 'drawn', screen: 'deblocage' });
    vi.advanceTimersByTime(20000);
    expect(I.deblocage).toBe(true);
    traiter(cadre, { type: 'close' });
    expect(I.deblocage).toBe(false);
    fermerCelebration();
  });

  it.each([
    [{ ids: ['monk'], later: ['ghost'], opened: ['clean-day'] }, { ids: ['monk'], later: ['ghost'], opened: ['clean-day'] }],
    [{ ids: ['monk'], later: [], opened: [] }, { ids: ['monk'] }],
    [{ ids: ['monk'] }, { ids: ['monk'] }],
  ])('"seen" %j posts %j and updates the room held', async (message, corps) => {
    await chargerIdentite();
    const cadre = brancherPage({ lieu: 'unlock', fenetre: cadreFactice([]) });
    traiter(cadre, { type: 'seen', ...message });
    await fin();
    expect(postes()).toEqual([['api/trophy-room/seen', corps]]);
    expect(SALLE.room.unseen).toEqual(message.later?.length ? [] : ['ghost']);
    const parId = Object.fromEntries(SALLE.room.trophies.map((t) => [t.id, t.fresh]));
    if (message.later?.length) expect(parId).toEqual({ monk: undefined, ghost: true, 'clean-day': false });
  });

  it('sends save errors back to the frame in French', async () => {
    depart({ 'POST api/trophy-room/pin': refus(409, 'conflict', 'not pinned: trophy not earned') });
    const f = cadreFactice([]);
    const cadre = brancherPage({ lieu: 'season', fenetre: f });
    traiter(cadre, { type: 'pin', pinned: 'rien' });
    await attendreChargement();
    expect(postes()).toEqual([['api/trophy-room/pin', { pinned: [] }]]);
    expect(f.appels.at(-1)).toEqual(['error', 'Seul un trophée gagné va sur ta carte.']);
  });

  it('saves a crest, holds the reply and tells every frame', async () => {
    const reponse = { ...BLASON, crest: { ...BLASON.crest, shape: 'rond' } };
    depart({ 'POST api/clan/crest': reponse });
    const forge = cadreFactice([]);
    const autre = cadreFactice([]);
    const cadre = brancherPage({ lieu: 'forge', fenetre: forge });
    brancherPage({ lieu: 'clan', fenetre: autre });
    traiter(cadre, { type: 'saveCrest', clan: 'loups', crest: { shape: 'rond', metal: 'fer' } });
    traiter(cadre, { type: 'saveCrest', clan: '', crest: { shape: 'rond' } });
    await attendreChargement();
    expect(postes()).toEqual([['api/clan/crest', { shape: 'rond', metal: 'fer', clan: 'loups' }]]);
    expect(forge.appels.find((a) => a[0] === 'saved')).toEqual(['saved', 'crest', reponse]);
    expect(autre.appels.at(-1)[2] ?? autre.appels.at(-1)[1].crest).toEqual(reponse);
  });

  // A reply that is not a crest record never becomes one: the held record
  // keeps its options, tier and rights, with the crest that was sent.
  it.each([
    ['{"ok": true}', { ok: true }],
    ['null', null],
    ['a crest without its crest', { clan: 'loups', crest: 'x' }],
  ])('a crest save answered %s keeps the crest that was sent', async (_, reponse) => {
    depart({ 'POST api/clan/crest': reponse });
    await chargerIdentite();
    const forge = cadreFactice([]);
    const cadre = brancherPage({ lieu: 'forge', fenetre: forge });
    traiter(cadre, { type: 'saveCrest', clan: 'loups', crest: { shape: 'rond', monogram: 'LL', monoStyle: 4, metal: 'fer' } });
    await attendreChargement();
    const [, quoi, record] = forge.appels.find((a) => a[0] === 'saved');
    expect(quoi).toBe('crest');
    expect(record).toEqual({ ...BLASON, crest: { ...BLASON.crest, shape: 'rond', monogram: 'LL', monoStyle: 4, metal: 'fer', emblem: null } });
    expect(forge.appels.at(-1)[1].crest).toEqual(record);
  });

  it('the sample server answers a crest save with the crest record of what was sent', async () => {
    const canalSeul = nouveauDepart();
    const corps = { clan: 'loups', shape: 'hex', color1: '#112233', color2: '#445566', color3: '#778899', pattern: 'uni', monogram: 'AB', monoStyle: 2, decor: [], metal: 'fer' };
    const v = await canalSeul.appeler('api', { methode: 'POST', chemin: 'api/clan/crest', corps });
    expect(v).toMatchObject({ clan: 'loups', canEdit: true, tier: expect.any(String) });
    expect(v.crest).toEqual({ shape: 'hex', color1: '#112233', color2: '#445566', color3: '#778899', pattern: 'uni', emblem: null, monogram: 'AB', monoStyle: 2, decor: [], metal: 'fer', custom: true });
    expect(v.options.shapes.length).toBeGreaterThan(0);
  });

  it.each([
    ['me', { data: 'AAA', crop: { x: 0 } }, 'api/me/photo', { data: 'AAA', crop: { x: 0 } }, 'me'],
    ['banner', { clan: 'loups', data: 'BBB', crop: {} }, 'api/clan/image', { data: 'BBB', crop: {}, clan: 'loups', kind: 'banner' }, 'image'],
  ])('saves a %s image', async (kind, message, chemin, corps, quoi) => {
    const f = cadreFactice([]);
    const cadre = brancherPage({ lieu: 'forge', fenetre: f });
    traiter(cadre, { type: 'saveImage', kind, ...message });
    traiter(cadre, { type: 'removeImage', kind, clan: 'loups' });
    await attendreChargement();
    expect(postes()).toEqual([[chemin, corps], [chemin, kind === 'me' ? { remove: true } : { remove: true, clan: 'loups', kind }]]);
    expect(f.appels.filter((a) => a[0] === 'saved').map((a) => a[1])).toEqual([quoi, quoi]);
  });

  it.each([
    [{ myState: 'waiting', position: 3 }, ['Tu es <b>{position}</b> sur la liste d\'attente.', { position: '3e' }]],
    [{ myState: 'waiting', position: '3<img>' }, ['Tu es sur la liste d\'attente.']],
    [{ myState: 'waiting', position: 2.5 }, ['Tu es sur la liste d\'attente.']],
    [{ myState: 'member' }, ['Bienvenue dans le clan.']],
    [{ myState: 'pending' }, ['Candidature envoyée. Ils voient tes 4 dernières semaines.']],
  ])('a join answered %j gives the main toast %j', async (reponse, attendu) => {
    expect(toastAdhesion(reponse)).toEqual(attendu);
    depart({ 'POST api/clans/showcase/apply': reponse });
    const cadre = brancherPage({ lieu: 'clan', fenetre: cadreFactice([]) });
    traiter(cadre, { type: 'join', clan: 'forge' });
    await attendreChargement();
    expect(page.toast.map((s) => s.texte).join('')).toBe(attendu[0].replace(/<\/?b>/g, '').replace('{position}', attendu[1]?.position));
    expect(canal.appels.some((a) => a.cmd === 'relire_clans')).toBe(reponse.myState === 'member');
  });

  it('moves the main page for the navigation messages', () => {
    const cadre = brancherPage({ lieu: 'clan', fenetre: cadreFactice([]) });
    traiter(cadre, { type: 'searchClan' });
    expect([I.clanClassique, I.clan]).toEqual([true, '']);
    page.aUnClan = true;
    traiter(cadre, { type: 'close' });
    expect(I.clanClassique).toBe(false);
    traiter(cadre, { type: 'openWeek', view: 'outils' });
    expect([page.ouvert, page.vueSemaine]).toEqual(['week', 'outils']);
    traiter(cadre, { type: 'openWeek', view: '<x>' });
    expect(page.vueSemaine).toBe('barres');
    traiter(cadre, { type: 'openRoom', fiche: 'ghost' });
    expect([page.ouvert, I.fiche]).toEqual(['season', 'ghost']);
    ouvrirMaCarte();
    expect(I.joueur).toBe(true);
  });

  it('"Fermer" on the showcase without a clan leads to the classic clan list', () => {
    page.aUnClan = false;
    const cadre = brancherPage({ lieu: 'clan', fenetre: cadreFactice([]) });
    traiter(cadre, { type: 'close' });
    expect(I.clanClassique).toBe(true);
    expect(choisirVue({ fonctions: { trophyRoom: true }, aUnClan: false, hote: I })).toEqual({ genre: 'classique', sousVue: 'liste' });
  });

  it('answers no server message outside the application', async () => {
    canal.enDirect = false;
    const cadre = brancherPage({ lieu: 'clan', fenetre: cadreFactice([]) });
    traiter(cadre, { type: 'join', clan: 'forge' });
    traiter(cadre, { type: 'seen', ids: ['monk'] });
    await attendreChargement();
    expect(postes()).toEqual([]);
  });

  it('sets the tools tab for the flag, and frames out of the preview point at the samples', () => {
    page.fonctions = { trophyRoom: true, mastery: true };
    const f = cadreFactice([]);
    brancherPage({ lieu: 'season', fenetre: f });
    expect(f.OUTILS114).toBe(true);
    expect(adresseCadre('season', { enDirect: true })).toBe('/identite/identite.html');
    expect(adresseCadre('clan', { enDirect: false, identite: 'page', fige: true })).toBe('/identite/identite.html?s=page&host=1&still');
    expect(adresseCadre('clan', { enDirect: false, identite: 'forge' })).toBe('/identite/identite.html?s=vitrine&host=1');
    expect(adresseCadre('seasonTrophies', { enDirect: false, sansClan: true })).toBe('/identite/identite.html?s=saison-seul&host=1');
    expect(adresseCadre('medal', { enDirect: false, medaille: 'ghost' })).toBe('/identite/identite.html?s=medaille&host=1&m=ghost');
  });

  it('shows the celebration overlay while the host holds one and no moment is on screen', () => {
    const entree = SUPERPOSITIONS.find((s) => s.nom === 'deblocage');
    page.nouveauTrophee = ['monk'];
    expect(entree.condition(page, {}, { aucune: true })).toBe(true);
    page.moment = { genre: 'maj' };
    expect(entree.condition(page, {}, { aucune: true })).toBe(false);
    page.moment = null;
    entree.fermer(page);
    expect(page.nouveauTrophee).toBeNull();
  });
});

describe('texts and decisions', () => {
  it.each([[null, 'Le serveur n\'a pas répondu'], [401, 'expiré'], [500, 'erreur 500'], [200, 'sans tes trophées'], [418, 'erreur 418']])(
    'a load that failed with %s', (statut, morceau) => expect(texteEchecChargement(statut)).toContain(morceau),
  );

  it.each([
    [{ statut: 413 }, 'Image trop lourde : 8 Mo au plus.'],
    [{ statut: 415 }, 'Format non reconnu : PNG, JPG, WebP ou GIF.'],
    [{ statut: 403, erreur: 'Animated GIF needs legendary' }, 'Les GIF animés sont pour les clans Légendaires et au-dessus.'],
    [{ statut: 403, erreur: 'forbidden' }, 'Seul le chef du clan peut changer ça.'],
    [{ statut: 409, raison: 'decor locked' }, 'Ce décor n\'est pas encore débloqué : le trophée d\'abord.'],
    [{ statut: 409, erreur: 'metal locked' }, 'Ce métal vient avec le rang du clan dans la saison.'],
    [{ statut: 409, erreur: 'monogram refused' }, 'Ces lettres ne sont pas autorisées.'],
    [{ statut: 409, erreur: 'other' }, 'Ça n\'a pas marché. Réessaie.'],
    [{ statut: 400, erreur: 'orb_locked' }, 'L\'orbe émeraude se débloque avec 3 amis amenés sur Kavro.'],
    [{ statut: null, erreur: 'no reply' }, 'Pas de connexion. Réessaie dans un moment.'],
  ])('a save error %j reads %s', (e, texte) => expect(texteErreurEnregistrement(e)).toBe(texte));

  it.each([
    [{ kind: 'banner', type: 'image/jpeg', taille: 1, largeur: 3000, hauteur: 1500 }, { largeur: 2400, hauteur: 1200 }],
    [{ kind: 'photo', type: 'image/jpeg', taille: 1, largeur: 3000, hauteur: 1500 }, { largeur: 1024, hauteur: 512 }],
    [{ kind: 'me', type: 'image/png', taille: 1, largeur: 500, hauteur: 300 }, { largeur: 500, hauteur: 300 }],
    [{ kind: 'photo', type: 'image/png', taille: 1, largeur: 5000, hauteur: 1 }, { largeur: 1024, hauteur: 1 }],
    [{ kind: 'banner', type: 'image/gif', taille: 4194304, largeur: 3000, hauteur: 1500 }, { garder: true }],
    [{ kind: 'photo', type: 'image/gif', taille: 4194305, largeur: 10, hauteur: 10 }, { echec: 'GIF trop lourd : 4 Mo au plus.' }],
    [{ kind: 'me', type: 'image/gif', taille: 9000000, largeur: 2000, hauteur: 1000 }, { largeur: 1024, hauteur: 512 }],
    [{ kind: 'me', type: 'image/png', taille: 1, largeur: 0, hauteur: 0 }, { echec: 'Cette image ne s\'ouvre pas. Essaie une photo JPG, PNG ou WebP.' }],
  ])('image %j → %j', (entree, attendu) => expect(decisionImage(entree)).toEqual(attendu));

  it.each([
    ['image/png', [255, 255, 0, 255, 255], 'image/png'],
    ['image/png', [255, 255, 255, 255, 255], 'image/jpeg'],
    ['image/webp', [255, 254, 255, 255, 255], 'image/png'],
    ['image/jpeg', [0, 0, 0, 0, 0], 'image/jpeg'],
  ])('a %s with probe alphas %j is encoded as %s', (type, alphas, sortie) => {
    expect(formatSortie(type, alphas).type).toBe(sortie);
  });

  it('finds the trophy of a day by tier, then room order', () => {
    const room = { trophies: [
      { id: 'a', tier: 'rare', earned: true, earnedOn: '2025-10-17' },
      { id: 'b', tier: 'epique', earned: true, earnedOn: '2025-10-17T08:00:00' },
      { id: 'c', tier: 'epique', earned: true, earnedOn: '2025-10-17' },
      { id: 'd', tier: 'mythique', earned: false, earnedOn: '2025-10-17' },
      { id: 'e', tier: 'legendaire', earned: true, earnedOn: '2025-10-18' },
    ] };
    expect(tropheeDuJour(room, '2025-10-17').id).toBe('b');
    expect(tropheeDuJour(room, '2025-10-19')).toBeNull();
    expect(tropheeDuJour(null, '2025-10-17')).toBeNull();
    expect(['commun', 'rare', 'epique', 'legendaire', 'mythique', 'autre'].map(codeRarete)).toEqual(['com', 'rare', 'epic', 'leg', 'myth', null]);
  });

  it('builds the player and the clan of the context', () => {
    const ctx = contexteHote({ compte: { nom: '  ', serveur: ' https://a/ ' }, club: { id: 'c', nom: 'Clan' }, look: { banner: 4 }, horsLigne: true, garde: 'au dernier passage, 17h20', secondesJour: 21780 });
    expect(ctx).toMatchObject({ base: 'https://a', clanId: 'c', clanName: 'Clan', banner: 'sang', offline: true, kept: 'au dernier passage, 17h20' });
    expect(ctx.me).toEqual({ name: 'Toi', initials: 'TO', color: '#FF6A3D', job: '', todayHours: '6 h 03' });
    expect(contexteHote({ compte: { nom: '42' } }).me.initials).toBe('?');
    expect(contexteHote({ compte: {}, look: { banner: 9 } }).banner).toBeUndefined();
    // The forge reads the clan's name, motto and entry mode from its own look.
    expect(contexteHote({ club: { id: 'c', nom: 'Clan' }, look: { name: 'Clan', motto: 'Au charbon', entry: 'cand', banner: 1 } }).clanLook)
      .toEqual({ name: 'Clan', motto: 'Au charbon', entry: 'cand' });
    expect(contexteHote({ club: { id: 'c', nom: 'Clan' }, look: null }).clanLook).toBeUndefined();
  });

  // The player card reads "Niveau 14 · <job> · <clan>": the job's name, never its index.
  it.each([
    [{ job: 0, metier: '' }, 'Vente'],
    [{ job: 1, metier: '' }, 'Code et IA'],
    [{ job: 1, metier: 'dev' }, 'Développeur'],
    [{ job: 12, metier: 'ecrit', metierTexte: ' Luthier ' }, 'Luthier'],
    [{ job: 12, metier: 'ecrit', metierTexte: '' }, 'Indépendants'],
    [{ job: 99, metier: 'inconnu' }, 'Indépendants'],
    [null, ''],
  ])('gives the player card the job of the profile %j as %j', (profil, nom) => {
    expect(contexteHote({ compte: { nom: 'Camille' }, profil }).me.job).toBe(nom);
  });
});
