// The today screen's rules, in a time zone east of UTC and one west of it.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import * as objectif from '../../../src/principale/ecrans/aujourdhui/objectif.js';
import * as etat from '../../../src/principale/logique/aujourdhui/etat.js';
import * as comparaison from '../../../src/principale/ecrans/aujourdhui/comparaison.js';
import * as course from '../../../src/principale/ecrans/aujourdhui/course.js';
import * as serie from '../../../src/principale/ecrans/aujourdhui/serie.js';
import * as argent from '../../../src/principale/ecrans/aujourdhui/argent.js';
import * as apps from '../../../src/principale/ecrans/aujourdhui/apps.js';
import * as niveau from '../../../src/principale/ecrans/aujourdhui/niveau.js';
import * as feuille from '../../../src/principale/ecrans/aujourdhui/feuille.js';
import * as bandeau from '../../../src/principale/ecrans/aujourdhui/banniere.js';
import { modeleDuJour } from '../../../src/principale/jour/modele.js';
import { cleDuJour } from '../../../src/shared/jours.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

// Texts use no-break spaces; the tables below write plain ones.
const sp = (x) => (typeof x === 'string' ? x.replace(/[\xa0\u202f]/g, ' ')
  : Array.isArray(x) ? x.map(sp) : x && typeof x === 'object' ? Object.fromEntries(Object.entries(x).map(([k, v]) => [k, sp(v)])) : x);
const texte = (module) => Object.fromEntries(Object.entries(module).map(([k, f]) => [k, typeof f === 'function' ? (...a) => sp(f(...a)) : f]));
const { estJourDeTravail, ligneObjectif, objectifHeures, traitsRemplis } = texte(objectif);
const { boutonPrincipal, etatDuStatut, estPremierJour, ligneEtat, marqueKD } = texte(etat);
const { carteComparaison, recordSeul } = comparaison;
const carteComparaisonT = (...a) => sp(carteComparaison(...a));
const { lignesDeCourse, ordreDeCourse } = course;
const { phraseDeCourse } = texte(course);
const { defiDeLaSemaine, phraseSerie, phraseSeuil } = texte(serie);
const { carteArgent, compteVentes, lireMontant, motDeVente, tauxHoraire } = texte(argent);
const { appDAppel, appsJour, CATALOGUE, chercherApps, placementPopover } = apps;
const { ligneNiveau, tropheesDuJour } = texte(niveau);
const { lignePerdue, rangJetons } = texte(feuille);
const { banniere, carteHorsLigne } = texte(bandeau);

const FUSEAUX = ['Pacific/Auckland', 'America/Los_Angeles'];
const t = (...a) => new Date(2025, ...a).getTime() / 1000;

describe.each(FUSEAUX)('today screen in %s', (fuseau) => {
  const avant = process.env.TZ;
  beforeAll(() => { process.env.TZ = fuseau; });
  afterAll(() => { process.env.TZ = avant; });

  describe('the dial and the goal line', () => {
    it.each([
      // minutes, goal, work day, state, clock, big text, line
      [460, 8, true, 'run', [5, 10, 22, 30], 'ENCORE 20 min', 'pour tes 8 h 00, vers 22 h 53 à ce rythme'],
      [460, 8, true, 'run', [5, 10, 22, 37], 'ENCORE 20 min', 'pour tes 8 h 00 aujourd\'hui'],
      [460, 8, true, 'pause', [5, 10, 15, 0], 'ENCORE 20 min', 'pour tes 8 h 00. En pause, rien ne compte.'],
      [9, 8, true, 'run', [5, 10, 9, 0], 'ENCORE 7 h 51', 'pour tes 8 h 00 aujourd\'hui'],
      [10, 8, true, 'run', [5, 10, 9, 0], 'ENCORE 7 h 50', 'pour tes 8 h 00, vers 18 h 00 à ce rythme'],
      [120, 8, true, 'off', [5, 10, 9, 0], 'ENCORE 6 h 00', 'pour tes 8 h 00 aujourd\'hui'],
      [60, 8, true, 'run', [5, 10, 18, 0], 'ENCORE 7 h 00', 'pour tes 8 h 00 aujourd\'hui'],
      [470, 8, true, 'run', [5, 10, 1, 0], 'ENCORE 10 min', 'pour tes 8 h 00 aujourd\'hui'],
      [60, 8, true, 'run', [5, 10, 2, 0], 'ENCORE 7 h 00', 'pour tes 8 h 00, vers 10 h 03 à ce rythme'],
      [480, 8, true, 'run', [5, 10, 18, 0], '8 h 00 FAITES', 'Journée gagnée. Chaque heure en plus compte dans ta semaine.'],
      [0, 8, false, 'off', [5, 15, 10, 0], 'JOUR OFF', 'Pas d\'objectif aujourd\'hui. Si tu bosses, tes heures comptent quand même.'],
      [95, 8, false, 'run', [5, 15, 10, 0], 'JOUR OFF', '1 h 35 faites en plus, elles comptent dans ta semaine.'],
      [30, 0.5, true, 'run', [5, 10, 10, 0], '30 min FAITES', 'Journée gagnée. Chaque heure en plus compte dans ta semaine.'],
    ])('%i min of %s h (work day %s, %s) at %j', (minutes, objectifH, jourDeTravail, etat, heure, grand, ligne) => {
      expect(ligneObjectif({ minutes, objectifH, jourDeTravail, etat, maintenant: new Date(2025, ...heure) })).toEqual({ grand, ligne });
    });

    it('speaks of the clan when there is one', () => {
      expect(ligneObjectif({ minutes: 500, objectifH: 8, aUnClan: true }).ligne).toBe('Journée gagnée. Chaque heure en plus compte pour ton clan.');
    });

    it.each([[0, 8], [-3, 8], ['abc', 8], [null, 8], [Number.NaN, 8], ['6', 6], [7.5, 7.5]])('goal preference %j counts as %s h', (v, h) => {
      expect(objectifHeures(v)).toBe(h);
    });

    it.each([
      [240, 8, true, 30], [480, 8, true, 60], [900, 8, true, 60], [7, 8, true, 1], [240, 0, true, 30], [240, 8, false, 0],
    ])('%i min of %s h (work day %s) fill %i ticks', (minutes, h, travail, n) => {
      expect(traitsRemplis(minutes, h, travail)).toBe(n);
    });

    it('a Sunday outside the work days is no work day; an empty list means every day', () => {
      const dimanche = new Date(2025, 5, 15, 12);
      expect(estJourDeTravail([1, 2, 3, 4, 5], dimanche)).toBe(false);
      expect(estJourDeTravail([1, 2, 3, 4, 5, 7], dimanche)).toBe(true);
      expect(estJourDeTravail([], dimanche)).toBe(true);
    });
  });

  describe('the counter state', () => {
    it.each([
      [{ etat: 'off', sessionEnCours: true }, 'off'],
      [{ sessionEnCours: false, enPause: false }, 'off'],
      [{ sessionEnCours: false, enPause: true, etat: 'pause' }, 'pause'],
      [{ sessionEnCours: true, enPause: true }, 'pause'],
      [{ sessionEnCours: true, enAppel: true }, 'meet'],
      [{ sessionEnCours: true, enReunion: true }, 'meet'],
      [{ sessionEnCours: true }, 'run'],
      [null, 'off'],
    ])('%j is %s', (s, e) => expect(etatDuStatut(s)).toBe(e));

    it('buttons and state lines follow the state', () => {
      expect(['off', 'pause', 'run', 'meet'].map((e) => boutonPrincipal(e).genre)).toEqual(['start', 'resume', 'pause', 'pause']);
      expect(ligneEtat({ etat: 'run', depuisSecondes: 754, app: 'github.com' }).texte).toBe('EN GAME · 12 MIN sur github.com');
      expect(ligneEtat({ etat: 'run', appsDuJob: ['Figma'] }).texte).toBe('EN GAME sur Figma');
      expect(ligneEtat({ etat: 'run' }).texte).toBe('EN GAME sur ton app');
      expect([{ app: 'Kavro', site: null }, { app: 'Code', site: 'github.com' }, { app: 'Code' }].map(etat.appEnDirect)).toEqual(['', 'github.com', 'Code']);
      expect(ligneEtat({ etat: 'off', premierJour: true }).texte).toBe('Pas encore lancé');
      expect(ligneEtat({ etat: 'meet' })).toEqual({ texte: 'EN APPEL', ton: 'meet' });
    });

    // Half a second after "Lancer une session" the line reads this PC's session, not the clan
    // board's liveSince of 47 min ago.
    it.each([
      ['run', { sessionEnCours: true, secondesSession: 0 }, 'EN GAME · 0 MIN sur Code'],
      ['run', { sessionEnCours: true, secondesSession: 3725 }, 'EN GAME · 1 H 02 sur Code'],
      ['pause', { sessionEnCours: true, enPause: true, pauseDepuis: 2820 }, 'EN PAUSE'],
      ['meet', { sessionEnCours: true, enAppel: true, secondesSession: 2820 }, 'EN APPEL'],
    ])('the %s line under %j', (e, statut, attendu) => {
      expect(etatDuStatut(statut)).toBe(e);
      expect(ligneEtat({ etat: e, depuisSecondes: etat.secondesDeLEtat(e, statut), app: 'Code' }).texte).toBe(attendu);
    });

    it('the K/D mark starts at 3600 worked seconds', () => {
      expect(marqueKD(3599, 0)).toBeNull();
      expect(marqueKD(3600, 0)).toMatchObject({ texte: 'FLAWLESS', or: true });
      expect(marqueKD(7200, 2000).texte).toBe('3,6');
    });

    it('the first day: nothing done, off, level 1 at most, no earlier day with time', () => {
      expect(estPremierJour({ minutes: 0, etat: 'off', niveau: 1, joursPasses: [0, 0] })).toBe(true);
      expect(estPremierJour({ minutes: 0, etat: 'off', niveau: 1, joursPasses: [0, 60] })).toBe(false);
      expect(estPremierJour({ minutes: 0, etat: 'off', niveau: 2, joursPasses: [] })).toBe(false);
      expect(estPremierJour({ minutes: 1, etat: 'off', niveau: 0, joursPasses: [] })).toBe(false);
      // Offline before any read: no level and no figures tell a first day from any other.
      expect(estPremierJour({ minutes: 0, etat: 'off', niveau: undefined, joursPasses: [], chiffresLus: false })).toBe(false);
      expect(estPremierJour({ minutes: 0, etat: 'off', niveau: undefined, joursPasses: [], chiffresLus: true })).toBe(true);
      expect(estPremierJour({ minutes: 0, etat: 'off', niveau: 1, joursPasses: [], chiffresLus: false })).toBe(true);
    });
  });

  describe('the solo comparison', () => {
    const seul = (days, derniere, bestDay) => recordSeul({ days, records: bestDay ? { bestDay } : undefined, week: { lastWeekSameTimeSeconds: derniere } });
    const jour = { aujourdhui: '2025-06-11', lundi: '2025-06-09' };
    it.each([
      [[{ date: '2025-06-09', seconds: 3600 }, { date: '2025-06-08', seconds: 99999 }], undefined, 1800, '1 h 30', 'cette semaine. C\'est ta première semaine sur Kavro : dès lundi, elle devient celle à battre.'],
      [[{ date: '2025-06-09', seconds: 3600 }], 5370, 1800, 'À ÉGALITÉ', 'avec la semaine dernière au même moment.'],
      [[{ date: '2025-06-10', seconds: 7200 }], 3600, 1800, '+1 h 30', 'd\'avance sur la semaine dernière au même moment.'],
      [[], 7200, 1800, '−1 h 30', 'de retard sur la semaine dernière au même moment.'],
    ])('%j against %s', (days, derniere, aujourdhuiSec, grand, ligne) => {
      expect(carteComparaisonT(seul(days, derniere), { ...jour, aujourdhuiSec })).toMatchObject({ grand, ligne });
    });

    it('the best day: the earlier date on a tie, today when larger, "À VENIR" while nothing', () => {
      const s = seul([{ date: '2025-06-05', seconds: 7200 }, { date: '2025-06-03', seconds: 7200 }], 0);
      expect(carteComparaisonT(s, { ...jour, aujourdhuiSec: 60 })).toMatchObject({ meilleure: '2 h 00', meilleureDate: '2025-06-03' });
      expect(carteComparaisonT(s, { ...jour, aujourdhuiSec: 9000 })).toMatchObject({ meilleure: '2 h 30', meilleureDate: '2025-06-11' });
      expect(carteComparaisonT(seul([], null), { ...jour, aujourdhuiSec: 0 }).meilleure).toBe('À VENIR');
    });
  });

  describe('the race of the day', () => {
    const dix = Array.from({ length: 10 }, (_, i) => ({ code: `m${i}`, nom: `M${i}`, moi: i === 8, minutes: 300 - i * 20, tokens: i === 8 ? 1500 : (10 - i) * 1000 }));
    it('the user 9th of 10: the first six, the 8th just ahead, then the user', () => {
      const o = ordreDeCourse(dix);
      expect(lignesDeCourse(o).map((m) => m.rang)).toEqual([1, 2, 3, 4, 5, 6, 8, 9]);
      expect(phraseDeCourse(o).texte).toBe('Encore 21 min pour passer M7');
    });
    it('the 7th shows without a repeat of the one ahead', () => {
      const o = ordreDeCourse(dix.map((m, i) => ({ ...m, moi: i === 6 })));
      expect(lignesDeCourse(o).map((m) => m.rang)).toEqual([1, 2, 3, 4, 5, 6, 7]);
    });
    it('ties, the lead and the tokens race', () => {
      const deux = [{ nom: 'Léa', minutes: 100 }, { nom: 'Toi', moi: true, minutes: 100 }];
      expect(phraseDeCourse(ordreDeCourse(deux)).texte).toBe('À égalité avec Léa');
      expect(phraseDeCourse(ordreDeCourse([{ nom: 'Toi', moi: true, minutes: 130 }, { nom: 'Léa', minutes: 100 }])).texte).toBe('Tu es 1er, 30 min d\'avance sur Léa');
      expect(phraseDeCourse(ordreDeCourse([{ nom: 'Toi', moi: true, minutes: 0 }, { nom: 'Léa', minutes: 0 }]))).toBeNull();
      const o = ordreDeCourse(dix, true);
      expect(o[o.length - 1].moi).toBe(false);
      expect(o.findIndex((m) => m.moi)).toBe(9 - 1);
      expect(phraseDeCourse(o, true)).toEqual({ texte: 'Encore 1 501 tokens pour passer M7', tete: 'ENCORE 1 501 TOKENS POUR PASSER M7', part: 0.5 });
      const sansJetons = ordreDeCourse([{ nom: 'Toi', moi: true, minutes: 5, tokens: 0 }, { nom: 'Léa', minutes: 1, tokens: 10 }], true);
      expect(sansJetons.map((m) => m.nom)).toEqual(['Léa', 'Toi']);
      expect(phraseDeCourse(ordreDeCourse([{ nom: 'Toi', moi: true, tokens: 50 }, { nom: 'Léa', tokens: 10 }], true), true).texte).toBe('Tu es 1er du clan');
    });
  });

  describe('the streak and the weekly challenge', () => {
    it('the threshold is 90 % of the goal, rounded up to the minute', () => {
      expect(phraseSeuil(8)).toBe('Elle tient si tu fais au moins 7 h 12 par jour de travail.');
      expect(phraseSeuil(7.3)).toBe('Elle tient si tu fais au moins 6 h 35 par jour de travail.');
    });

    const travail = [true, true, true, true, true, false, false];
    it.each([
      [['', '', '', '', '', '', ''], 0, 2, 'Ta semaine compte dès ta première journée de travail.'],
      [['w', 'w', 'q', 'w', 'w', '', ''], 3, 4, 'Semaine gagnée : 3e d\'affilée.'],
      [['', '', 'w', '', '', '', ''], 2, 3, 'La série repart la semaine prochaine.'],
      [['w', 'q', 'w', '', '', '', ''], 2, 3, 'Encore 2 journées gagnées d\'ici dimanche pour la 3e.'],
      [['w', 'w', 'w', 'w', '', '', ''], 0, 4, 'Encore 1 journée gagnée d\'ici dimanche pour la 1re.'],
    ])('series %j, streak %i, today %i', (marques, serie, aujourdhuiIndex, phrase) => {
      expect(phraseSerie({ marques, serie, aujourdhuiIndex, travail })).toBe(phrase);
    });

    // Day records of the week of Monday 9 June 2025: falls and red screens at chosen hours.
    const jour = (d, { perdu = [], rouges = [] } = {}) => modeleDuJour({
      date: cleDuJour(new Date(2025, 5, d, 12)),
      sessions: [{ start: t(5, d, 9), end: t(5, d, 18), seconds: 30000, intervals: [{ start: t(5, d, 9), end: t(5, d, 18) }] }],
      lostSpans: perdu.map(([h, m, min]) => ({ start: t(5, d, h, m), end: t(5, d, h, m) + min * 60, place: 'youtube.com' })),
      redScreens: rouges.map(([h, m]) => ({ start: t(5, d, h, m), end: t(5, d, h, m) + 60, removed: 60 })),
    }, { maintenant: t(5, 12, 15, 30) });

    it('no fall: the challenge waits for the first one', () => {
      expect(defiDeLaSemaine([jour(9), jour(10)], { aujourdhui: '2025-06-10', maintenant: t(5, 10, 12) })).toMatchObject({ titre: 'Aucune chute cette semaine', progres: null });
    });

    it('the hour of the first day\'s longest fall; later days won, failed or open', () => {
      const semaine = [
        jour(9), jour(10, { perdu: [[11, 0, 5], [14, 10, 20]] }), jour(11, { rouges: [[14, 42]] }), jour(12, { rouges: [[15, 5]] }),
      ];
      expect(defiDeLaSemaine(semaine, { aujourdhui: '2025-06-12', maintenant: t(5, 12, 14, 30) })).toEqual({
        titre: '2 jours sans écran rouge entre 14 h et 15 h',
        texte: 'Mercredi raté à 14 h 42, aujourd\'hui en cours. Reste vendredi à dimanche.',
        progres: '0 sur 2',
      });
      expect(defiDeLaSemaine(semaine, { aujourdhui: '2025-06-12', maintenant: t(5, 12, 15, 30) }).texte)
        .toBe('Mercredi raté à 14 h 42, aujourd\'hui réussi. Reste vendredi à dimanche.');
      const gagne = [jour(9, { perdu: [[14, 10, 20]] }), jour(10), jour(11), jour(12)];
      expect(defiDeLaSemaine(gagne, { aujourdhui: '2025-06-12', maintenant: t(5, 12, 16) })).toMatchObject({
        texte: 'Mardi réussi, mercredi réussi, aujourd\'hui réussi. Défi réussi.', progres: '2 sur 2',
      });
    });
  });

  describe('cash', () => {
    it.each([
      ['1 250 €', 1250], ['1\u202f250', 1250], ['99,6', 100], ['  42 ', 42], ['-5', null], ['0', null], ['abc', null], ['', null], ['12abc', null], ['0,4', null],
    ])('typed amount %j reads %j', (texte, montant) => expect(lireMontant(texte)).toBe(montant));

    it.each([
      [3, { metier: 'coach' }, '3 clients signés'],
      [2, { metier: 'setter' }, '2 rendez-vous posés'],
      [1, { job: 1 }, '1 client signé'],
      [4, { job: 'ecom' }, '4 commandes'],
      [2, { job: 'monteur' }, '2 vidéos payées'],
      [2, { motArgent: 'une box vendue' }, '2 box vendues'],
      [2, {}, '2 ventes'],
    ])('%i sales for %j', (n, profil, texte) => expect(compteVentes(n, motDeVente(profil))).toBe(texte));

    it('the card lines and the hourly rate', () => {
      expect(carteArgent({ eur: 1250, unites: 3 }, { metier: 'coach' })).toEqual({ titre: '1 250 € encaissés aujourd\'hui', detail: '3 clients signés, 1 250 €' });
      expect(carteArgent({ eur: 0, unites: 0 }, {}).titre).toBe('0 € encaissés aujourd\'hui, si tu notes une vente');
      expect(tauxHoraire(500, 1799)).toBeNull();
      expect(tauxHoraire(500, 3600)).toBe(500);
    });
  });

  describe('apps and sites of the day', () => {
    const apps = (navigateur) => [{ nom: 'Code', secondes: 5000 }, { nom: 'Firefox', secondes: navigateur }, { nom: 'chromium', secondes: 100 }];
    const sites = [{ nom: 'www.GitHub.com', secondes: 1000 }, { nom: 'youtube.com · Firefox', secondes: 500 }, { nom: 'Nouvel onglet', secondes: 50 }];
    it('browsers give way to their sites; 300 s or more beyond them is "autres sites"', () => {
      expect(appsJour(apps(1699), sites)).toEqual([
        { nom: 'Code', secondes: 5000 }, { nom: 'github.com', secondes: 1000, site: true }, { nom: 'youtube.com', secondes: 500, site: true },
      ]);
      expect(appsJour(apps(1700), sites)).toContainEqual({ nom: 'Firefox · autres sites', secondes: 300 });
    });

    it('call apps by name or host; the catalogue has 35 apps and leaves out those counted', () => {
      expect(['zoom.us', 'Microsoft Teams', 'meet.google.com', 'app.aircall.io', 'Slack'].map(appDAppel)).toEqual(['Zoom', 'Microsoft Teams', 'Google Meet', 'Aircall', null]);
      expect(CATALOGUE).toHaveLength(35);
      expect(new Set(CATALOGUE.map((a) => a.nom)).size).toBe(35);
      expect(chercherApps('goo', ['Google Docs']).map((a) => a.nom)).toEqual(['Google Sheets', 'Google Slides', 'Google Meet']);
      expect(chercherApps('zzz')).toEqual([]);
    });

    it('the popover sits under the element, inside the 1200-wide window', () => {
      expect(placementPopover({ bottom: 100, right: 600 }, 760)).toEqual({ top: 108, left: 220 });
      expect(placementPopover({ bottom: 700, right: 1190 }, 760)).toEqual({ top: 290, left: 804 });
      expect(placementPopover({ bottom: 10, right: 100 }, 760)).toEqual({ top: 18, left: 16 });
    });
  });

  describe('level, trophies, the day sheet and the banner', () => {
    it('level lines', () => {
      expect(ligneNiveau(7, 3000)).toBe('Niveau 8 dans 50 min');
      expect(ligneNiveau(19, 7200)).toBe('Niveau 20 dans 2 h 00 : cadre Améthyste');
      expect(ligneNiveau(9, 100, { escouades: true })).toBe('Au niveau 10, tu lances ton escouade dans le lobby');
      expect(ligneNiveau(9, 100)).toBe('Niveau 10 dans 1 min : cadre Cobalt');
    });

    it('trophies: earned count, default total, nearest below 100 %', () => {
      const liste = [{ id: 'a', earned: true }, { id: 'b', progress: { value: 640, target: 1000 } }, { id: 'c', fr: 'Machine', progress: { value: 9, target: 10 } },
        { id: 'd', secret: true, progress: { value: 99, target: 100 } }, { id: 'e', progress: { value: 10, target: 10, fr: '10 sur 10' } }];
      expect(tropheesDuJour({ trophies: liste })).toEqual({ gagnes: 1, total: 76, proche: { nom: 'e', texte: '10 sur 10' } });
      expect(tropheesDuJour({ trophies: liste.slice(0, 3), total: 69 })).toEqual({ gagnes: 1, total: 69, proche: { nom: 'Machine', texte: '90 %' } });
    });

    it('the lost line and the tokens rank', () => {
      const sites = [{ nom: 'www.youtube.com', secondes: 900 }, { nom: 'github.com', secondes: 3000 }, { nom: 'x.com', secondes: 1200 }, { nom: 'twitch.tv', secondes: 100 }];
      expect(lignePerdue(37, sites, ['x.com', 'youtube.com', 'twitch.tv'], 52.3)).toEqual({ texte: 'Temps perdu : 37 min sur X et YouTube, à 52 € de l\'heure', montant: '−32 €', rouge: true });
      expect(lignePerdue(0, sites, [], 50).montant).toBe('0 min');
      expect(rangJetons(500, [{ moi: true, tokens: 500 }, { tokens: 900 }, { tokens: 100 }])).toBe(', 2e du clan');
      expect(rangJetons(500, [{ moi: true, tokens: 500 }, { tokens: 0 }])).toBe('');
    });

    it('one banner at most, in order; the offline card', () => {
      expect(banniere({ maj: { installe: '1.24', arrivee: {} }, horsLigne: true })).toBe('installe');
      expect(banniere({ maj: { prete: '1.24', plusTard: true }, horsLigne: false })).toBeNull();
      expect(banniere({ maj: { prete: '1.24' }, horsLigne: true })).toBe('hors');
      expect(banniere({ maj: { retour: '1.24.0', arrivee: {} }, horsLigne: true })).toBe('retour');
      expect(banniere({ maj: { retour: '1.24.0', retourVu: true, arrivee: {} } })).toBe('arrivee');
      const maintenant = new Date(2025, 5, 11, 15, 0);
      const c = carteHorsLigne({ horsRaison: 'noNetwork', horsDepuisMs: new Date(2025, 5, 10, 9, 5).getTime(), horsAttente: 3, horsEssai: t(5, 11, 14, 58) }, maintenant);
      expect(c).toEqual({ titre: 'Hors ligne depuis hier à 9 h 05', ligne: 'Ce PC n\'a pas de réseau. Les heures de 3 jours attendent sur ce PC, elles partiront seules à son retour.', essai: 'Essayé à 14 h 58', bouton: 'Réessayer' });
      expect(carteHorsLigne({ horsRaison: 'unreachable', horsLong: true, horsDepuisMs: new Date(2025, 5, 2).getTime(), horsAttente: 1 }, maintenant))
        .toMatchObject({ titre: 'Hors ligne depuis le 2 juin', bouton: 'Se reconnecter', ligne: 'Le serveur ne répond pas à ce PC depuis plus d\'un jour. Un VPN ou un pare-feu peut le bloquer. Tes heures attendent sur ce PC, rien n\'est perdu.' });
      expect(carteHorsLigne({ horsRaison: 'account', horsEnvoi: true, horsEssai: 1 }).essai).toBeNull();
    });
  });
});
