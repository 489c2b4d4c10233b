import { afterEach, describe, expect, it } from 'vitest';
import {
  _oublierLieuPerdu, appliquerStatut, avecEnCours, choixAbsence, classer, construireJournee, ecartDevant, fusionner, membreVue,
  minutesSansPause, momentDeSession, paliersAtteints, phaseDuStatut, texteNiveau, tropheesDuJour, chiffreDuCompte, ligneDuCompte,
  chiffreDeCePC, ligneDeCePC, secondesDeCePC,
} from '../../src/shared/journee.js';
import { charger, pontFactice } from './aide.js';
import { appEnDirect } from '../../src/principale/logique/aujourdhui/etat.js';

const NBSP = '\u00a0';
const midi = new Date(2026, 4, 13, 12, 0, 0).getTime();

describe('counted time of the day', () => {
  it('adds what the server has not seen yet to its verified seconds', () => {
    const m = construireJournee({
      journee: { seconds: 3 * 3600 },
      jour: { seconds: 3600 },
      jeu: { today: { date: '2026-05-13', seconds: 3.5 * 3600, realSeconds: 3 * 3600 } },
    }, midi);
    expect(m.compte).toBe(3.5 * 3600);
    expect(m.observe).toBe(4 * 3600);
  });

  it('ignores a server count of another day and keeps every part optional', () => {
    const m = construireJournee({ journee: { seconds: 100 }, jeu: { today: { date: '2026-05-12', seconds: 9999, realSeconds: 1 } } }, midi);
    expect(m.compte).toBe(100);
    expect(m.observe).toBe(100);
    const vide = construireJournee({}, midi);
    expect(vide).toMatchObject({ compte: 0, observe: 0, objectif: 8 * 3600, perdu: 0, apps: [], sites: [], tokens: undefined });
  });

  // With no session today on this PC the dial read 0h00 while the lobby and the week read the
  // account's 4 h 02: where this PC's figure shows, the account's is given beside it, and says whose.
  it('the account\'s figure of today beside this PC\'s, when the server counts a minute more', () => {
    const m = construireJournee({ journee: { seconds: 0 }, jeu: { today: { date: '2026-05-13', seconds: 4 * 3600 + 120 } } }, midi);
    expect([m.compte, m.observe]).toEqual([0, 4 * 3600 + 120]);
    expect(chiffreDuCompte(m, m.compte)).toBe(4 * 3600 + 120);
    expect(ligneDuCompte(chiffreDuCompte(m, m.compte)).replace(/\u00a0/g, ' ')).toBe('On this PC · your account: 4h02 today, all your PCs');
    expect(chiffreDuCompte(m, 4 * 3600 + 61)).toBeNull();
    expect(chiffreDuCompte(construireJournee({ journee: { seconds: 3600 } }, midi), 3600)).toBeNull();
  });

  // Seen in the real window: with no game figure of today, the QG said "0 min" and Progression › Day
  // "0 min counted" with no word, while the week's bar and the lobby said 4 h 02 from the week's days.
  it('takes the account\'s figure from the week\'s days too, today\'s entry only', () => {
    const m = construireJournee({ journee: { seconds: 0 } }, midi);
    const jours = [{ date: '2026-05-12', seconds: 9 * 3600 }, { date: '2026-05-13', seconds: 4 * 3600 + 120 }];
    expect(chiffreDuCompte(m, 0, jours, '2026-05-13')).toBe(4 * 3600 + 120);
    expect(chiffreDuCompte(m, 0, jours.slice(0, 1), '2026-05-13')).toBeNull();
    expect(chiffreDuCompte(m, 4 * 3600 + 100, jours, '2026-05-13')).toBeNull();
    const jeu = construireJournee({ journee: { seconds: 0 }, jeu: { today: { date: '2026-05-13', seconds: 5 * 3600 } } }, midi);
    expect(chiffreDuCompte(jeu, 0, jours, '2026-05-13')).toBe(5 * 3600);
    expect(chiffreDuCompte(m, 0, null, '2026-05-13')).toBeNull();
  });

  // Seen in the real window: the week's bar, the hour-by-hour row and the lobby gave the account's
  // 4 h 02 of today with no word, beside 0 min on the QG.
  it.each([
    ['the account a minute ahead: this PC\'s figure is told', 4 * 3600 + 120, 0, 0],
    ['this PC a little behind', 4 * 3600 + 120, 4 * 3600, 4 * 3600],
    ['59 s apart: one figure, no word', 4 * 3600 + 59, 4 * 3600, null],
    ['this PC ahead (not yet sent)', 3600, 4000, null],
    ['no account figure', undefined, 0, null],
  ])('where a screen shows the account\'s figure: %s', (_, compte, ici, attendu) => {
    expect(chiffreDeCePC(compte, ici)).toBe(attendu);
  });

  it('this PC\'s figure is the dial\'s, in whole minutes, and its line says whose the figure above is', () => {
    expect(secondesDeCePC({ compte: 119 })).toBe(60);
    expect(secondesDeCePC(null)).toBe(0);
    expect(ligneDeCePC(0).replace(/\u00a0/g, ' ')).toBe('All your PCs · on this PC: 0 min today');
  });

  it('adds apps by name across devices, positive only, longest first', () => {
    const m = construireJournee({ journee: { apps: { Code: 100, Mail: 0 } }, jour: { apps: { Code: 50, Figma: 200 } } }, midi);
    expect(m.apps).toEqual([{ nom: 'Figma', secondes: 200 }, { nom: 'Code', secondes: 150 }]);
  });

  // The QG listed "Kavro 0 min" with a full bar and Réglages › Métier offered "+ Kavro": the
  // program's own windows count (under "Kavro") but are never an app of the day.
  it('leaves the program\'s own windows out of the day\'s apps', () => {
    const m = construireJournee({ journee: { apps: { Kavro: 40, Code: 100, 'kavro ': 3 } }, jour: { apps: { 'Kavro Work Tracker': 9, Kavrocode: 20 } } }, midi);
    expect(m.apps).toEqual([{ nom: 'Code', secondes: 100 }, { nom: 'Kavrocode', secondes: 20 }]);
    expect([{ app: 'kavro' }, { app: 'Kavro' }, { app: 'Kavrocode' }].map(appEnDirect)).toEqual(['', '', 'Kavrocode']);
  });

  it('reads the clan board as a list of rows and puts the user at the live count', () => {
    const m = construireJournee({
      compteEtat: { clan: { id: 'c', nom: 'Forge' } },
      journee: { seconds: 3000 },
      clanBoard: [{ code: 'moi', name: 'Moi', isMe: true, seconds: 2000, liveState: 'working' }, { code: 'b', name: 'B', seconds: 2500, liveState: 'call' }, null],
      statut: { secondesJour: 3000, sessionEnCours: false },
    }, midi);
    expect(m.clan.nom).toBe('Forge');
    expect(m.clan.membres.map((x) => [x.id, x.secondes, x.presence])).toEqual([['moi', 3000, 'arret'], ['b', 2500, 'appel']]);
    expect(m.clan.auTravail).toBe(1);
  });

  // The account state names the clan by its text and gives its id apart: the menu's
  // "3rd in Forge" lost the name, and the bar asked the account state again for the id.
  it.each([
    ['the account state', { connecte: true, clan: 'Forge', clanId: 'c' }, 'Forge', 'c'],
    ['a clan object', { clan: { id: 'c', nom: 'Forge' } }, 'Forge', 'c'],
    ['signed out', { connecte: false, clan: null, clanId: null }, undefined, null],
  ])('names the clan and keeps its id from %s', (_cas, compteEtat, nom, id) => {
    const m = construireJournee({ compteEtat, clanBoard: [{ code: 'moi', isMe: true, seconds: 10 }] }, midi);
    expect([m.clan?.nom, m.clanId]).toEqual([nom, id]);
  });

  it('grows the counted time with the live status', () => {
    const m = construireJournee({ journee: { seconds: 1000 }, statut: { secondesJour: 1000, sessionEnCours: false } }, midi);
    const apres = appliquerStatut(m, { secondesJour: 1060, sessionEnCours: true, secondesSession: 60, statut: 'ACTIVE' }, midi + 60000);
    expect(apres.compte).toBe(1060);
    expect(apres.session.phase).toBe('session');
    expect(apres.sessions).toBe(1);
  });

  // The status comes each second: one that changes nothing shown leaves the model as it was,
  // so the screens that read it are not recomputed.
  it('keeps the same model while only the idle seconds climb, and a new one when a figure moves', () => {
    const m = construireJournee({
      compteEtat: { clan: { id: 'c', nom: 'Forge' } },
      journee: { seconds: 1000 },
      clanBoard: [{ code: 'moi', name: 'Moi', isMe: true, seconds: 900, liveState: 'off' }],
      statut: { secondesJour: 1000, sessionEnCours: false },
    }, midi);
    const repos = { statut: 'NO SESSION', secondesJour: 1000, sessionEnCours: false, secondesInactif: 40 };
    const premier = appliquerStatut(m, repos, midi);
    expect(appliquerStatut(premier, { ...repos, secondesInactif: 41 }, midi + 1000)).toBe(premier);
    const enSession = { ...repos, statut: 'ACTIVE', sessionEnCours: true, secondesSession: 5, secondesInactif: 0 };
    const s1 = appliquerStatut(premier, enSession, midi + 2000);
    const s2 = appliquerStatut(s1, { ...enSession, secondesSession: 6, secondesJour: 1001 }, midi + 3000);
    expect([s1 !== premier, s2 !== s1, s2.compte, s2.session.secondes, s2.clan.membres[0].secondes]).toEqual([true, true, 1001, 6, 1001]);
  });
});

describe('phase of a status', () => {
  it.each([
    [{ etat: 'off', enAppel: true }, 'off'],
    [{ enAppel: true, sessionEnCours: true }, 'appel'],
    [{ enPause: true, sessionEnCours: true }, 'pause'],
    [{ etat: 'pause' }, 'pause'],
    [{ enPause: true, sessionEnCours: false }, 'aucune'],
    [{ sessionEnCours: true, statut: 'SCROLLING' }, 'perdu'],
    [{ sessionEnCours: true, statut: 'IDLE' }, 'session'],
    [{}, 'aucune'],
  ])('%o → %s', (s, phase) => {
    expect(phaseDuStatut(s)).toBe(phase);
  });

  afterEach(() => _oublierLieuPerdu());

  it('restarts the lost-place clock when the place changes', () => {
    const m = construireJournee({}, midi);
    const perdu = (site) => ({ sessionEnCours: true, statut: 'SCROLLING', lieuPerdu: site, secondesSession: 600 });
    appliquerStatut(m, perdu('a.com'), midi);
    expect(appliquerStatut(m, perdu('a.com'), midi + 30000).session.depuis).toBe(30);
    expect(appliquerStatut(m, perdu('b.com'), midi + 40000).session.depuis).toBe(0);
    expect(appliquerStatut(m, perdu('b.com'), midi + 45000).session).toMatchObject({ depuis: 5, site: 'b.com' });
  });
});

describe('worked intervals', () => {
  const h = (hh, mm = 0, ss = 0) => new Date(2026, 4, 13, hh, mm, ss).getTime() / 1000;

  it('merges intervals one second apart', () => {
    expect(fusionner([{ start: h(10, 0, 1), end: h(11) }, { start: h(9), end: h(10) }])).toEqual([{ start: h(9), end: h(11) }]);
    expect(fusionner([{ start: h(9), end: h(10) }, { start: h(10, 0, 2), end: h(11) }])).toHaveLength(2);
  });

  it.each([
    [599, 90, 'a gap under 10 min keeps counting'],
    [600, 30, 'a gap of 10 min restarts'],
  ])('gap %s s → %s min without a pause', (ecart, minutes) => {
    const premier = { start: h(9), end: h(10) };
    const second = { start: h(10) + ecart, end: h(10) + ecart + 1800 };
    expect(minutesSansPause([premier, second], second.end)).toBe(minutes);
  });

  // The running session is merged into the day's finished intervals each second, without merging them again.
  it.each([
    ['after the last, past the one-second join', h(13), h(13, 30)],
    ['one second after the last', h(12, 0, 1), h(12, 30)],
    ['overlapping the last', h(11, 30), h(12, 30)],
    ['inside a gap', h(10, 20), h(10, 40)],
    ['over several', h(9, 30), h(11, 15)],
    ['before every one', h(7), h(7, 30)],
    ['within one', h(9, 10), h(9, 20)],
  ])('adds a running interval %s as a full merge would', (_, start, end) => {
    const finis = fusionner([{ start: h(9), end: h(10) }, { start: h(11), end: h(12) }, { start: h(10, 50), end: h(10, 55) }]);
    const enCours = { start, end };
    expect(avecEnCours(finis, enCours)).toEqual(fusionner([...finis, enCours]));
    expect(finis).toEqual(fusionner([{ start: h(9), end: h(10) }, { start: h(10, 50), end: h(10, 55) }, { start: h(11), end: h(12) }]));
  });

  it('counts minutes without a pause over the finished sessions and the running one', () => {
    const m = construireJournee({
      journee: { seconds: 3600, sessions: [{ start: h(10), end: h(11), seconds: 3600, intervals: [{ start: h(10), end: h(11) }] }] },
      statut: { secondesJour: 3600, sessionEnCours: false },
    }, h(11, 5) * 1000);
    expect(m.session.minutesSansPause).toBe(60);
    const suite = appliquerStatut(m, { secondesJour: 3900, sessionEnCours: true, secondesSession: 300 }, h(11, 10) * 1000);
    expect([suite.session.minutesSansPause, suite.sessions]).toEqual([65, 2]);
    expect(appliquerStatut(suite, { secondesJour: 3900, sessionEnCours: false }, h(11, 25) * 1000).session.minutesSansPause).toBe(0);
  });

  it('is 0 when the last interval ended 10 min ago', () => {
    expect(minutesSansPause([{ start: h(9), end: h(10) }], h(10, 10))).toBe(0);
    expect(minutesSansPause([], h(10))).toBe(0);
  });
});

describe('clan ranking', () => {
  const m = (id, secondes, autres = {}) => ({ id, nom: id, secondes, brutes: secondes, repos: false, moi: false, ...autres });

  it('gives equal members the same rank and skips the next', () => {
    const c = classer([m('c', 3600), m('a', 7200), m('b', 7200), m('z', 0, { repos: true }), m('y', 0)]);
    expect(c.map((e) => [e.m.id, e.rang, e.egal])).toEqual([
      ['a', 1, true], ['b', 1, true], ['c', 3, false], ['y', 0, false], ['z', 0, false],
    ]);
  });

  it('orders ties by raw seconds then name without accents', () => {
    const c = classer([m('x', 100, { nom: 'Émile', brutes: 100 }), m('w', 100, { nom: 'eva', brutes: 100 }), m('v', 100, { nom: 'Zoé', brutes: 200 })]);
    expect(c.map((e) => e.m.nom)).toEqual(['Zoé', 'Émile', 'eva']);
  });

  it.each([
    [7200, 7170, { tete: true, nom: 'b', ecart: 60, fraction: 1 }],
    [3600, 7200, { tete: false, nom: 'b', ecart: 3660, fraction: 0.5 }],
  ])('gap with me at %s and the other at %s', (moi, autre, attendu) => {
    expect(ecartDevant([m('moi', moi, { moi: true }), m('b', autre)])).toEqual(attendu);
  });

  it('has no gap when I have no time or am alone', () => {
    expect(ecartDevant([m('moi', 0, { moi: true }), m('b', 10)])).toBeNull();
    expect(ecartDevant([m('moi', 10, { moi: true })])).toBeNull();
  });

  it('reads a clan-board row, hidden hours and milliseconds included', () => {
    const v = membreVue({ code: 'q', name: 'Q', hoursHidden: true, seconds: 99, liveState: 'meeting', liveSince: midi - 300000, topApp: 'Zoom', tokens: { claude: 2, codex: 3 } }, midi);
    expect(v).toMatchObject({ id: 'q', secondes: 0, brutes: undefined, points: undefined, presence: 'travail', app: 'Zoom', minutes: 5, tokens: 5 });
    expect(membreVue({ liveState: 'weird' }, midi).presence).toBe('arret');
  });
});

describe('session tiers and moments', () => {
  it.each([[24 * 60, null, 0], [25 * 60, null, 1], [52 * 60, 'idle', 1], [52 * 60, 'manual', 2], [30 * 60, 'idle', 1], [95 * 60, 'idle', 2]])(
    '%s s ended by %s counts %s tiers', (s, raison, n) => {
      expect(paliersAtteints(s, raison)).toBe(n);
    },
  );

  it('raises a tier moment when a tier is crossed, silent on a call', () => {
    const avant = { enSession: true, secondes: 1499 };
    expect(momentDeSession(avant, { enSession: true, secondes: 1500 }, null, null, true))
      .toEqual({ genre: 'palier', texte: 'Palier 25 min · sans écran rouge', son: true });
    expect(momentDeSession(avant, { enSession: true, secondes: 1500, enAppel: true }, null, null, false))
      .toEqual({ genre: 'palier', texte: '25 min without a red screen', son: false });
    expect(momentDeSession({ enSession: true, secondes: 1500 }, { enSession: true, secondes: 1501 }, null, null)).toBeNull();
  });

  it('raises an end moment with the level progress of the session', () => {
    const niveau = { niveau: 7, niveauPart: 0.5, pointsAvantNiveau: 10 };
    const m = momentDeSession({ enSession: true, secondes: 3120 }, { enSession: false }, niveau, { raison: 'idle', secondes: 3118 }, true);
    // total points of the level = 10 / 0.5 = 20; this session = 3120/360 points
    expect(m.r.de).toBeCloseTo(0.5 - 3120 / 360 / 20, 10);
    expect(m).toMatchObject({ genre: 'fin', tete: `52${NBSP}min vérifiées · palier 25${NBSP}min`, reste: `Niveau 8 dans 1${NBSP}h${NBSP}00` });
    expect(momentDeSession({ enSession: true, secondes: 59 }, { enSession: false }, niveau, null)).toBeNull();
    expect(momentDeSession({ enSession: true, secondes: 600 }, { enSession: false, enPause: true }, niveau, null)).toBeNull();
  });

  it.each([
    [{ secondes: 600, palier: 0, niveau: 3 }, false, `10${NBSP}min verified`, 'Level 3'],
    [{ secondes: 600, palier: 0, niveau: 3, resteSecondes: 30 }, false, `10${NBSP}min verified`, `Level 4 in 1${NBSP}min`],
    [{ secondes: 3000, palier: 2, niveau: 3, resteSecondes: 0 }, true, `50${NBSP}min vérifiées · palier 50${NBSP}min`, 'Niveau 4 atteint'],
  ])('level texts %o', (r, fr, tete, reste) => {
    expect(texteNiveau(r, fr)).toEqual({ tete, reste });
  });
});

describe('away-period choices', () => {
  it.each([
    [new Date(2026, 4, 16), ['Until tomorrow', 'For a week', 'For two weeks'], '2026-05-17', 'a Saturday'],
    [new Date(2026, 4, 13), ['Until tomorrow', 'Until Monday', 'For a week', 'For two weeks'], '2026-05-14', 'a Wednesday'],
  ])('%s', (date, cles, demain) => {
    const c = choixAbsence(date);
    expect(c.map((x) => x.cle)).toEqual(cles);
    expect(c[0].jusqua).toBe(demain);
  });

  it('gives the coming Sunday for Monday and today + 6 / + 13', () => {
    expect(choixAbsence(new Date(2026, 4, 13)).map((x) => x.jusqua)).toEqual(['2026-05-14', '2026-05-17', '2026-05-19', '2026-05-26']);
  });
});

describe('trophies of the day', () => {
  it('takes the last earned today and the closest by the fixed order', () => {
    const t = tropheesDuJour([
      { id: 'seven', earned: true, earnedOn: '2026-05-13', name: 'Seven' },
      { id: 'monk-day', progress: { now: 9, goal: 10 } },
      { id: 'custom', progress: { now: 1, goal: 2 }, name: 'Custom' },
      { id: 'forty', progress: { now: 1, goal: 2 }, name: 'Forty' },
      { id: 'ghost', secret: true, progress: { now: 9, goal: 10 } },
    ], '2026-05-13');
    expect(t).toEqual({ tropheeDuJour: 'Seven', prochainTrophee: 'Forty' });
  });
});

describe('action runner', () => {
  afterEach(() => delete globalThis.window);

  it.each([
    ['demarrer', undefined, ['demarrer_session', {}]],
    ['reprendre', undefined, ['pause_session', { enPause: false }]],
    ['etat_meeting', undefined, ['choisir_etat', { etat: 'meeting', demain: null }]],
    ['off_demain', undefined, ['choisir_etat', { etat: 'off', demain: true }]],
    ['inviter', undefined, ['ouvrir_page', { page: 'today:invite' }]],
    ['musique_volume', 40, ['musique_commande', { commande: 'volume', valeur: 40 }]],
    ['musique_style', undefined, ['musique_commande', { commande: 'style', valeur: null }]],
    ['statut_absent', '2026-05-17', ['api', { methode: 'POST', chemin: 'status', corps: { kind: 'away', until: '2026-05-17', today: '2026-05-13' }, public: false }]],
    ['statut_retour', undefined, ['api', { methode: 'POST', chemin: 'status', corps: { kind: 'none', today: '2026-05-13' }, public: false }]],
  ])('%s sends its command', async (action, valeur, appel) => {
    const pont = pontFactice();
    const j = await charger('../../src/shared/journee.js', pont);
    await expect(j.lancerAction(action, valeur, new Date(2026, 4, 13, 9))).resolves.toBeUndefined();
    expect(pont.appels).toEqual([appel]);
  });

  it.each([
    ['Today\'s calls are used up', 'You’ve used today’s 2 h of calls.'],
    ['unknown state: x', 'unknown state: x'],
    [{ erreur: 'hors ligne', statut: null }, 'hors ligne'],
    [{ autre: 1 }, '{"autre":1}'],
  ])('turns the refusal %j into a text', async (refus, texte) => {
    const pont = pontFactice({ demarrer_appel: { refus } });
    const j = await charger('../../src/shared/journee.js', pont);
    await expect(j.lancerAction('appel')).resolves.toBe(texte);
  });

  it('does nothing for an unknown action', async () => {
    const pont = pontFactice();
    const j = await charger('../../src/shared/journee.js', pont);
    await expect(j.lancerAction('formater_disque')).resolves.toBeUndefined();
    expect(pont.appels).toEqual([]);
  });
});

// Today's rank in the clan is one figure everywhere: the tray menu and the QG's race (from the
// today model) and the Clan tab's "Aujourd'hui" (from the board). The account counted 4 h 02
// today on another PC; this PC has 1 min, and the game read carries no figure of today.
describe('one rank for today in the clan', async () => {
  const { construireJournee, appliquerStatut, secondesDuJourDansLeClan } = await import('../../src/shared/journee.js');
  const { construireEntree } = await import('../../src/menu/entree.js');
  const { ordreDeCourse } = await import('../../src/principale/ecrans/aujourdhui/course.js');
  const { trierTableau } = await import('../../src/principale/logique/clan/tableau.js');
  const maintenant = new Date(2026, 2, 4, 15, 0).getTime();
  const ligne = (code, secondes, isMe = false) => ({ code, name: code, isMe, seconds: secondes, periodRealSeconds: secondes, liveState: 'off' });
  const tableau = (moi) => [ligne('LEA', 18000), ligne('MOI', moi, true), ligne('HUG', 10800), ligne('NIN', 7200)];

  it.each([
    ['the board has the account\'s 4 h 02, this PC 1 min', 14520, 60, 2],
    ['this PC counts more than the board has yet (minutes not sent)', 7100, 7500, 3],
    ['a new day: nobody has a figure but this PC', 0, 60, 4],
  ])('%s', (_, moi, local, rang) => {
    const compteEtat = { connecte: true, clan: 'Forge', clanId: 'forge' };
    const modele = construireJournee({
      compteEtat, journee: { seconds: local, sessions: [] }, statut: null, objectifH: 8, clanBoard: tableau(moi), jeu: { level: 3 }, joueur: null, jour: null,
    }, maintenant);
    const vif = appliquerStatut(modele, { etat: 'off', secondesJour: local }, maintenant);
    // The tray menu.
    expect(construireEntree({ modele: vif, statut: null }, true).rang).toBe(rang);
    // The QG's race: the board's members, the user's minutes from the same figure.
    const course = tableau(moi).map((l) => ({ code: l.code, nom: l.name, moi: l.isMe,
      minutes: Math.floor((l.isMe ? secondesDuJourDansLeClan(l.periodRealSeconds, vif.compte, local) : l.periodRealSeconds) / 60) }));
    expect(ordreDeCourse(course).find((m) => m.moi).rang).toBe(rang);
    // The Clan tab's "Aujourd'hui".
    const clan = tableau(moi).map((l) => ({ moi: l.isMe, jour: { secondes: l.isMe ? secondesDuJourDansLeClan(l.periodRealSeconds, vif.compte, local) : l.periodRealSeconds } }));
    expect(trierTableau(clan, 'jour').findIndex((m) => m.moi) + 1).toBe(rang);
  });
});
