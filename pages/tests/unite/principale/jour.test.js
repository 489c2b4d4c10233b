import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  modeleDuJour, piecesDeSession, chutes, axeDuJour, axeDeSemaine, couloirs, lignes, evenements, resume, pauses, minuitDe, duree,
  couperAMaintenant, detailDuQuart, libelleJetons, pireHeure, modeleDuJourGarde,
} from '../../../src/principale/jour/modele.js';
import { lireJours, lireQuarts } from '../../../src/principale/jour/lecteur.svelte.js';
import { chiffresDuJour } from '../../../src/principale/ecrans/progression/jour.js';
import { nouveauDepart } from './aide.js';
import { cleDuJour } from '../../../src/shared/jours.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const CLE = '2026-03-04';
const J0 = minuitDe(CLE);
const h = (heures, minutes = 0) => J0 + heures * 3600 + minutes * 60;
const APRES = h(30); // a time on a later day: the record is a past day
const record = (champs = {}) => ({ date: CLE, sessions: [], lostSpans: [], calls: [], redScreens: [], front: [], apps: {}, wasted: 0, idleEvents: 0, agentSpans: [], agentSeconds: 0, ...champs });

describe('work pieces', () => {
  test('3 h span with 2 h counted and no intervals: 7 pieces of about 17 min with 6 gaps of 10 min', () => {
    const p = piecesDeSession({ start: h(9), end: h(12), seconds: 7200 });
    expect(p).toHaveLength(7);
    expect((p[0].end - p[0].start) / 60).toBeCloseTo(17.14, 1);
    expect(p[1].start - p[0].end).toBeCloseTo(600);
    expect(p[6].end).toBeCloseTo(h(12));
  });
  test('counted seconds above the span are clamped to it; an empty span gives nothing', () => {
    expect(piecesDeSession({ start: h(9), end: h(10), seconds: 9000 })).toEqual([{ start: h(9), end: h(10) }]);
    expect(piecesDeSession({ start: h(9), end: h(9), seconds: 60 })).toEqual([]);
    expect(piecesDeSession({ start: h(9), end: h(10), seconds: -5 })).toEqual([]);
  });
  test('a record already holding the running session does not get it twice', () => {
    const vif = { start: h(9), end: h(10), seconds: 3600, intervals: [{ start: h(9), end: h(10) }], endReason: 'live' };
    const m = modeleDuJour(record({ sessions: [vif] }), { vif, maintenant: APRES });
    expect(m.workSeconds).toBe(3600);
    const sans = modeleDuJour(record(), { vif, maintenant: APRES });
    expect(sans.workSeconds).toBe(3600);
  });
});

describe('falls, lanes, axis', () => {
  test('two lost spans on the same site 4 min apart make one fall; 6 min apart, two', () => {
    const un = chutes([{ start: h(10), end: h(10, 2), place: 'youtube.com' }, { start: h(10, 6), end: h(10, 8), place: 'youtube.com' }], []);
    expect(un).toHaveLength(1);
    const deux = chutes([{ start: h(10), end: h(10, 2), place: 'youtube.com' }, { start: h(10, 8), end: h(10, 10), place: 'youtube.com' }], []);
    expect(deux).toHaveLength(2);
    expect(chutes([{ start: h(10), end: h(10) + 59, place: 'x' }], [])).toHaveLength(0);
  });
  test('a red screen up to 120 s after a fall belongs to it', () => {
    const f = chutes([{ start: h(10), end: h(10, 2), place: 'x' }], [{ start: h(10, 4) }, { start: h(10, 5) }]);
    expect(f[0].rouge).toBe(h(10, 4));
    expect(chutes([{ start: h(10), end: h(10, 2), place: 'x' }], [{ start: h(10, 4) + 1 }])[0].rouge).toBeNull();
  });
  test('work from 07:10 to 21:05 gets 07:00–22:00, widened to 23:00 for an even count; ending at midnight widens the start', () => {
    expect(axeDuJour(J0, [{ start: h(7, 10), end: h(21, 5) }])).toEqual({ a0: 7, a1: 23 });
    expect(axeDuJour(J0, [{ start: h(7, 30), end: h(23, 30) }])).toEqual({ a0: 6, a1: 24 });
    expect(axeDuJour(J0, [])).toEqual({ a0: 8, a1: 20 });
    expect(axeDeSemaine([{ a0: 7, a1: 20 }, { a0: 8, a1: 21 }])).toEqual({ a0: 7, a1: 21 });
    expect(axeDeSemaine([])).toEqual({ a0: 8, a1: 20 });
  });
  test('lanes of apps totalling more than the work are capped to the work minutes; Autres is empty', () => {
    const r = { front: [], apps: { Code: 3600, Figma: 3600, Slack: 1800 } };
    const l = couloirs(r, [{ start: h(9), end: h(10, 30) }]);
    expect(l.map((x) => [x.name, x.minutes])).toEqual([['Code', 60], ['Figma', 30], ['Slack', 0], ['Autres', 0]]);
  });
  test('lanes from the front spans, without the program\'s own window, and the uncovered work in Autres', () => {
    const front = [
      { start: h(9), end: h(9, 40), name: 'Code' }, { start: h(9, 40), end: h(9, 50), name: 'Kavro' },
      { start: h(9, 50), end: h(10), name: 'Code' }, { start: h(10, 10), end: h(10, 20), name: 'youtube.com', lost: true },
    ];
    const l = couloirs({ front, apps: { Code: 3000, Kavro: 600 } }, [{ start: h(9), end: h(10) }]);
    expect(l[0]).toMatchObject({ name: 'Code', minutes: 50 });
    expect(l[0].spans).toHaveLength(2);
    expect(l[l.length - 1].name).toBe('Autres');
    expect(l[l.length - 1].spans).toEqual([{ start: h(9, 40), end: h(9, 50) }]);
  });
});

describe('models kept for past days', () => {
  const seance = { start: h(9), end: h(11), seconds: 7200, intervals: [{ start: h(9), end: h(11) }] };
  test('a past day keeps its model as the clock moves, and is modelled again for another goal or record', () => {
    const r = record({ sessions: [seance] });
    const premier = modeleDuJourGarde(r, { maintenant: APRES, objectif: 3600 });
    expect(premier).toEqual(modeleDuJour(r, { maintenant: APRES, objectif: 3600 }));
    expect(modeleDuJourGarde(r, { maintenant: APRES + 30, objectif: 3600 })).toBe(premier);
    expect(modeleDuJourGarde(r, { maintenant: APRES + 30, objectif: 7200 }).won).toBe(h(11));
    expect(modeleDuJourGarde(record({ sessions: [seance] }), { maintenant: APRES, objectif: 3600 })).not.toBe(premier);
  });
  test('today is modelled again at each time, cut at now', () => {
    const r = record({ sessions: [seance] });
    const a = modeleDuJourGarde(r, { maintenant: h(10), objectif: 3600 });
    const b = modeleDuJourGarde(r, { maintenant: h(10, 30), objectif: 3600 });
    expect([a.now, a.workSeconds, b.now, b.workSeconds]).toEqual([h(10), 3600, h(10, 30), 5400]);
  });
});

describe('a day whose stored total outlives some of its sessions', () => {
  const espaces = (t) => String(t).replace(/[\u00a0\u202f]/g, ' ');
  // 09:00–10:00 and 13:00–13:30 were stored; the 10:30–11:00 session no longer reads back.
  const lue = (debut, fin) => ({ start: debut, end: fin, seconds: fin - debut, intervals: [{ start: debut, end: fin }] });
  const deux = [lue(h(9), h(10)), lue(h(13), h(13, 30))];
  test.each([
    ['one unreadable session', 7200, deux, APRES, { travail: '2 h 00', sansDetail: 1800, vide: '', absent: '' }],
    ['every session unreadable', 3600, [], APRES, { travail: '1 h 00', sansDetail: 3600, vide: '', absent: '' }],
    ['every session read', 5400, deux, APRES, { travail: '1 h 30', sansDetail: 0, vide: '', absent: '3 h 00' }],
    ['a total of 59 s more is no missing session', 5459, deux, APRES, { travail: '1 h 30', sansDetail: 0, vide: '', absent: '3 h 00' }],
    ['today, whose record is still written', 7200, deux, h(15), { travail: '1 h 30', sansDetail: 0, vide: '', absent: '3 h 00' }],
    ['nothing stored', 0, [], APRES, { travail: '0 min', sansDetail: 0, vide: 'Ce jour-là n\'a pas été compté sur ce PC.', absent: '' }],
  ])('%s', (_, seconds, sessions, maintenant, attendu) => {
    const m = modeleDuJour(record({ seconds, sessions }), { maintenant });
    const c = chiffresDuJour(m, { aujourdhui: maintenant !== APRES });
    expect({ travail: espaces(c.compte), sansDetail: m.undetailed, vide: c.vide, absent: espaces(c.absent) }).toEqual(attendu);
    // The missing half hour is never drawn, nor told, as time away from the PC.
    if (m.undetailed > 0) {
      expect(m.band.filter((b) => b.kind === 'away')).toEqual([]);
      expect(lignes(m).filter((l) => l.kind === 'absence')).toEqual([]);
    }
  });
  // "Sur quoi" takes the day's stored per-app totals where sessions are missing: the front
  // spans only cover the sessions still read.
  const devant = (name, debut, fin) => ({ start: debut, end: fin, name, lost: false });
  test.each([
    ['every session unreadable, Code stored 1 h 00', 3600, [], { Code: 3600 }, [], [['Code', 60, 0]]],
    ['one unreadable session, Code stored 1 h 30', 5400, [lue(h(9), h(10))], { Code: 5400 }, [devant('Code', h(9), h(10))], [['Code', 90, 3600]]],
    ['two apps, one of them in the unreadable session', 7200, deux, { Code: 3600, Figma: 3600 },
      [devant('Code', h(9), h(10)), devant('Figma', h(13), h(13, 30))], [['Code', 60, 3600], ['Figma', 60, 1800]]],
    ['every session read: the front spans, as ever', 5400, deux, { Code: 5400 }, [devant('Code', h(9), h(10)), devant('Code', h(13), h(13, 30))], [['Code', 90, 5400]]],
  ])('the apps of a past day: %s', (_, seconds, sessions, apps, front, attendu) => {
    const m = modeleDuJour(record({ seconds, sessions, apps, front }), { maintenant: APRES });
    const montrees = m.lanes.filter((l) => l.minutes > 0 && l.name !== 'Autres');
    expect(montrees.map((l) => [l.name, l.minutes, l.spans.reduce((t, sp) => t + sp.end - sp.start, 0)])).toEqual(attendu);
    expect(chiffresDuJour(m, { aujourdhui: false }).sansApps).toBe('');
    expect(m.lanes.at(-1).minutes).toBe(0);
  });
  test('today\'s cash never read: the day view says nothing of it, unless sales were noted here', () => {
    const m = modeleDuJour(record({ date: CLE }), { maintenant: h(15) });
    expect(chiffresDuJour(m, { aujourdhui: true, argentInconnu: true }).encaisse).toBe('');
    expect(chiffresDuJour(m, { aujourdhui: true }).encaisse).toBe('Rien d\'encaissé');
    const vendu = modeleDuJour(record({ date: CLE }), { maintenant: h(15), ventes: [{ at: h(11), eur: 250 }] });
    expect(chiffresDuJour(vendu, { aujourdhui: true, argentInconnu: true }).encaisse.replace(/[\u00a0\u202f]/g, ' ')).toBe('250 € encaissés');
  });
  test('the undetailed time says so, also on a day with no session left', () => {
    expect(espaces(resume(modeleDuJour(record({ seconds: 3600 }), { maintenant: APRES })))).toBe('1 h 00 comptées sans détail : leurs sessions n\'ont pas pu être relues sur ce PC.');
    expect(espaces(chiffresDuJour(modeleDuJour(record({ seconds: 7200, sessions: deux }), { maintenant: APRES }), { aujourdhui: false }).sansDetail))
      .toBe('30 min comptées sans détail : leurs sessions n\'ont pas pu être relues sur ce PC.');
  });
});

describe('cut at now and the events', () => {
  test('today is cut at now: intervals, lost spans, red screens, wasted and agent time', () => {
    const r = couperAMaintenant(record({
      sessions: [{ start: h(9), end: h(11), seconds: 7200, intervals: [{ start: h(9), end: h(11) }] }, { start: h(9), end: h(11), seconds: 3600 }],
      lostSpans: [{ start: h(9, 30), end: h(10, 30) }], redScreens: [{ start: h(9, 45) }, { start: h(10, 30) }],
      wasted: 7200, agentSpans: [{ start: h(9), end: h(11) }], agentSeconds: 1000,
    }), h(10));
    expect(r.sessions[0].intervals).toEqual([{ start: h(9), end: h(10) }]);
    expect(r.sessions[1].seconds).toBe(1800);
    expect(r.lostSpans).toEqual([{ start: h(9, 30), end: h(10) }]);
    expect(r.redScreens).toHaveLength(1);
    expect(r.wasted).toBe(1800);
    expect(r.agentSeconds).toBe(500);
  });
  test('goal reached, best stretch, events and lines of a day', () => {
    const m = modeleDuJour(record({
      sessions: [{ start: h(9), end: h(12), seconds: 10800, intervals: [{ start: h(9), end: h(12) }] }, { start: h(13), end: h(14), seconds: 3600, intervals: [{ start: h(13), end: h(14) }] }],
      lostSpans: [{ start: h(10), end: h(10, 5), place: 'youtube.com' }, { start: h(11), end: h(11, 2), place: 'x.com' }],
      redScreens: [{ start: h(10, 6), delay: 180 }, { start: h(13, 30), delay: 240 }],
      front: [{ start: h(8, 55), end: h(12), name: 'Code' }],
    }), { maintenant: APRES, objectif: 4 * 3600 });
    expect(m.won).toBe(h(14));
    expect(m.best).toMatchObject({ start: h(9), end: h(10), seconds: 3600 });
    expect(m.band.filter((b) => b.kind === 'away')).toEqual([{ start: h(12), end: h(13), kind: 'away' }]);
    const l = lignes(m).map((x) => x.ligne);
    expect(l[0]).toBe('Démarré sur Code');
    expect(l).toContain('youtube.com, 5\u00a0min perdues, écran rouge à 10\u00a0h\u00a006');
    expect(l).toContain('Écran rouge, 4 min sans bouger');
    expect(l).toContain('Pas devant le PC, 1\u00a0h\u00a000');
    expect(l[l.length - 1]).toBe('Journée gagnée, tes 4\u00a0h\u00a000 sont faites');
    expect(evenements(m).find((e) => e.kind === 'fall' && e.plusLong).ligne).toMatch(/^youtube/);
    expect(resume(m)).toBe('comptées de 9\u00a0h\u00a000 à 14\u00a0h\u00a000');
    expect(pauses(m)).toEqual(['1\u00a0h\u00a000 à 12\u00a0h\u00a000']);
  });
  test('"Reparti" when the last long gap just ended and the piece is live', () => {
    const m = modeleDuJour(record({
      date: CLE,
      sessions: [{ start: h(9), end: h(10), seconds: 3600, intervals: [{ start: h(9), end: h(10) }] }, { start: h(11), end: h(11, 30), seconds: 1800, intervals: [{ start: h(11), end: h(11, 30) }] }],
      front: [{ start: h(11), end: h(11, 30), name: 'Figma' }],
    }), { maintenant: h(11, 31) });
    expect(lignes(m).map((x) => x.ligne)).toContain('Reparti sur Figma, en cours');
    expect(resume(m)).toBe('comptées depuis 9\u00a0h\u00a000');
  });
  test('empty days, quarter detail, token label, worst hour', () => {
    expect(resume(modeleDuJour(record(), { maintenant: APRES }))).toBe('Rien de compté ce jour-là sur ce PC.');
    const m = modeleDuJour(record({ front: [{ start: h(9), end: h(9, 10), name: 'Code' }] }), { maintenant: APRES });
    expect(detailDuQuart(m, 36)).toEqual({ titre: '9\u00a0h\u00a000 → 9\u00a0h\u00a015', texte: 'Code 10\u00a0min' });
    expect(detailDuQuart(m, 40).texte).toBe('rien encore');
    // An app named right to left keeps its duration after it: the name is isolated.
    const arabe = modeleDuJour(record({ front: [{ start: h(9), end: h(9, 10), name: 'محرر' }] }), { maintenant: APRES });
    expect(detailDuQuart(arabe, 36).texte).toBe('\u2068محرر\u2069 10\u00a0min');
    expect(libelleJetons([{ claude: 1, codex: 0 }, { codex: 2 }])).toBe('tokens Claude et Codex');
    expect(libelleJetons([{ codex: 2 }])).toBe('tokens Codex');
    const jourAvecChute = (cle, heure) => ({ key: cle, falls: [{ start: minuitDe(cle) + heure * 3600, end: minuitDe(cle) + heure * 3600 + 600, place: 'x.com' }] });
    const pire = pireHeure([jourAvecChute('2026-03-02', 15), jourAvecChute('2026-03-03', 15), jourAvecChute('2026-03-04', 10)], '2026-03-04');
    expect(pire.titre).toBe('Ton plus long temps perdu tombe entre 15\u00a0h et 16\u00a0h :');
    expect(pire.jours).toEqual(['lundi x.com 10\u00a0min', 'mardi x.com 10\u00a0min']);
    expect(duree(59 * 60)).toBe('59\u00a0min');
  });
});

describe('the reader', () => {
  afterEach(() => vi.useRealTimers());
  test('a full read first, then the live record; one read at a time; quarter tokens kept', async () => {
    const c = nouveauDepart({ commandes: { tokens_quarts: [[36, [100, 5]]] } });
    const cible = { fichiers: {}, jetons: {}, lu: 0, tic: 0, decalage: 0 };
    let t = Date.now();
    const a = lireJours({ cible, maintenant: () => t });
    const b = lireJours({ cible, maintenant: () => t });
    expect(a).toBe(b);
    await a;
    expect(c.appels.map((x) => x.cmd)).toEqual(['jours_recents', 'tokens_quarts']);
    const cle = Object.keys(cible.fichiers)[0];
    expect(cible.jetons[cle][36]).toEqual({ claude: 100, codex: 5 });
    await lireJours({ cible, maintenant: () => t + 1000 });
    expect(c.appels.map((x) => x.cmd).slice(2)).toEqual(['journee_en_direct', 'tokens_quarts']);
    t += 301000;
    await lireJours({ cible, maintenant: () => t });
    expect(c.appels.map((x) => x.cmd).slice(4)).toEqual(['jours_recents', 'tokens_quarts']);
  });
  test('the live record read again unchanged leaves the records as they were; a change replaces them', async () => {
    const t = Date.now();
    const maintenant = () => t;
    const aujourdhui = cleDuJour(new Date(t));
    const enDirect = { date: aujourdhui, seconds: 600, sessions: [] };
    const c = nouveauDepart({ commandes: { jours_recents: [{ ...enDirect }], journee_en_direct: enDirect, tokens_quarts: [[36, [100, 5]]] } });
    const cible = { fichiers: {}, jetons: {}, lu: 0, tic: 0, decalage: 0 };
    await lireJours({ cible, maintenant });
    await lireJours({ cible, maintenant });
    const [fichiers, jetons, tic] = [cible.fichiers, cible.jetons, cible.tic];
    await lireJours({ cible, maintenant });
    expect([cible.fichiers, cible.jetons, cible.tic]).toEqual([fichiers, jetons, tic]);
    expect(cible.fichiers).toBe(fichiers);
    enDirect.seconds = 660;
    await lireJours({ cible, maintenant });
    expect([cible.fichiers[aujourdhui].seconds, cible.jetons, cible.tic]).toEqual([660, jetons, tic + 1]);
    expect(c.appels.filter((x) => x.cmd === 'journee_en_direct')).toHaveLength(3);
  });
  test('quarter replies in either form; out-of-range quarters dropped', () => {
    expect(lireQuarts({ 3: [1, 2], 200: [1, 1] })).toEqual({ 3: { claude: 1, codex: 2 } });
    expect(lireQuarts(null)).toEqual({});
  });
});
