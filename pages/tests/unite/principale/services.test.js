import { beforeEach, describe, expect, test, vi } from 'vitest';
import { fnv1a32, prefixeDuCompte, poserCompte, ecrireCopie, lireCopie, ageDeCopie } from '../../../src/principale/services/copies.js';
import { membresDuTableau, texteDuChat, appliquerMonEtat, codeDeClan, enregistrerLook, relireMonClan } from '../../../src/principale/services/clan.js';
import { lireAutour } from '../../../src/principale/services/salle.js';
import { rangDeLaSemaine } from '../../../src/principale/logique/salle/salle.js';
import { clanAuRetourDuReseau, etatDuClan } from '../../../src/principale/logique/chiffres.js';
import { autorise } from '../../../src/principale/services/lecture.js';
import { lireArgentJour, lireSemaine, lundiDuDecalage, phraseRelances, relireSalle, relireTrophees } from '../../../src/principale/services/lectures.js';
import { carteDesAmis } from '../../../src/principale/ecrans/progression/mois.js';
import { poserCanal } from '../../../src/principale/services/canal.js';
import { lireMois, lireStatistiques } from '../../../src/principale/services/progression.js';
import { garderNiveau, poserCompteDansLeMagasin } from '../../../src/principale/services/compte.js';
import { titreSemaine } from '../../../src/principale/logique/progression/semaine.js';
import { lireConfig } from '../../../src/principale/services/config.js';
import { lireProfil } from '../../../src/principale/services/profil.js';
import { services } from '../../../src/principale/services/index.js';
import { canalEchantillons } from '../../../src/principale/echantillons/canal-echantillons.js';
import { reponseDeFixture, resoudre } from '../../../src/principale/echantillons/resoudre.js';
import { COMMANDES, SERVEUR } from '../../../src/principale/echantillons/index.js';
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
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
    [new Date(2026, 2, 5, 9, 5), 'au dernier passage, 9\u00a0h\u00a005'],
    [new Date(2026, 2, 4, 21, 40), 'au dernier passage, hier à 21\u00a0h\u00a040'],
    [new Date(2026, 1, 28, 8, 0), 'au dernier passage, le 28 février à 8\u00a0h\u00a000'],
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

  // Offline, a screen that had figures keeps them, dated: an earlier week (whose title the offset
  // gives even without them), the statistics and the month, the level.
  test('offline, an earlier week read before is drawn from its copy; its title comes from its offset', async () => {
    const mercredi = new Date(2026, 2, 4, 15, 0);
    expect(titreSemaine(lundiDuDecalage(-1, mercredi))).toBe('23 FÉVRIER AU 1 MARS');
    nouveauDepart();
    expect(await lireSemaine(-1, { maintenant: mercredi })).toBe(true);
    const lue = page.semaine.passee.raw;
    expect(page.semaine.passee.gardeQuand).toBe(0);
    nouveauDepart({ horsLigne: true });
    expect(await lireSemaine(-1, { maintenant: mercredi })).toBe(true);
    expect(page.semaine.passee).toMatchObject({ decalage: -1, raw: lue });
    expect(page.semaine.passee.gardeQuand).toBeGreaterThan(0);
    nouveauDepart({ horsLigne: true });
    expect(await lireSemaine(-2, { maintenant: mercredi })).toBe(false);
  });

  test('offline, a month never read shows no figures for the clan (never "alone"); the lobby never read says it needs the network', async () => {
    stockageMemoire();
    nouveauDepart({ horsLigne: true });
    Object.assign(page, { aUnClan: true, club: { id: 'clan-forge', nom: 'Forge' } });
    const mois = await lireMois({ annee: 2026, mois: 2 });
    expect(carteDesAmis({ clan: mois.clan, aUnClan: page.aUnClan, lu: true }).genre).toBe('sans-chiffres');
    expect(page.salleLue).toBe('attente');
    expect(await relireSalle()).toBe(false);
    expect([page.salle, page.salleLue]).toEqual([null, 'hors']);
    poserCanal(canalEchantillons());
    expect(await relireSalle()).toBe(true);
    expect(page.salleLue).toBe('ok');
    poserCanal(canalEchantillons({ horsLigne: true }));
    await relireSalle();
    expect(page.salleLue).toBe('ok');
    expect(page.salle).not.toBeNull();
  });

  test('offline from the start, the statistics and a month read before come from their copies, dated', async () => {
    const m = { annee: 2026, mois: 2 };
    nouveauDepart();
    await lireStatistiques({ forcer: true });
    const enLigne = await lireMois(m);
    expect([page.statistiques.lu, enLigne.gardeQuand]).toEqual(['ok', 0]);
    nouveauDepart({ horsLigne: true });
    await lireStatistiques({ forcer: true });
    expect(page.statistiques.lu).toBe('garde');
    expect(page.statistiques.d90).not.toBeNull();
    const garde = await lireMois(m);
    expect(garde.joueur).toEqual(enLigne.joueur);
    expect(garde.gardeQuand).toBeGreaterThan(0);
    expect((await lireMois({ annee: 2026, mois: 1 })).joueur).toBeNull();
    stockageMemoire();
    poserCompte({ connecte: true, serveur: 'https://k.example', code: 'X' });
    nouveauDepart({ horsLigne: true });
    await lireStatistiques({ forcer: true });
    expect(page.statistiques.lu).toBe('hors');
  });

  test.each([
    ['a level given is kept as it is', { niveau: 9, points: 300 }, null, 9],
    ['offline, the level of this run stays', { niveau: null, points: null }, { code: 'MOI', niveau: 7, points: 180 }, 7],
    ['offline after a restart, the copy gives it', { niveau: null, points: null }, null, 8],
    ['another account never takes it from this run', { niveau: null, points: null, code: 'AUTRE' }, { code: 'MOI', niveau: 7 }, 8],
  ])('the level in etat_compte: %s', (_, champs, avant, niveau) => {
    ecrireCopie('niveau', '', { niveau: 8, points: 150 });
    expect(garderNiveau({ connecte: true, code: 'MOI', ...champs }, avant).niveau).toBe(niveau);
  });

  test.each([
    ['clans unread: the kept clan stays', { clan: null, clansLus: false }, true, 'Forge'],
    ['clans read, none: no clan', { clan: null, clansLus: true }, false, null],
    ['clans read, one: that clan', { clan: 'Ours', clanId: 'o', clansLus: true }, true, 'Ours'],
    ['an older core that does not say: its answer', { clan: null }, false, null],
  ])('the clan in etat_compte: %s', (_, champs, aUnClan, nom) => {
    Object.assign(page, { aUnClan: true, club: { id: 'clan-forge', nom: 'Forge' } });
    poserCompteDansLeMagasin({ connecte: true, code: 'MOI', nom: 'Camille', ...champs });
    expect({ aUnClan: page.aUnClan, nom: page.club?.nom ?? null }).toEqual({ aUnClan, nom });
  });

  test.each([
    ['online, the clans read', { horsLigne: false, compte: { clansLus: true } }, false],
    ['online, the clans unread', { horsLigne: false, compte: { clansLus: false } }, true],
    ['offline', { horsLigne: true, compte: { clansLus: true } }, true],
    ['an older core that does not say', { horsLigne: false, compte: {} }, false],
  ])('the way into a clan waits for the network: %s', (_, p, attend) => {
    expect(clanAuRetourDuReseau(p)).toBe(attend);
  });

  test('offline before any read: the clan board, the trophies (flags unknown) and the lobby have no figures, and say so', async () => {
    nouveauDepart({ horsLigne: true });
    Object.assign(page, { aUnClan: true, club: { id: 'clan-forge', nom: 'Forge' } });
    expect(page.fonctions).toEqual({});
    await Promise.all([relireMonClan(), relireTrophees(), relireSalle(), lireAutour({ forcer: true })]);
    expect({ clan: etatDuClan(page), membres: page.membres, trophees: page.trophees.lu, salle: page.salleLue, autour: page.autour })
      .toEqual({ clan: 'hors', membres: [], trophees: 'hors', salle: 'hors', autour: null });
  });

  test('offline after a read: the clan board and the lobby come back from their copies, dated; the ranking still ranks the user', async () => {
    nouveauDepart();
    Object.assign(page, { aUnClan: true, club: { id: 'clan-forge', nom: 'Forge' } });
    await Promise.all([relireMonClan(), relireSalle(), lireAutour({ forcer: true })]);
    const [membres, salle, rang] = [page.membres.length, page.salle, rangDeLaSemaine(page.autour)];
    expect([page.clanLu, membres > 1, rang]).toEqual(['ok', true, 8]);
    // The page reloaded offline.
    nouveauDepart({ horsLigne: true });
    Object.assign(page, { aUnClan: true, club: { id: 'clan-forge', nom: 'Forge' } });
    await Promise.all([relireMonClan(), relireSalle(), lireAutour({ forcer: true })]);
    expect([page.clanLu, page.membres.length, page.clanQuand > 0]).toEqual(['garde', membres, true]);
    expect([page.salle?.rang, page.salle?.de, page.salleQuand > 0]).toEqual([salle.rang, salle.de, true]);
    expect(rangDeLaSemaine(page.autour)).toBe(8);
    // A read failing after a live one keeps the figures on screen, dated by that read.
    poserCanal(canalEchantillons());
    await relireSalle({ maintenant: 1234 });
    poserCanal(canalEchantillons({ horsLigne: true }));
    await relireSalle();
    expect(page.salleQuand).toBe(1234);
  });

  test.each([
    ['the reply\'s own rank', { moi: { rang: 8 }, lignes: [] }, 8],
    ['no rank in the reply, the user\'s row ranks them', { moi: { rang: null }, lignes: [{ rang: 7, moi: false }, { rang: 8, moi: true }] }, 8],
    ['a rank of 0 is none', { moi: { rang: 0 }, lignes: [{ rang: 8, moi: true }] }, 8],
    ['neither: not ranked yet', { moi: { rang: null }, lignes: [{ rang: 1, moi: false }] }, null],
    ['no ranking read', null, null],
  ])('the week\'s rank of the user: %s', (_, autour, rang) => expect(rangDeLaSemaine(autour)).toBe(rang));

  test('the look: the name goes out once, only when it differs from the server\'s; a 401 is told in our own words', async () => {
    const toasts = [];
    const toast = (t, v) => toasts.push(v ? t.replace(/\{(\w+)\}/g, (_, k) => v[k]) : t);
    const c = nouveauDepart();
    Object.assign(page, { club: { id: 'clan-forge', nom: 'Forge' }, look: { name: 'Forge', motto: '' } });
    const renommages = () => c.chemins().filter((x) => x === 'POST clan-rename').length;
    for (const [look, attendus] of [
      [{ name: 'Forge', motto: 'a' }, 0],
      [{ name: 'Forge 2', motto: 'a' }, 1],
      [{ name: 'Forge 2', motto: 'b' }, 1],
      [{ name: 'Forge 2', banner: 'nuit' }, 1],
    ]) {
      expect(await enregistrerLook(look, toast)).toBe(true);
      expect(renommages()).toBe(attendus);
    }
    expect(page.club.nom).toBe('Forge 2');
    for (const [statut, erreur, texte] of [
      [401, 'unauthorized', 'Pas enregistré : ta connexion a expiré. Reconnecte-toi dans Réglages, puis réessaie.'],
      [403, 'forbidden', 'Pas enregistré : seul le chef du clan peut changer ça.'],
      [422, 'Nom déjà pris', 'Pas enregistré : Nom déjà pris'],
      [null, 'network', 'Pas enregistré. Réessaie.'],
    ]) {
      nouveauDepart({ serveur: { 'POST clan-rename': { $refus: { erreur, statut, raison: null } } } });
      Object.assign(page, { club: { id: 'clan-forge', nom: 'Forge' }, look: null });
      expect(await enregistrerLook({ name: 'Autre' }, toast)).toBe(false);
      expect(toasts.at(-1)).toBe(texte);
    }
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
    expect(m[0].phrase).toBe('en game · 45\u00a0min');
  });
  test('states, hidden hours, places and periods', () => {
    const m = membresDuTableau([
      { code: 'a', name: 'A', liveState: 'call', liveSince: maintenant / 1000 - 4000, periodRealSeconds: 100, seconds: 200 },
      { code: 'b', name: 'B', liveState: 'lost', liveSite: 'youtube.com', seconds: 50, hoursHidden: true },
      { code: 'c', name: 'C', liveState: 'working', currentApp: 'Code', liveWhere: 'Zoom', isMe: true },
      { code: 'd', name: 'D', liveState: 'sleeping' },
    ], [{ code: 'a', seconds: 9000 }], [], maintenant);
    expect(m.map((x) => x.etat)).toEqual(['meet', 'lost', 'live', 'off']);
    expect(m[0].phrase).toBe('en réunion · 1\u00a0h\u00a006');
    expect(m[0].jour.secondes).toBe(100);
    expect(m[0].semaine.secondes).toBe(9000);
    expect(m[1].jour.secondes).toBe(0);
    expect([m[1].lieu, m[1].lieuPerdu]).toEqual(['youtube.com', true]);
    expect([m[2].nom, m[2].lieu]).toEqual(['Toi', 'Zoom']);
    expect(m[3].phrase).toBe('pas en game');
    expect(appliquerMonEtat(m, { sessionEnCours: true, enPause: true })[2].etat).toBe('pause');
  });
  // The board's liveSince of the user's row lags behind (or is another PC's): the row follows
  // this PC's session and pause, and names a call without a duration.
  test.each([
    [{ sessionEnCours: true, secondesSession: 30 }, 'live', 'en game · 0\u00a0min'],
    [{ sessionEnCours: true, secondesSession: 754 }, 'live', 'en game · 12\u00a0min'],
    [{ sessionEnCours: true, enPause: true, pauseDepuis: 185 }, 'pause', 'en pause · 3\u00a0min'],
    [{ sessionEnCours: true, enAppel: true, secondesSession: 4000 }, 'meet', 'en réunion'],
    [{ sessionEnCours: false }, 'off', 'pas en game'],
  ])('the user\'s own row under %j', (statut, etat, phrase) => {
    const m = membresDuTableau([{ code: 'c', name: 'C', liveState: 'working', liveSince: maintenant / 1000 - 47 * 60, isMe: true }], [], [], maintenant);
    const [moi] = appliquerMonEtat(m, statut);
    expect([moi.etat, moi.phrase]).toEqual([etat, phrase]);
  });
  test('the same list while the user\'s minute has not changed, a new one at the next', () => {
    const m = appliquerMonEtat(membresDuTableau([{ code: 'c', name: 'C', isMe: true }, { code: 'd', name: 'D' }], [], [], maintenant),
      { sessionEnCours: true, secondesSession: 720 });
    expect(appliquerMonEtat(m, { sessionEnCours: true, secondesSession: 779 })).toBe(m);
    const suivante = appliquerMonEtat(m, { sessionEnCours: true, secondesSession: 780 });
    expect([suivante === m, suivante[0].minutes, suivante[1]]).toEqual([false, 13, m[1]]);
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
  test('this week so far, its sums, a weekday\'s value and the account\'s figures', () => {
    const semaine = { $semaine: [1, 2, 3, 4, 5, 6, 7], aujourdhui: 50 };
    const jours = { $semaine: [{ n: 1 }, { n: 2 }, { n: 3 }, { n: 4 }, { n: 5 }, { n: 6 }, { n: 7 }], aujourdhui: { n: 50 } };
    const compte = { a: { jours: [10, 20, 30, 40, 50, 60, 70], b: '$compte.a.jours.1' } };
    for (const [quand, liste, datees] of [
      [new Date(2026, 2, 2, 0, 30), [50], [{ n: 50, date: '2026-03-02' }]],
      [new Date(2026, 2, 4, 15, 0), [1, 2, 50], [{ n: 1, date: '2026-03-02' }, { n: 2, date: '2026-03-03' }, { n: 50, date: '2026-03-04' }]],
      [new Date(2026, 2, 8, 23, 58), [1, 2, 3, 4, 5, 6, 50], null],
    ]) {
      const t = quand.getTime();
      expect(resoudre(semaine, t)).toEqual(liste);
      expect(resoudre({ $total: semaine }, t)).toBe(liste.reduce((a, b) => a + b, 0));
      if (datees) expect(resoudre(jours, t)).toEqual(datees);
      expect(resoudre({ $semaine: [1, 2, 3, 4, 5, 6, 7], aujourdhui: 9, cle: 'r' }, t).at(-1)).toEqual({ r: 9, date: resoudre('$jour', t) });
    }
    const mercredi = new Date(2026, 2, 4, 15, 0).getTime();
    expect(resoudre({ $total: [{ s: 2, won: true }, { s: 3 }, { s: 4, won: true }], de: 'won' }, mercredi)).toBe(2);
    expect(resoudre({ $part: 7, sur: 2 }, mercredi)).toBe(4);
    expect(resoudre({ $selon: 1, v: { '$selon-jour': '$lundi-1', valeurs: [1, 2, 3, 4, 5, 6, 7] } }, mercredi).v).toBe(7);
    expect(resoudre({ x: '$compte.a.b', y: { $total: '$compte.a.jours' } }, mercredi, compte)).toEqual({ x: 20, y: 280 });
    expect(() => resoudre('$compte.a.nulle', mercredi, compte)).toThrow('no $compte.a.nulle');
  });
  test('days read at a page\'s own wall clock, times at the moment itself', () => {
    // 21 h on Sunday here is already Monday 14 h for a page far to the east.
    const ici = new Date(2026, 2, 8, 21, 0).getTime();
    const laBas = new Date(2026, 2, 9, 14, 0).getTime();
    const table = { jour: '$jour', lundi: '$lundi', t: '$t', semaine: { $semaine: [1, 2, 3, 4, 5, 6, 7], aujourdhui: 9, cle: 'r' } };
    expect(resoudre(table, ici, undefined, laBas)).toEqual({
      jour: '2026-03-09', lundi: '2026-03-09', t: Math.floor(ici / 1000), semaine: [{ r: 9, date: '2026-03-09' }],
    });
    expect(resoudre(table, ici).semaine).toHaveLength(7);
  });

  test('the end-to-end fake server reads every fixture as the pages do', () => {
    const instants = [new Date(2026, 2, 2, 0, 30), new Date(2026, 2, 4, 15, 0), new Date(2026, 2, 8, 23, 58)].map((d) => d.getTime());
    const table = { ...Object.fromEntries(Object.entries(SERVEUR).map(([k, v]) => [`serveur ${k}`, v])),
      ...Object.fromEntries(Object.entries(COMMANDES).map(([k, v]) => [`commande ${k}`, v])) };
    const script = `import json, sys
sys.path.insert(0, ${JSON.stringify(resolve(import.meta.dirname, '../../../../tests/e2e'))})
from serveur_factice import resoudre
entree = json.load(sys.stdin)
print(json.dumps([{k: resoudre(v, t / 1000) for k, v in entree["table"].items()} for t in entree["instants"]]))`;
    const sortie = execFileSync('python3', ['-c', script], { input: JSON.stringify({ table, instants }), encoding: 'utf8', maxBuffer: 64 << 20 });
    const python = JSON.parse(sortie);
    instants.forEach((t, i) => {
      for (const [cle, v] of Object.entries(table)) expect([cle, python[i][cle]]).toEqual([cle, resoudre(v, t)]);
    });
  }, 60000);

  test('one account: what two replies show agrees, on every day of the week at any hour', () => {
    const lire = (chemin, requete = {}, t) => reponseDeFixture(SERVEUR[`GET ${chemin}`], requete, t);
    const somme = (l, f) => l.reduce((a, x) => a + (f ? x[f] : x), 0);
    for (let j = 0; j < 7; j++) {
      for (const heure of [0, 14, 23]) {
        const t = new Date(2026, 2, 2 + j, heure, 58).getTime();
        const aujourdhui = resoudre('$jour', t);
        const lundi = resoudre('$lundi', t);
        const jourDuTableau = lire('clan-board', { from: aujourdhui }, t);
        const semaineDuTableau = lire('clan-board', { from: lundi }, t);
        const saisonDuTableau = lire('clan-board', { period: 'season' }, t);
        const membre = (l, code) => l.find((m) => m.code === code).seconds;
        const semaine = lire('api/week', { offset: 0 }, t);
        // The week screen and the board: my week so far, its days up to today, none to come.
        expect(semaine.seconds).toBe(membre(semaineDuTableau, 'MOI00001'));
        expect(somme(semaine.days, 'seconds')).toBe(semaine.seconds);
        expect(semaine.days.map((d) => d.date)).toEqual(Array.from({ length: j + 1 }, (_, i) => resoudre(`$lundi+${i}`, t)));
        expect(semaine.days.at(-1).seconds).toBe(membre(jourDuTableau, 'MOI00001'));
        expect(somme(semaine.apps, 'seconds')).toBe(semaine.seconds);
        // The day's board, the counter and the lobby's live ranking.
        expect(membre(jourDuTableau, 'MOI00001')).toBe(resoudre(COMMANDES.etat_compteur, t).secondesJour);
        const enDirect = lire('api/ranking/around', { live: '1' }, t).rows;
        for (const code of ['MOI00001', 'LEA00002']) expect(enDirect.find((r) => r.code === code).realSeconds).toBe(membre(jourDuTableau, code));
        // A player's week, the clans' ranking and the clan's goal.
        const lea = lire('api/player/LEA00002', {}, t);
        expect(somme(lea.days, 'realSeconds')).toBe(membre(semaineDuTableau, 'LEA00002'));
        expect(new Set(lea.days.map((d) => d.date)).size).toBe(lea.days.length);
        const forge = lire('api/ranking/clans', {}, t).find((c) => c.id === 'clan-forge');
        expect(forge.totalRealSeconds).toBe(somme(semaineDuTableau, 'seconds'));
        expect(forge.averageRealSeconds).toBe(Math.round(forge.totalRealSeconds / 5));
        expect(lire('api/ranking/clans/clan-loups', {}, t).myClanWeekSeconds).toBe(forge.totalRealSeconds);
        expect(lire('api/clan/goal', {}, t).seconds).toBe(forge.totalRealSeconds);
        // The season: the board, my season and its end.
        const saison = lire('api/season/me', {}, t);
        expect(saison.seconds).toBe(membre(saisonDuTableau, 'MOI00001'));
        expect(saison.clan.ahead.seconds).toBe(membre(saisonDuTableau, 'LEA00002'));
        expect(saison.end).toBe(resoudre(`$jour+${saison.daysLeft}`, t));
        expect(lire('api/game/season', {}, t).season.end).toBe(saison.end);
      }
    }
  });

  test('the canal answers server paths and commands, and refuses what it does not know', async () => {
    const c = canalEchantillons({ commandes: { etat_compte: { connecte: false } } });
    expect(await c.appeler('etat_compte')).toEqual({ connecte: false });
    expect((await c.appeler('api', { methode: 'GET', chemin: 'api/profile' })).exists).toBe(true);
    await expect(c.appeler('api', { methode: 'GET', chemin: 'api/nulle-part' })).rejects.toMatchObject({ statut: 404 });
    expect(c.chemins()).toEqual(['GET api/profile', 'GET api/nulle-part']);
  });
});
