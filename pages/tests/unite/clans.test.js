import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  adhesion, banniereClan, banniereDessinee, clicClan, heuresParMembre, imageClan, medaillesDecors, ordreVitrine, texteDemandes, texteEntree,
  texteHeures, texteMembres, tierClan,
} from '../../src/identite/clans.js';
import { G, _reinitialiser, etat } from '../../src/identite/page.svelte.js';
import { _oublierOuverts, epinglerDepuisCarte, epinglerUn, ouvrirFiche, selectionner } from '../../src/identite/actions.js';
import { trophesParDecor } from '../../src/identite/cadre.js';
import exemple from '../../src/identite/exemple.json';

const NBSP = '\u00a0';

describe('the showcase', () => {
  const c = (id, seasonRank, entry = 'ask') => ({ id, seasonRank, entry });

  it('orders by season rank, unranked last, and keeps the open clans for "Qui recrute"', () => {
    const liste = [c('six', 6, 'open'), c('sans', null, 'open'), c('un', 1), c('deux', 2, 'open'), c('zero', 0)];
    expect(ordreVitrine(liste).map((x) => x.id)).toEqual(['un', 'deux', 'six', 'sans', 'zero']);
    expect(ordreVitrine(liste, 'recrute').map((x) => x.id)).toEqual(['deux', 'six', 'sans']);
  });

  it('shows eight clans, never the ninth', () => {
    const neuf = Array.from({ length: 9 }, (_, i) => c(`c${i + 1}`, i + 1));
    expect(ordreVitrine(neuf).map((x) => x.id)).toEqual(['c1', 'c2', 'c3', 'c4', 'c5', 'c6', 'c7', 'c8']);
  });

  it.each([
    [{ hoursPerMemberWeek: 148620 }, `41${NBSP}h${NBSP}17`, `41${NBSP}h${NBSP}17 par membre`],
    [{ hoursPerMemberWeek: -400 }, `0${NBSP}h${NBSP}00`, `0${NBSP}h${NBSP}00 par membre`],
    [{ hoursPerMemberWeek: 148620, hoursHidden: true }, 'cachées', 'Heures cachées'],
    [{ hoursPerMemberWeek: null }, '—', '— par membre'],
    [{}, '—', '— par membre'],
  ])('work per member of %j', (clan, heures, texte) => {
    expect(heuresParMembre(clan)).toBe(heures);
    expect(texteHeures(clan)).toBe(texte);
  });

  it.each([
    [{ identity: { tier: 'epique' }, rarity: 'Legendary' }, 'epique'],
    [{ rarity: 'Legendary' }, 'legendaire'],
    [{ rarity: 'COM' }, 'commun'],
    [{ rarity: 'myth' }, 'mythique'],
    [{ rarity: 'epic' }, 'epique'],
    [{ rarity: 'rare' }, 'rare'],
    [{ rarity: 'cosmique' }, 'commun'],
    [{ identity: { tier: 'cosmique' }, rarity: 'leg' }, 'legendaire'],
    [{}, 'commun'],
  ])('%j is drawn in the %s tier', (clan, tier) => {
    expect(tierClan(clan)).toBe(tier);
  });

  it('frames a clan of rarity "Legendary" without identity tier in gold', () => {
    expect(imageClan({ rarity: 'Legendary' }, '')).toMatchObject({ tier: 'legendaire', shape: 'ecu', emb: 'loup' });
  });

  it.each([['braise', 'aube'], ['nuit', 'ville'], ['or', 'topo'], ['acier', 'trame'], ['sang', 'ondes'], ['foret', 'colis'], ['violet', 'verre'], ['synthwave', 'synthwave'], [null, 'verre']])(
    'the banner %s draws %s', (nom, dessin) => {
      expect(banniereDessinee(nom)).toBe(dessin);
    },
  );

  it('shows an identity banner with an address as an image, joined to the base', () => {
    expect(banniereClan({ banner: 'nuit', identity: { banner: { url: 'img/b.png', status: 'ok' } } }, 'https://kavro.example')).toEqual({ image: 'https://kavro.example/img/b.png' });
    expect(banniereClan({ banner: 'nuit', identity: { banner: { url: 'img/b.png', status: 'pending' } } }, 'https://kavro.example')).toEqual({ dessin: 'ville' });
    expect(banniereClan({ banner: 'nuit', identity: { banner: { url: 'javascript:alert(1)' } } }, '')).toEqual({ dessin: 'ville' });
  });

  it('opens the player\'s own clan in the main page, inside the application only', () => {
    const loups = exemple.clans.find((x) => x.id === 'loups');
    expect(clicClan(loups, { host: true, clanId: 'loups' })).toEqual({ message: { type: 'openMyClan', clan: 'loups' }, page: false });
    expect(clicClan({ id: 'x', myState: 'member' }, { host: true })).toEqual({ message: { type: 'openMyClan', clan: 'x' }, page: false });
    expect(clicClan(loups, { host: false, clanId: 'loups' })).toEqual({ message: { type: 'openClan', clan: 'loups' }, page: true });
    expect(clicClan({ id: 'forge' }, { host: true, clanId: 'loups' }).page).toBe(true);
  });

  it('says the members, the entry and the requests', () => {
    expect([texteMembres(1), texteMembres(24), texteMembres(1200)]).toEqual(['1 membre', '24 membres', `1${NBSP}200 membres`]);
    expect(texteEntree({ entry: 'req' })).toBe('Sur demande : le chef accepte chaque joueur.');
    expect([texteDemandes(1), texteDemandes(7), texteDemandes(0)]).toEqual(['1 demande en attente', '7 demandes en attente', '']);
    expect([texteDemandes(1, 'phrase'), texteDemandes(2, 'phrase')]).toEqual([' 1 demande attend une réponse.', ' 2 demandes attendent une réponse.']);
  });

  it.each([
    [{ myState: 'member' }, { etat: 'Ton clan' }],
    [{ myState: 'waiting', entry: 'open' }, { etat: 'Demande envoyée' }],
    [{ myState: 'pending' }, { etat: 'Demande envoyée' }],
    [{ entry: 'open' }, { bouton: 'Rejoindre' }],
    [{ entry: 'inv' }, { invitation: 'Sur invitation', note: 'On y entre avec le lien d\'un membre.' }],
    [{ entry: 'invite', myState: 'none' }, { invitation: 'Sur invitation', note: 'On y entre avec le lien d\'un membre.' }],
    [{ entry: 'ask' }, { bouton: 'Demander à entrer' }],
    [{ id: 'c1', entry: 'inv', myState: 'none' }, { etat: 'Ton clan' }, { clanId: 'c1' }],
    [{ id: 'c2', entry: 'open' }, { bouton: 'Rejoindre' }, { clanId: 'c1' }],
  ])('the join box of %j', (clan, boite, ctx = null) => {
    expect(adhesion(clan, ctx)).toEqual(boite);
  });

  it('finds the medal of each decor worn through the room, none for a trophy it lacks', () => {
    const table = trophesParDecor(exemple.room);
    expect(medaillesDecors(exemple.clans[0], table).map((t) => t.id)).toEqual(['clan-champion', 'ghost', 'empire']);
    expect(medaillesDecors({ identity: { crest: { decor: ['ailes', 'inconnu'] } } }, table).map((t) => t.id)).toEqual(['ghost']);
  });
});

describe('what the trophy screens tell the host', () => {
  let fenetre;
  beforeEach(() => {
    vi.useFakeTimers();
    fenetre = { document: null, __kavroSent: [] };
    _reinitialiser(fenetre);
    _oublierOuverts();
  });
  afterEach(() => vi.useRealTimers());

  const envoyes = () => fenetre.__kavroSent.splice(0);

  it('refuses a fourth pin from the side panel with its toast, and sends nothing', () => {
    G.show('salle', { room: exemple.room });
    epinglerUn('clean-day');
    expect(etat.toast).toBe('Ta carte a déjà 3 trophées : retires-en un dans « Ta carte ».');
    expect(envoyes()).toEqual([]);
    epinglerUn('clean-week');
    expect(envoyes()).toEqual([{ type: 'pin', pinned: ['lock-in-10', null, 'early-bird'] }]);
    expect(etat.room.trophies.find((t) => t.id === 'early-bird').pinned).toBe(3);
    expect(etat.room.trophies.find((t) => t.id === 'clean-week').pinned).toBeNull();
  });

  it('rotates the pins from the player card\'s pin mode', () => {
    G.show('joueur', { room: exemple.room });
    epinglerDepuisCarte('clean-day');
    expect(envoyes()).toEqual([{ type: 'pin', pinned: ['clean-week', 'early-bird', 'clean-day'] }]);
  });

  it('clears a "Neuf" mark once opened and says it once', () => {
    const room = { ...exemple.room, trophies: exemple.room.trophies.map((t) => (t.id === 'ten-cash' ? { ...t, fresh: true } : t)) };
    G.show('salle', { room });
    selectionner('ten-cash');
    selectionner('ten-cash');
    ouvrirFiche('ten-cash');
    expect(envoyes()).toEqual([{ type: 'seen', ids: [], opened: ['ten-cash'] }]);
    expect(etat.room.trophies.find((t) => t.id === 'ten-cash').fresh).toBe(false);
    expect([etat.screen, etat.fiche, etat.sel222]).toEqual(['fiche', 'ten-cash', 'ten-cash']);
  });

  it('keeps the draft and the picked images when a save fails', () => {
    G.show('forge', { crest: exemple.crest });
    etat.draft = { ...etat.draft, shape: 'rond' };
    G.imagePicked('banner', 'data:image/png;base64,AAAA', 1200, 400);
    G.error('Ce décor n\'est pas encore débloqué : le trophée d\'abord.');
    expect(etat.draft.shape).toBe('rond');
    expect(etat.img.banner.data).toBe('data:image/png;base64,AAAA');
    expect(etat.toast).toBe('Ce décor n\'est pas encore débloqué : le trophée d\'abord.');
  });

  it('keeps the draft when the host sends the same crest record again, drops it when the record changed', () => {
    G.show('forge', { crest: exemple.crest });
    etat.draft = { shape: 'rond' };
    G.update({ crest: JSON.parse(JSON.stringify(exemple.crest)) });
    expect(etat.draft).toEqual({ shape: 'rond' });
    G.update({ crest: { ...exemple.crest, seasonRank: 60 } });
    expect(etat.draft).toBeNull();
  });

  it('drops the player\'s picked photo once the host saved it', () => {
    G.show('joueur', { room: exemple.room });
    G.imagePicked('me', 'data:image/jpeg;base64,AAAA', 10, 10);
    G.saved('me', { photo: { id: 'p2', url: 'https://kavro.example/p2.jpg', status: 'ok' } });
    expect(etat.img.me).toBeUndefined();
    expect(etat.room.photo.id).toBe('p2');
  });
});
