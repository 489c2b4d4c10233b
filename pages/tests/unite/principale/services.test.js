import { beforeEach, describe, expect, test, vi } from 'vitest';
import { fnv1a32, prefixeDuCompte, poserCompte, ecrireCopie, lireCopie, ageDeCopie } from '../../../src/principale/services/copies.js';
import { membresDuTableau, texteDuChat, appliquerMonEtat, codeDeClan } from '../../../src/principale/services/clan.js';
import { autorise } from '../../../src/principale/services/lecture.js';
import { lireArgentJour, lireSemaine, phraseRelances, relireTrophees } from '../../../src/principale/services/lectures.js';
import { lireConfig } from '../../../src/principale/services/config.js';
import { lireProfil } from '../../../src/principale/services/profil.js';
import { services } from '../../../src/principale/services/index.js';
import { canalEchantillons } from '../../../src/principale/echantillons/canal-echantillons.js';
import { reponseDeFixture } from '../../../src/principale/echantillons/resoudre.js';
import { nouveauDepart, page, stockageMemoire } from './aide.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

describe('copy keys', () => {
  test.each([
    ['', '811c9dc5'],
    ['a', 'e40c292c'],
    ['é', '6c0b6c44'],
  ])('FNV-1a of %j is %s', (t, h) => expect(fnv1a32(t)).toBe(h));

  test('the key text is the trimmed, lower-case server without trailing slashes, and the upper-case code', () => {
    expect(prefixeDuCompte(' HTTPS://Api.Example.com// ', 'ab12cd ')).toBe(`kavro-281.${fnv1a32('https://api.example.com|AB12CD')}.`);
  });

  test('the same code on a second server never sees the first server\'s copies', () => {
    stockageMemoire();
    poserCompte({ connecte: true, serveur: 'https://un.example', code: 'ABC' });
    ecrireCopie('profil', '', { exists: true });
    expect(lireCopie('profil', '')?.raw).toEqual({ exists: true });
    poserCompte({ connecte: true, serveur: 'https://deux.example', code: 'ABC' });
    expect(lireCopie('profil', '')).toBeNull();
  });

  test('a copy for another "pour", or holding null, gives nothing; each write stores its time', () => {
    const s = stockageMemoire();
    const prefixe = poserCompte({ connecte: true, serveur: 'https://k.example', code: 'X' });
    ecrireCopie('semaine', '2026-03-02', { seconds: 1 }, 1234);
    expect(lireCopie('semaine', '2026-03-09')).toBeNull();
    expect(lireCopie('semaine', '2026-03-02')).toEqual({ raw: { seconds: 1 }, quand: 1234 });
    expect(s.getItem(prefixe + 'quand')).toBe('1234');
    s.setItem(prefixe + 'saison', JSON.stringify({ pour: '', raw: null, quand: 1 }));
    expect(lireCopie('saison', '')).toBeNull();
  });

  test('signed out, only the week and trophy copies exist, under fixed keys', () => {
    const s = stockageMemoire();
    poserCompte({ connecte: false });
    expect(ecrireCopie('profil', '', {})).toBe(false);
    expect(ecrireCopie('semaine', 'L', { a: 1 })).toBe(true);
    expect(ecrireCopie('trophees', '', [])).toBe(true);
    expect(s.cles().sort()).toEqual(['kavro-236-semaine', 'kavro-236-trophees']);
  });

  test('a full local storage loses the copy, not the read', async () => {
    stockageMemoire({ plein: true });
    nouveauDepart();
    poserCompte({ connecte: true, serveur: 'https://k.example', code: 'X' });
    expect(await lireProfil()).not.toBeNull();
    expect(page.profil.existe).toBe(true);
  });

  test.each([
    [new Date(2026, 2, 5, 9, 5), 'au dernier passage, 9h05'],
    [new Date(2026, 2, 4, 21, 40), 'au dernier passage, hier à 21h40'],
    [new Date(2026, 1, 28, 8, 0), 'au dernier passage, le 28 février à 8h00'],
  ])('age of a copy written %s', (quand, attendu) => expect(ageDeCopie(quand.getTime(), new Date(2026, 2, 5, 18, 0))).toBe(attendu));
});

describe('reads with copies and shape guards', () => {
  beforeEach(() => {
    stockageMemoire();
    poserCompte({ connecte: true, serveur: 'https://k.example', code: 'X' });
  });

  test('a week read that fails draws from this Monday\'s copy, with its age; none gives "hors"', async () => {
    nouveauDepart();
    expect(await lireSemaine(0)).toBe(true);
    expect(page.semaine.lu).toBe('ok');
    const gardee = page.semaine.raw;
    nouveauDepart({ serveur: { 'GET api/week': { $refus: { erreur: 'down', statut: null } } } });
    expect(await lireSemaine(0)).toBe(true);
    expect(page.semaine.lu).toBe('garde');
    expect(page.semaine.raw).toEqual(gardee);
    expect(page.semaine.gardeQuand).toBeGreaterThan(0);
    stockageMemoire();
    nouveauDepart({ serveur: { 'GET api/week': { $refus: { erreur: 'down', statut: null } } } });
    expect(await lireSemaine(0)).toBe(false);
    expect(page.semaine.lu).toBe('hors');
  });

  test('a reply of the wrong shape is a failure: the store keeps its value and the copy is drawn', async () => {
    nouveauDepart({ serveur: { 'GET api/trophies': { trophies: 'pas une liste' } } });
    page.fonctions = { trophies2: true };
    ecrireCopie('trophees', '', { trophies: [{ id: 'intouchable' }] }, 99);
    await relireTrophees();
    expect(page.trophees).toMatchObject({ lu: 'garde', tropheesGarde: 99, liste: [{ id: 'intouchable' }] });
  });

  test('the week read goes on with the clan\'s week card and each day up to today', async () => {
    const c = nouveauDepart();
    page.club = { id: 'clan-forge' };
    const mercredi = new Date(2026, 2, 4, 15, 0);
    await lireSemaine(0, { maintenant: mercredi });
    const carte = c.appels.find((a) => a.args?.chemin === 'api/clan/week-card').args.corps;
    expect(carte).toEqual({ id: 'clan-forge', week: '2026-03-02', today: '2026-03-04' });
    expect(c.appels.filter((a) => a.args?.chemin === 'day').map((a) => a.args.corps.date)).toEqual(['2026-03-02', '2026-03-03', '2026-03-04']);
    expect(page.semaine.carte).toEqual({ rank: 2, of: 5 });
  });

  test('week money: the hourly rate falls back to eur × 3600 / seconds from 1800 s', async () => {
    nouveauDepart({ serveur: { 'GET api/week': { seconds: 7200, days: [], money: { eur: 100 } } } });
    await lireSemaine(0);
    expect(page.semaine.argent.eurHeure).toBe(50);
    nouveauDepart({ serveur: { 'GET api/week': { seconds: 1799, days: [], money: { eur: 100 } } } });
    await lireSemaine(0);
    expect(page.semaine.argent.eurHeure).toBe(0);
  });

  test('a 404 from api/money hides cash until the config is read again', async () => {
    nouveauDepart({ serveur: { 'GET api/money': { $refus: { erreur: 'not found', statut: 404 } } } });
    await lireConfig();
    expect(page.fonctions.money).toBe(true);
    await lireArgentJour();
    expect(page.fonctions.money).toBe(false);
    expect(page.fonctions.manualTime).toBe(true);
    expect(page.declare).toMatchObject({ secondes: 1800, reste: 12600 });
    await lireConfig();
    expect(page.fonctions.money).toBe(true);
  });

  test('declared time left falls back to todayLeftSeconds, then 14400 − seconds', async () => {
    nouveauDepart({ serveur: { 'GET api/manual-time': { seconds: 600 } } });
    page.fonctions = { manualTime: true };
    await lireArgentJour();
    expect(page.declare.reste).toBe(13800);
    nouveauDepart({ serveur: { 'GET api/manual-time': { seconds: 600, todayLeftSeconds: 5 } } });
    page.fonctions = { manualTime: true };
    await lireArgentJour();
    expect(page.declare.reste).toBe(5);
  });
});

describe('clan members', () => {
  const maintenant = Date.UTC(2026, 2, 5, 12, 0, 0);
  test('liveSince in ms or in s gives the same minutes', () => {
    const depuisS = maintenant / 1000 - 2700;
    const m = membresDuTableau([
      { code: 'a', name: 'A', liveState: 'working', liveSince: depuisS },
      { code: 'b', name: 'B', liveState: 'working', liveSince: depuisS * 1000 },
    ], [], [], maintenant);
    expect(m.map((x) => x.minutes)).toEqual([45, 45]);
    expect(m[0].phrase).toBe('en game · 45 min');
  });
  test('states, hidden hours, places and periods', () => {
    const m = membresDuTableau([
      { code: 'a', name: 'A', liveState: 'call', liveSince: maintenant / 1000 - 4000, periodRealSeconds: 100, seconds: 200 },
      { code: 'b', name: 'B', liveState: 'lost', liveSite: 'youtube.com', seconds: 50, hoursHidden: true },
      { code: 'c', name: 'C', liveState: 'working', currentApp: 'Code', liveWhere: 'Zoom', isMe: true },
      { code: 'd', name: 'D', liveState: 'sleeping' },
    ], [{ code: 'a', seconds: 9000 }], [], maintenant);
    expect(m.map((x) => x.etat)).toEqual(['meet', 'lost', 'live', 'off']);
    expect(m[0].phrase).toBe('en réunion · 1 h 06');
    expect(m[0].jour.secondes).toBe(100);
    expect(m[0].semaine.secondes).toBe(9000);
    expect(m[1].jour.secondes).toBe(0);
    expect([m[1].lieu, m[1].lieuPerdu]).toEqual(['youtube.com', true]);
    expect([m[2].nom, m[2].lieu]).toEqual(['Toi', 'Zoom']);
    expect(m[3].phrase).toBe('pas en game');
    expect(appliquerMonEtat(m, { sessionEnCours: true, enPause: true })[2].etat).toBe('pause');
  });
});

test('chat text: trimmed and cut at 500 code points, never inside an emoji', () => {
  const texte = '  ' + 'a'.repeat(499) + '😀😀 ';
  const coupe = texteDuChat(texte);
  expect([...coupe].length).toBe(500);
  expect(coupe.endsWith('😀')).toBe(true);
  expect(texteDuChat('x'.repeat(600)).length).toBe(500);
});

test('refresh limits: once per period per key unless forced', () => {
  expect(autorise('t.a', 30, { maintenant: 0 })).toBe(true);
  expect(autorise('t.a', 30, { maintenant: 29999 })).toBe(false);
  expect(autorise('t.a', 30, { maintenant: 29999, forcer: true })).toBe(true);
  expect(autorise('t.a', 30, { maintenant: 60000 })).toBe(true);
  expect(autorise('t.b', 30, { maintenant: 60001 })).toBe(true);
});

test.each([
  [{ group: { from: [], today: 2, perDay: 3 } }, 'Ton clan te relance', 'Ton clan t\'attend · 2 relances sur 3 aujourd\'hui'],
  [{ group: { from: ['Léa'] } }, 'Léa te relance', 'Ton clan t\'attend. Lance une session'],
  [{ group: { from: ['Léa', 'Hugo'] } }, 'Léa et Hugo te relancent', 'Ton clan t\'attend. Lance une session'],
  [{ group: { from: ['Léa', 'Hugo', 'Nina'] } }, 'Léa, Hugo et Nina te relancent', 'Ton clan t\'attend. Lance une session'],
  [{ group: { from: ['Léa', 'Hugo', 'Nina'], more: 2 } }, 'Léa et 4 autres te relancent', 'Ton clan t\'attend. Lance une session'],
  [{ nudges: [{ from: { name: 'Léa' } }, { from: { name: 'Léa' } }, { from: { name: 'Tom' } }] }, 'Léa et Tom te relancent', 'Ton clan t\'attend. Lance une session'],
])('nudge sentence %#', (v, qui, ligne) => expect(phraseRelances(v)).toEqual({ qui, ligne }));

test('clan codes', () => {
  expect(codeDeClan(' ab-12 cd ')).toBe('AB12CD');
});

test('the services object holds the 34 members every screen uses', () => {
  expect(Object.keys(services).sort()).toEqual(['METIERS', 'brancher', 'cacherApp', 'cacherSite', 'changerDeMetier', 'compteCree', 'copierInvitation',
    'creerMonClan', 'ecrireAuClan', 'encaisser', 'enregistrerLook', 'enregistrerProfil', 'fermerVerdict', 'finirArrivee', 'installerMaj', 'lireArgentJour',
    'lireEnGameDuJour', 'lireMembre', 'lireSemaine', 'lireVerdict', 'lireVitrine', 'majVue', 'membresDuTableau', 'montrerGains', 'poserHorsLigne', 'postuler',
    'reessayerReseau', 'rejoindreParCode', 'relancer', 'relireMonClan', 'relireSalle', 'relireTrophees', 'session', 'sprint'].sort());
  expect(Object.values(services).every((v) => v !== undefined && v !== null)).toBe(true);
});

describe('fixtures', () => {
  const lundi = new Date(2026, 2, 4, 15, 0).getTime(); // a Wednesday
  test('placeholders and query variants', () => {
    const f = { $variantes: [{ si: { period: 'season' }, reponse: { p: 's' } }, { si: { from: '$lundi' }, reponse: { p: 'w', d: '$jour-1' } }], $defaut: { p: 'd', t: '$t-60' } };
    expect(reponseDeFixture(f, { period: 'season' }, lundi)).toEqual({ p: 's' });
    expect(reponseDeFixture(f, { from: '2026-03-02' }, lundi)).toEqual({ p: 'w', d: '2026-03-03' });
    expect(reponseDeFixture(f, {}, lundi)).toEqual({ p: 'd', t: lundi / 1000 - 60 });
  });
  test('the canal answers server paths and commands, and refuses what it does not know', async () => {
    const c = canalEchantillons({ commandes: { etat_compte: { connecte: false } } });
    expect(await c.appeler('etat_compte')).toEqual({ connecte: false });
    expect((await c.appeler('api', { methode: 'GET', chemin: 'api/profile' })).exists).toBe(true);
    await expect(c.appeler('api', { methode: 'GET', chemin: 'api/nulle-part' })).rejects.toMatchObject({ statut: 404 });
    expect(c.chemins()).toEqual(['GET api/profile', 'GET api/nulle-part']);
  });
});
