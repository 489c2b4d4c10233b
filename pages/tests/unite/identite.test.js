import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ajustement, appliquerRegleSaison, prendre, sectionParOnglet, texteSaison, etatInitial } from '../../src/identite/cadre.js';
import { G, _reinitialiser, envoyer, etat, evaluer, marquerDessine, reessayer, signalerErreur } from '../../src/identite/page.svelte.js';
import { ECRANS } from '../../src/identite/ecrans.js';
import { brouillonDe } from '../../src/identite/forge.js';
import { ecranApercu, ongletApercu } from '../../src/identite/apercu.js';
import exemple from '../../src/identite/exemple.json';

const NBSP = '\u00a0';
const NNBSP = '\u202f';

describe('season wording', () => {
  it.each([
    ['tu es 8 740e', true],
    [`tu es 8${NNBSP}740e`, true],
    [`tu es 8${NBSP}740e`, true],
    ['tu es 61e', true],
    ['tu es dans les 23 % du haut', true],
    [`tu es dans les 0,5${NNBSP}% du haut`, true],
    ['ton clan est 61e', false],
    ['tu es 61e du clan', false],
    ['tu es dans les 23 % du bas', false],
    ['tu es e', false],
  ])('"%s" gets the note: %s', (texte, ajoute) => {
    expect(texteSaison(texte)).toBe(ajoute ? `${texte}, tous joueurs confondus` : texte);
  });

  it('touches only progress texts of the season family, without changing the room given', () => {
    const room = { trophies: [
      { id: 'a', family: 'saison', progress: { fr: 'tu es 8 740e' } },
      { id: 'b', family: 'heures', progress: { fr: 'tu es 12e' } },
      { id: 'c', family: 'saison', progress: null },
    ] };
    const lu = appliquerRegleSaison(room);
    expect(lu.trophies.map((t) => t.progress?.fr)).toEqual(['tu es 8 740e, tous joueurs confondus', 'tu es 12e', undefined]);
    expect(room.trophies[0].progress.fr).toBe('tu es 8 740e');
  });
});

describe('fitting a screen in the frame', () => {
  it.each([
    ['fiche', 1000, 846, 0.72, 1388.9],
    ['forge', 1000, 846, 0.72, 1388.9],
    ['vitrine', 1000, 846, 0.72, 1388.9],
    ['salle', 1000, 846, 0.8333, 1200],
    ['salle', 1300, 800, 1, 1300],
    ['deblocage', 1440, 900, 1, 1440],
    ['deblocage', 1200, 900, 0.8333, 1440],
    ['saison', 600, 3000, 0.7895, 760],
    ['saison', 400, 3000, 0.72, 555.6],
    ['medaille', 48, 30, 1, 48],
  ])('%s in %s × %s: zoom %s, laid out %s wide', (ecran, W, H, zoom, largeur) => {
    const f = ajustement(ECRANS[ecran].reference, W, H);
    expect(f.zoom).toBeCloseTo(zoom, 3);
    expect(f.largeur).toBeCloseTo(largeur, 1);
    expect(f.hauteur).toBeCloseTo(H / f.zoom, 1);
  });
});

describe('taking in data', () => {
  it('replaces the room, copies its unseen list and maps decors to trophies', () => {
    const e = etatInitial();
    e.failed = 'late';
    prendre(e, { room: exemple.unlock });
    expect(e.failed).toBeNull();
    expect(e.unseen).toEqual(['monk']);
    expect(e.decorTrophy.chaines.id).toBe('lock-in-10');
    expect(e.decorTrophy.aura.id).toBe('clan-champion');
    expect(e.room.trophies.find((t) => t.id === 'season-top1').progress.fr).toBe(`tu es 8${NNBSP}740e, tous joueurs confondus`);
  });

  it('keeps the celebrated trophy at the head of unseen when a new room no longer lists it', () => {
    const e = etatInitial();
    e.screen = 'deblocage';
    e.celebre = 'monk';
    prendre(e, { room: { trophies: [], unseen: ['ghost'] } });
    expect(e.unseen).toEqual(['monk', 'ghost']);
    e.screen = 'salle';
    prendre(e, { room: { trophies: [], unseen: ['ghost'] } });
    expect(e.unseen).toEqual(['ghost']);
  });

  it('merges the context, drops the draft with a new crest, reads forge sections', () => {
    const e = etatInitial();
    prendre(e, { ctx: { host: true, base: 'https://a' } });
    prendre(e, { ctx: { offline: true } });
    expect(e.ctx).toEqual({ host: true, base: 'https://a', offline: true });
    e.draft = { shape: 'rond' };
    e.failed = 'Le serveur est tombé';
    prendre(e, { crest: exemple.crest });
    expect([e.draft, e.failed, e.crest.clan]).toEqual([null, null, 'loups']);
    expect([0, 1, 2, 3, 4, -1, 1.5].map(sectionParOnglet)).toEqual(['embleme', 'couleurs', 'metal', 'image', 'embleme', 'embleme', 'embleme']);
    prendre(e, { rub: 'image' });
    expect(e.rub).toBe('image');
    prendre(e, { rub: 'ailleurs', clan: { id: 'forge' }, still: true, fiche: 'ghost' });
    expect([e.rub, e.clanId, e.still, e.fiche]).toEqual(['embleme', 'forge', true, 'ghost']);
  });

  it('ignores a room that is a list', () => {
    const e = etatInitial();
    prendre(e, { room: [1, 2] });
    expect(e.room).toBeNull();
  });
});

describe('the page and its host', () => {
  let fenetre;
  beforeEach(() => {
    vi.useFakeTimers();
    fenetre = { document: null };
    _reinitialiser(fenetre);
  });
  afterEach(() => vi.useRealTimers());

  it('queues messages until the host attaches, then hands them over', () => {
    envoyer({ type: 'ready' });
    envoyer({ type: 'late', screen: 'salle' });
    expect(fenetre.__kavroSent).toEqual([{ type: 'ready' }, { type: 'late', screen: 'salle' }]);
    const recus = [];
    fenetre.__kavroSend = (m) => recus.push(m);
    envoyer({ type: 'drawn', screen: 'salle' });
    expect(recus).toEqual([{ type: 'drawn', screen: 'salle' }]);
    fenetre.__kavroSend = () => { throw new Error('host gone'); };
    expect(() => envoyer({ type: 'retry' })).not.toThrow();
  });

  it('waits 8 s for its data, then fails late and says so once', () => {
    evaluer();
    expect(etat.waiting).toBe(true);
    vi.advanceTimersByTime(7999);
    expect(etat.failed).toBeNull();
    vi.advanceTimersByTime(1);
    expect(etat.failed).toBe('late');
    vi.advanceTimersByTime(20000);
    expect(fenetre.__kavroSent).toEqual([{ type: 'late', screen: 'salle' }]);
  });

  it('waits as long as the window asks, and not at all once the data came', () => {
    fenetre.__kavroWaitMs = 500;
    evaluer();
    G.update({ room: exemple.room });
    vi.advanceTimersByTime(10000);
    expect(etat.failed).toBeNull();
    expect(etat.waiting).toBe(false);
    G.show('forge', {});
    vi.advanceTimersByTime(499);
    expect(etat.failed).toBeNull();
    vi.advanceTimersByTime(1);
    expect(etat.failed).toBe('late');
  });

  it('shows a host failure on a waiting screen, and as a toast on a drawn one', () => {
    evaluer();
    G.fail('Ta connexion a expiré : reconnecte-toi dans Réglages, puis réessaie.');
    expect(etat.failed).toBe('Ta connexion a expiré : reconnecte-toi dans Réglages, puis réessaie.');
    G.show('forge', { crest: exemple.crest });
    expect(etat.failed).toBeNull();
    G.fail('Le serveur a eu un problème (erreur 503). Réessaie dans un moment.');
    expect(etat.failed).toBeNull();
    expect(etat.toast).toBe('Le serveur a eu un problème (erreur 503). Réessaie dans un moment.');
    vi.advanceTimersByTime(2600);
    expect(etat.toast).toBeNull();
    G.fail();
    expect(etat.toast).toBe('Le serveur n\'a pas répondu. Réessaie.');
  });

  it('closes a celebration whose load failed, once', () => {
    G.show('deblocage', {});
    G.fail('Le serveur n\'a pas répondu. Vérifie ta connexion, puis réessaie.');
    G.fail('encore');
    expect(fenetre.__kavroSent.filter((m) => m.type === 'close')).toEqual([{ type: 'close', why: 'late' }]);
  });

  it('says drawn once per screen until a retry', () => {
    marquerDessine('salle');
    marquerDessine('salle');
    marquerDessine('forge');
    reessayer();
    marquerDessine('forge');
    expect(fenetre.__kavroSent.map((m) => `${m.type}:${m.screen ?? ''}`)).toEqual(['drawn:salle', 'drawn:forge', 'retry:salle', 'drawn:forge']);
  });

  it('reports page errors with at most 300 characters', () => {
    signalerErreur(new Error('x'.repeat(400)), 'forge');
    expect(fenetre.__kavroSent[0]).toEqual({ type: 'pageError', screen: 'forge', message: 'x'.repeat(300) });
  });

  it('keeps picked images and says what was saved', () => {
    G.show('forge', { crest: { ...exemple.crest, photo: { crop: { shape: 'carre' } } } });
    G.imagePicked('photo', 'data:image/png;base64,AA', 10, 20);
    G.imagePicked('banner', 'data:image/png;base64,BB', 30, 40);
    expect(etat.img.photo).toEqual({ data: 'data:image/png;base64,AA', w: 10, h: 20, crop: { x: 0, y: 0, zoom: 1, shape: 'carre' }, saved: false });
    G.saved('image', { banner: { url: '' } });
    expect(etat.img).toEqual({});
    expect(etat.toast).toBe('Images envoyées. Elles sont vérifiées avant d\'être visibles.');
    G.saved('image', { photo: { url: 'https://x/p.png' } });
    expect(etat.toast).toBe('Image enregistrée. Elle est visible partout.');
    G.update({ room: exemple.room });
    G.saved('me', { photo: { url: '' } });
    expect(etat.room.photo).toEqual({ url: '' });
    expect(etat.toast).toBe('Photo envoyée, vérifiée avant d\'être visible.');
    G.error();
    expect(etat.toast).toBe('Ça n\'a pas marché. Réessaie.');
  });

  it('a saved crest that is not a crest record keeps the draft as the saved crest, with the rights and options', () => {
    G.show('forge', { crest: exemple.crest });
    etat.draft = { ...brouillonDe(exemple.crest), shape: 'hex', monogram: 'AB' };
    G.saved('crest', { ok: true });
    expect(etat.draft).toBeNull();
    expect(etat.crest.canEdit).toBe(true);
    expect(etat.crest.options).toEqual(exemple.crest.options);
    expect(etat.crest.crest).toMatchObject({ shape: 'hex', monogram: 'AB', emblem: null, color1: exemple.crest.crest.color1 });
    expect(etat.toast).toBe('Blason enregistré. Il est visible partout.');
  });

  it('copies what the host sends, so later changes of its objects do not reach the page', () => {
    const donnees = { room: { trophies: [], unseen: ['a'] } };
    G.update(donnees);
    donnees.room.unseen.push('b');
    expect(etat.unseen).toEqual(['a']);
  });
});

describe('preview screens', () => {
  it.each([
    ['salle', 'salle'], ['trophees-salle-3', 'salle'], ['fiche', 'fiche'], ['deblocage', 'deblocage'], ['forge-marque', 'forge'],
    ['import', 'forge'], ['vitrine', 'vitrine'], ['page', 'page'], ['joueur-clan', 'joueur'], ['saison-seul', 'saison'], ['xyz', 'salle'],
  ])('s=%s shows %s', (s, ecran) => {
    expect(ecranApercu(s, null, exemple).ecran).toBe(ecran);
  });

  it('shows the medal asked for, else the first unseen one', () => {
    expect(ecranApercu('medaille', 'ghost', exemple).donnees.fiche).toBe('ghost');
    expect(ecranApercu('medaille', null, exemple).donnees.fiche).toBe('monk');
  });

  it('drops the clan trophies\' progress and the clan for saison-seul', () => {
    const { donnees } = ecranApercu('saison-seul', null, exemple);
    expect(donnees.room.trophies.filter((t) => t.id.startsWith('clan-')).every((t) => t.progress === null)).toBe(true);
    expect(donnees.ctx).toEqual({ clanId: null, clanName: null });
  });

  it('marks the clan tab for clan screens', () => {
    expect(['forge-decor', 'import', 'page', 'vitrine', 'joueur-clan', 'joueur', 'salle'].map(ongletApercu))
      .toEqual(['CLAN', 'CLAN', 'CLAN', 'CLAN', 'CLAN', 'SAISON', 'SAISON']);
  });
});

describe('sample data', () => {
  const r = exemple.room;
  it('holds 69 trophies in 8 families, 23 of them won in the season', () => {
    expect([r.trophies.length, r.families.length, r.earnedCount, r.total]).toEqual([69, 8, 23, 76]);
    const jours = r.trophies.filter((t) => t.earned).map((t) => t.earnedOn).sort();
    expect([jours[0], jours.at(-1)]).toEqual(['2025-09-22', '2025-10-13']);
    expect(Object.fromEntries(r.trophies.filter((t) => t.pinned).map((t) => [t.id, t.pinned]))).toEqual({ 'lock-in-10': 1, 'clean-week': 2, 'early-bird': 3 });
  });

  it('derives owners and numbers from the shares', () => {
    for (const t of r.trophies) {
      expect(t.owners).toBe(Math.round((r.activePlayers * t.ownedPercent) / 100));
      if (t.earned) expect(t.serial).toBe(Math.round(0.6 * t.owners));
      else expect(t.nextSerial).toBe(t.owners > 0 ? t.owners + 1 : 1);
    }
  });

  it('celebrates monk in the unlock variant', () => {
    const moine = exemple.unlock.trophies.find((t) => t.id === 'monk');
    expect([exemple.unlock.unseen, moine.earned, moine.serial, moine.progress, 'nextSerial' in moine]).toEqual([['monk'], true, 38, null, false]);
    expect(exemple.fiche.frame.level).toBe(7);
  });
});
