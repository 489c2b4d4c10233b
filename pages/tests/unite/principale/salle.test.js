// The lobby and the clan squads, in a time zone east of UTC and one west of it.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { courbeDesPoints, departDuSprint, etatVide, fusionnerParRang, salleDepuisReponse, seauDeLHeure, texteSuivants } from '../../../src/principale/logique/salle/salle.js';
import { ordonnerClans, phraseDuClan, phraseNonListes } from '../../../src/principale/logique/salle/clans.js';
import {
  ajouterVue, entreeTardive, erreurEscouade, escouadesDeLaReponse, finDue, lireEscouade, motDeTaille, resumeDeFin,
} from '../../../src/shared/escouade.js';
import { nouveauDepart, page, stockageMemoire } from './aide.js';
import { escouadeVue, lancerEscouade, lireEscouadeDuClan, rejoindreEscouade } from '../../../src/principale/services/salle.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const FUSEAUX = ['Asia/Kolkata', 'America/Sao_Paulo'];
const sp = (t) => String(t).replace(/[\u00a0\u202f]/g, ' ');

describe.each(FUSEAUX)('lobby in %s', (fuseau) => {
  const avant = process.env.TZ;
  beforeAll(() => { process.env.TZ = fuseau; });
  afterAll(() => { process.env.TZ = avant; });

  describe('the curve', () => {
    it('24 buckets from 08:00: 8 h in the first, 7 h in the last, the largest count kept', () => {
      expect([8, 9, 23, 0, 7].map(seauDeLHeure)).toEqual([0, 1, 15, 16, 23]);
      const c = courbeDesPoints([{ at: 8, n: 3 }, { at: 7, n: 5 }, { at: 8, n: 9 }, { at: 8.5, n: 4 }, { at: 'x', n: 99 }]);
      expect(c).toHaveLength(24);
      expect([c[0], c[23], c.reduce((a, b) => a + b)]).toEqual([9, 5, 14]);
    });

    it('a reply without points keeps the curve shown; the current bucket follows the clock', () => {
      const midi = new Date(2025, 5, 10, 12, 30).getTime();
      const a = salleDepuisReponse({ curve: { points: [{ at: 10, n: 4 }] } }, null, midi);
      expect([a.courbe[2], a.courbeMaintenant]).toEqual([4, 4]);
      expect(salleDepuisReponse({ working: 3 }, a, midi).courbe).toBe(a.courbe);
      expect(salleDepuisReponse({ working: 3 }, null, midi).courbe).toEqual([]);
    });
  });

  it('the reply: place, minutes to the top 30 % rounded up, seats, sprint', () => {
    const s = salleDepuisReponse({
      working: 12, inCall: 2, paused: 1, you: { inRoomSeconds: 3659 }, place: { rank: 4, of: 12, aheadOf: 8, toTop30Seconds: 61 },
      seats: [{ initials: 'lm', name: 'Léa Martin', state: 'meeting', todaySeconds: 3600 }, { name: 'Hugo', state: 'break' }],
      sprint: { id: 's', startsAt: 1, state: 'planned', joined: 3, youJoined: true },
    });
    expect(s).toMatchObject({ n: 12, appel: 2, pause: 1, dansSalleMin: 60, rang: 4, de: 12, devant: 8, top30Min: 2, montre: true, sansSprint: false });
    expect(s.places.map((p) => [p.initiales, p.nom, p.etat, p.minutes])).toEqual([['LM', 'Léa', 'appel', 60], ['HU', 'Hugo', 'pause', 0]]);
    expect(s.sprint).toMatchObject({ inscrits: 3, inscrit: true });
    expect(salleDepuisReponse({}).sansSprint).toBe(true);
  });

  // [state, local start hour and minute, start in milliseconds, expected]
  it.each([
    ['live', [14, 0], false, { heure: '14\u00a0h\u00a000', quand: 'en cours' }],
    ['planned', [14, 0], true, { heure: '14\u00a0h\u00a000', quand: 'dans 30 min' }],
    ['planned', [13, 20], false, { heure: '13\u00a0h\u00a020', quand: 'maintenant' }],
  ])('sprint %s at %j (ms %s) reads %j', (state, [h, m], ms, attendu) => {
    const debut = new Date(2025, 5, 10, h, m).getTime();
    expect(departDuSprint({ state, startsAt: ms ? debut : debut / 1000 }, new Date(2025, 5, 10, 13, 30).getTime())).toEqual(attendu);
  });

  it('empty and quiet lobbies; ranking pages merge by rank', () => {
    const vide = { places: [], jour: [], autres: [] };
    expect(etatVide(vide).titre).toBe('Personne dans le lobby à cette heure. Tu l\'ouvres.');
    expect(etatVide({ ...vide, jour: [{}, {}], autres: [{ n: 4 }, { n: 3 }] })).toEqual({ titre: '2 ont bossé aujourd\'hui', ligne: 'Personne en direct ici, 7 en game dans les autres lobbies.' });
    expect(etatVide({ ...vide, jour: [{}] }).ligne).toBe('Personne en direct à cette heure. Tu ouvres le lobby.');
    expect(fusionnerParRang([{ rang: 1, nom: 'a' }, { rang: 2, nom: 'b' }], [{ rang: 2, nom: 'B' }, { rang: 3, nom: 'c' }]).map((l) => l.nom)).toEqual(['a', 'B', 'c']);
    expect([[50, 137], [100, 137], [136, 137], [137, 137]].map(([n, t]) => texteSuivants(n, t))).toEqual(['Voir les 50 suivants', 'Voir les 37 derniers', 'Voir le dernier', null]);
  });

  describe('the clans of the lobby', () => {
    const clan = (name, champs) => ({ id: name, name, memberCount: 4, ...champs });
    it('ranked first, then unranked, then hidden; shared ranks skip (1, 1, 3)', () => {
      const o = ordonnerClans([
        clan('Duo', { memberCount: 2, totalRealSeconds: 9000, averageRealSeconds: 4500 }),
        clan('Ombre', { hoursHidden: true }),
        clan('Bêta', { totalRealSeconds: 36000, averageRealSeconds: 9000 }),
        clan('Alpha', { totalRealSeconds: 36000, averageRealSeconds: 9000 }),
        clan('Gamma', { totalCountedSeconds: 20000, averageCountedSeconds: 5000 }),
        clan('Zéro', { totalRealSeconds: 0, averageRealSeconds: 0 }),
      ]);
      expect(o.map((c) => [c.nom, c.rang])).toEqual([['Alpha', 1], ['Bêta', 1], ['Gamma', 3], ['Duo', null], ['Zéro', null], ['Ombre', null]]);
    });

    it('with member ranks in the reply, they decide who is ranked; the server\'s rank is kept', () => {
      const o = ordonnerClans({ clans: [
        clan('A', { memberRank: 2, rank: 2, averageRealSeconds: 9000 }),
        clan('B', { averageRealSeconds: 99999, totalRealSeconds: 999999 }),
        clan('C', { memberRank: 1, rank: 1, averageRealSeconds: 100 }),
      ] });
      expect(o.map((c) => [c.nom, c.rang])).toEqual([['C', 1], ['A', 2], ['B', null]]);
    });

    it('a clan page\'s sentences', () => {
      const v = { name: 'Les Loups', memberCount: 6, periodSeconds: 6 * 36000, myClanName: 'Forge', myClanMemberCount: 5, myClanPeriodSeconds: 5 * 30000 };
      expect(sp(phraseDuClan(v, { periode: 'cette semaine' }))).toBe('Les Loups ont 1 h 40 d\'avance sur Forge cette semaine. Chez vous : 8 h 20 par membre.');
      expect(phraseDuClan({ name: 'Duo', memberCount: 2 }, { periode: 'cette semaine' })).toBe('Duo a moins de 3 membres : son total reste privé. Tu vois ses membres et qui bosse en ce moment.');
      expect(sp(phraseDuClan({ ...v, periodSeconds: 6 * 30000, weekSeconds: 600000, myClanWeekSeconds: 500000 }, { periode: 'aujourd\'hui' })))
        .toBe('Les Loups et Forge sont à égalité aujourd\'hui. Chez vous : 8 h 20 par membre. Cette semaine : 166 h 40 contre 138 h 53.');
      expect([phraseNonListes(1), phraseNonListes(2), phraseNonListes(0)]).toEqual([
        '1 autre membre a choisi de ne pas apparaître dans le classement de tous.', '2 autres membres ont choisi de ne pas apparaître dans le classement de tous.', null,
      ]);
    });
  });

  describe('clan squads', () => {
    const T = Date.UTC(2025, 5, 10, 12) / 1000;
    const membre = (code, champs = {}) => ({ code, name: `${code} Nom`, joinedAt: T, ...champs });
    const squad = (champs = {}) => ({ id: 'e1', state: 'over', startsAt: T, endsAt: T + 3600, minutes: 60, joined: true, members: [membre('moi', { isMe: true, countedSeconds: 3500 })], ...champs });

    it('a record needs a known state and both times; a squad already over is the last one', () => {
      expect(lireEscouade({ squad: squad({ state: 'paused' }) })).toBeNull();
      expect(lireEscouade({ squad: squad({ startsAt: null }) })).toBeNull();
      expect(escouadesDeLaReponse({ squad: squad() })).toMatchObject({ courante: null, derniere: { id: 'e1' } });
      expect(escouadesDeLaReponse({ squad: squad({ state: 'live', id: 'e2' }), last: squad() })).toMatchObject({ courante: { id: 'e2' }, derniere: { id: 'e1' } });
    });

    it('the end overlay is due 10800 s after the end, not 10801 s; the squad on screen always', () => {
      const e = lireEscouade({ squad: squad() });
      const fin = (T + 3600) * 1000;
      expect(finDue(e, { vues: [], maintenant: fin + 10800 * 1000 })).toBe(true);
      expect(finDue(e, { vues: [], maintenant: fin + 10801 * 1000 })).toBe(false);
      expect(finDue(e, { surEcran: 'e1', vues: ['e1'], maintenant: fin + 20000 * 1000 })).toBe(true);
      expect(finDue(e, { vues: ['e1'], maintenant: fin })).toBe(false);
      expect(finDue(lireEscouade({ squad: squad({ joined: false }) }), { vues: [], maintenant: fin })).toBe(false);
    });

    it('a late member reads ", entré à la 2e min" from 61 s; the summary and the seen list', () => {
      const e = lireEscouade({ squad: squad({ deepSessions: 1, members: [
        membre('moi', { isMe: true, countedSeconds: 3540 }), membre('lea', { joinedAt: T + 61, countedSeconds: 3480 }), membre('hugo', { joinedAt: T + 60, countedSeconds: 3600 }),
      ] }) });
      expect(e.membres.map((m) => entreeTardive(m, e))).toEqual(['', ', entré à la 2e min', '']);
      const r = resumeDeFin(e);
      expect(sp(r.resume.map((s) => (s.gras ? `<${s.texte}>` : s.texte)).join(''))).toBe('<2 h 57> de travail compté à trois en 60 min · <1 session profonde> (jusqu\'au bout)');
      expect(sp(r.heures)).toMatch(/^\d{1,2} h \d{2} → \d{1,2} h \d{2}$/);
      expect(r.membres.map((m) => m.nomAffiche)).toEqual(['hugo', 'Toi', 'lea']);
      expect(r.membres[2].ligne).toBe('de travail compté sur 60 min, entré à la 2e min');
      expect([motDeTaille(1), motDeTaille(2), motDeTaille(10)]).toEqual(['en solo', 'à deux', 'à dix']);
      expect(ajouterVue(Array.from({ length: 50 }, (_, i) => `v${i}`), 'v3')).toHaveLength(50);
      expect(ajouterVue(Array.from({ length: 50 }, (_, i) => `v${i}`), 'n').slice(0, 1)).toEqual(['v1']);
    });

    it.each([
      ['lancer', 409, 'Une escouade tourne déjà dans le clan.'], ['rejoindre', 409, 'Tu es sorti de cette escouade : c\'est pour de bon.'],
      ['quitter', 410, 'Cette escouade est finie.'], ['lancer', 500, 'Pas parti. Réessaie dans un instant.'], ['rejoindre', null, 'Pas parti. Réessaie dans un instant.'],
    ])('%s failing with %s says %j', (action, statut, texte) => expect(erreurEscouade(action, statut)).toBe(texte));
  });
});

describe('squad services against the fixtures', () => {
  beforeEach(() => stockageMemoire());

  it('the poll reads the clan\'s squad; a 404 marks squads unavailable; the due end opens once', async () => {
    const maintenant = Date.now();
    const fin = (t) => Math.floor(maintenant / 1000) + t;
    nouveauDepart({ serveur: { 'GET api/squad': { last: squad2(fin(-3600), fin(-600)) } } });
    page.club = { id: 'clan-forge', nom: 'Forge' };
    await lireEscouadeDuClan();
    expect(page.escouadeFinie?.id).toBe('x1');
    escouadeVue('x1');
    expect(JSON.parse(localStorage.getItem('kavro-181-escouade-vues'))).toEqual(['x1']);
    await lireEscouadeDuClan();
    expect(page.escouadeFinie).toBeNull();
    nouveauDepart({ serveur: { 'GET api/squad': { $refus: { erreur: 'not found', statut: 404, inconnue: true } } } });
    page.club = { id: 'clan-forge', nom: 'Forge' };
    await lireEscouadeDuClan();
    expect(page.escouade.indisponible).toBe(true);
  });

  it('the squad kept from the last start stays on screen until the reply; another clan\'s is cleared at once', async () => {
    const maintenant = Date.now();
    const fin = (t) => Math.floor(maintenant / 1000) + t;
    nouveauDepart({ serveur: { 'GET api/squad': { last: squad2(fin(-3600), fin(-600)) } } });
    const gardee = { id: 'x0' };
    page.club = { id: 'clan-forge', nom: 'Forge' };
    page.escouade = { clan: 'clan-forge', courante: gardee, derniere: null, indisponible: false, occupe: false };
    const lecture = lireEscouadeDuClan();
    expect(page.escouade.courante).toBe(gardee);
    await lecture;
    expect([page.escouade.courante, page.escouade.derniere?.id]).toEqual([null, 'x1']);
    page.escouade = { ...page.escouade, courante: gardee };
    page.club = { id: 'clan-autre', nom: 'Autre' };
    const autre = lireEscouadeDuClan();
    expect([page.escouade.clan, page.escouade.courante, page.escouade.derniere]).toEqual(['clan-autre', null, null]);
    await autre;
  });

  it('a launch refused with 409 says so and reads the squad again; a join starts the counter when off', async () => {
    const toasts = [];
    const c = nouveauDepart({ serveur: {
      'POST api/squad': { $refus: { erreur: 'conflict', statut: 409 } },
      'POST api/squad-join': { ok: true },
    } });
    page.club = { id: 'clan-forge', nom: 'Forge' };
    page.statut = { sessionEnCours: false, etat: 'off' };
    expect(await lancerEscouade(60, (t) => toasts.push(t))).toBe(false);
    expect(toasts).toEqual(['Une escouade tourne déjà dans le clan.']);
    expect(c.chemins().filter((x) => x === 'GET api/squad')).toHaveLength(1);
    expect(await rejoindreEscouade('esc-7', (t) => toasts.push(t))).toBe(true);
    expect(c.appels.some((a) => a.cmd === 'demarrer_session')).toBe(true);
    expect(c.appels.find((a) => a.cmd === 'api' && a.args.chemin === 'api/squad-join').args.corps).toEqual({ squad: 'esc-7', id: 'clan-forge' });
  });
});

function squad2(debut, fin) {
  return { id: 'x1', state: 'over', startsAt: debut, endsAt: fin, minutes: 50, joined: true, members: [{ code: 'moi', name: 'Moi', isMe: true, countedSeconds: 2900 }] };
}
