import { describe, expect, test, vi } from 'vitest';
import { ligneArgentDuVerdict, modeleVerdict, ligneEcart, phraseSerie, lignePerdu, recordsDuJour, carteTrophee, phrasePossede, bandeSemaine, ligneSemaineGagnees, ligneCompte, carteNiveau } from '../../../src/principale/verdicts/verdict-jour.js';
import { chutesDuJour, chuteDuJour, ligneChute, ligneMotif } from '../../../src/principale/verdicts/chutes.js';
import { toiContreToi, moyenne28 } from '../../../src/principale/verdicts/toi-contre-toi.js';
import { partsDuJour, additionner, plusGrandsRestes, resumeBureau, causePrincipale } from '../../../src/principale/verdicts/bureau.js';
import {
  modeleVerdictSemaine, choisirVerdictSemaine, ajouterVu, lireVus, heuresDeLaBande, ligneSerie, ligneNiveau, outilDeLaSemaine, regleSemaine, CLE_VUS,
} from '../../../src/principale/verdicts/verdict-semaine.js';
import { momentSaison, saisonPrecedente, veriteDue, videoPossible, choisirMoment, marqueDeFermeture, textesVerite } from '../../../src/principale/verdicts/moments.js';
import { verdictDuJourDu, niveau10, dernierSoirDu } from '../../../src/principale/verdicts/declencheurs.js';
import { texteDesSegments } from '../../../src/principale/logique/toasts.js';
import { minuitDe } from '../../../src/principale/jour/modele.js';
import { stockageMemoire } from './aide.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const sansNb = (t) => String(t).replaceAll('\u00a0', ' ').replaceAll('\u202f', ' ');
const le = (a, m, j, h = 12, mi = 0) => new Date(a, m - 1, j, h, mi, 0);
const t = (cle, h, m = 0) => minuitDe(cle) + h * 3600 + m * 60;

describe('day verdict model and lines', () => {
  test('not won at 0.9 × goal without "nearly" is nearly, and the series holds', () => {
    const m = modeleVerdict({ won: false, seconds: 25920, goalSeconds: 28800, date: '2026-03-04' });
    expect(m.presque).toBe(true);
    expect(m.ecart).toBe('Il te manquait 48\u00a0min. Ta série tient.');
    expect(modeleVerdict({ won: false, seconds: 25919, goalSeconds: 28800, date: '2026-03-04' }).presque).toBe(false);
    expect(modeleVerdict({ won: false, seconds: 28000, workDay: false, date: '2026-03-04' }).presque).toBe(false);
    expect(modeleVerdict({ won: false, seconds: 100, nearly: true, date: '2026-03-04' }).presque).toBe(true);
    expect(modeleVerdict({ won: 'yes' })).toBeNull();
  });
  test.each([
    [28800, 28800, false, 'Pile ton objectif.'],
    [28829, 28800, false, 'Pile ton objectif.'],
    [28860, 28800, false, '1 min de plus que ton objectif.'],
    [28800 + 3600 + 300, 28800, false, '1 h 05 de plus que ton objectif.'],
    [28800 - 60, 28800, true, 'Il te manquait 1 min. Ta série tient.'],
    [10000, 28800, false, 'Il te manquait 5 h 13.'],
  ])('gap line for %i of %i', (sec, obj, presque, texte) => expect(sansNb(ligneEcart(sec, obj, presque))).toBe(texte));

  const semaine = (etats, travail = [true, true, true, true, true, false, false]) =>
    etats.map((etat, i) => ({ date: `2026-03-0${i + 2}`, etat, travail: travail[i] }));
  test.each([
    [['w', 'q', 'w', 'w', 'w', '', ''], 0, '2026-03-06', '**Semaine de série tenue.**'],
    [['w', '', '', '', '', '', ''], 2, '2026-03-04', 'Un jour raté cette semaine : **la série repart lundi.**'],
    [['w', 'w', '', '', '', '', ''], 0, '2026-03-04', '**Encore 3 jours** pour une 1re semaine de série.'],
    [['w', 'w', 'w', 'w', '', '', ''], 4, '2026-03-06', '**Encore 1 jour** pour une 5e semaine de série.'],
  ])('series sentence %#', (etats, serie, aujourdhui, texte) => expect(phraseSerie(semaine(etats), serie, aujourdhui)).toBe(texte));

  test.each([
    [{ secondes: 0 }, "Rien de perdu aujourd'hui."],
    [{ secondes: 1800, eur: 1234 }, "30 min perdues aujourd'hui, soit 1 234 € à ton taux."],
    [{ secondes: 59, eur: 40, hier: 0, hierTravail: 3600 }, "Rien de perdu, ni aujourd'hui ni hier."],
    [{ secondes: 1800, eur: 30, hier: 600, hierEur: 50, hierTravail: 3600 }, "30 min perdues aujourd'hui, soit 30 € à ton taux. Hier : 10 min, soit 50 €. Tu as jeté 20 € de moins qu'hier."],
    [{ secondes: 1800, eur: 50, hier: 600, hierEur: 50 }, "30 min perdues aujourd'hui, soit 50 € à ton taux. Hier : 10 min, soit 50 €. Autant qu'hier."],
    [{ secondes: 1800, eur: 1300, hier: 600, hierEur: 50 }, "30 min perdues aujourd'hui, soit 1 300 € à ton taux. Hier : 10 min, soit 50 €. Tu as jeté 1 250 € de plus qu'hier."],
    [{ secondes: 1800, eur: 30, hier: 0, hierTravail: 30 }, "30 min perdues aujourd'hui, soit 30 € à ton taux."],
  ])('lost line %#', (e, texte) => expect(sansNb(lignePerdu(e))).toBe(texte));

  test('records and their badge', () => {
    const r = recordsDuJour({ record: { day: { seconds: 36000, previous: 32400 }, week: { seconds: 150000 } }, aboveAverage: { averageSeconds: 25200, points: 12 } }, 36000);
    expect(r.liste.map((x) => sansNb(x.texte))).toEqual([
      "Nouveau record : 10 h 00 · l'ancien était 9 h 00", 'Record de semaine : 41 h 40', 'Mieux que ta moyenne : +3 h 00 au-dessus de tes 4 dernières semaines (7 h 00), +12 points',
    ]);
    expect(r.badge).toBe('★ Nouveau record +2');
    expect(recordsDuJour({ record: { week: { seconds: 150000 } } }, 100).badge).toBe('↗ Record de semaine');
    expect(recordsDuJour({ record: { day: { seconds: 36000, previous: 36000 } } }, 36000).liste).toEqual([]);
  });

  test('trophy card: the rarest earned that day, else the nearest in progress', () => {
    const trophees = [
      { id: 'a', rarity: 'rare', earned: true, earnedAt: '2026-03-04T18:00:00Z', ownedPercent: 12.4, fr: 'Alpha' },
      { id: 'b', rarity: 'epic', earned: true, earnedAt: '2026-03-04', ownedPercent: 0.44 },
      { id: 'c', rarity: 'common', progress: { value: 8, target: 10, fr: '8 H sur 10 H' } },
      { id: 'd', rarity: 'common', secret: true, progress: { value: 9, target: 10 } },
    ];
    expect(sansNb(carteTrophee(trophees, '2026-03-04', { total: 80 }).texte)).toBe("0,4 % des joueurs l'ont. Ton 2e sur 80.");
    expect(carteTrophee(trophees, '2026-03-04').titre).toBe('Trophée gagné · épique');
    const proche = carteTrophee(trophees, '2026-03-05');
    expect([proche.titre, proche.progres, proche.texte]).toEqual(['Trophée le plus proche · commun', '8 h sur 10 h', "Personne ne l'a encore."]);
    expect(sansNb(phrasePossede(12.4))).toBe("12 % des joueurs l'ont.");
  });

  test("tomorrow's cash line counts sales with the user's sale word, as the QG does", () => {
    expect(sansNb(ligneArgentDuVerdict({ eur: 1250, unites: 3, mot: 'clients signés' }, { metier: 'coach' }))).toBe('3 clients signés, 1 250 € encaissés');
    expect(sansNb(ligneArgentDuVerdict({ eur: 1250, unites: 2, mot: 'clients signés' }, { motArgent: 'un devis signé' }))).toBe('2 devis signés, 1 250 € encaissés');
  });

  test('won cards: week strip, won days line, counted line', () => {
    const m = modeleVerdict({ won: true, seconds: 30000, date: '2026-03-04', week: { days: ['w', 'q', '', '', '', '', ''], targetDays: 5, streakWeeks: 2 } });
    expect(bandeSemaine(m, '2026-03-04').map((j) => j.etat)).toEqual(['w', 'q', 'w-t', '', '', '', '']);
    expect(ligneSemaineGagnees(m, '2026-03-04')).toBe("2 journées gagnées et 1 presque, encore 2 d'ici dimanche pour gagner la semaine, ta 3e d'affilée");
    const fin = modeleVerdict({ won: true, seconds: 30000, date: '2026-03-06', week: { wonDays: 5, streakWeeks: 0 } });
    expect(ligneSemaineGagnees(fin, '2026-03-06')).toBe("5 journées gagnées, semaine gagnée : la 1e d'affilée");
    expect(sansNb(ligneCompte(7200, true))).toBe('comptées par Kavro, dont 2 h 00 notées à la main');
    expect(sansNb(ligneCompte(600, true))).toBe('comptées par Kavro, dont 10 min notée à la main');
    expect(ligneCompte(600, false)).toBe('comptées par Kavro, sans rien noter');
  });

  test('level card: the frame and the squad at 10, a frame only at 20, else the next frame', () => {
    expect(carteNiveau(9, 3000)).toMatchObject({ ligne: 'Au 10 : cadre Cobalt, et tu lances ton escouade dans le lobby.', couleur: '#5AA9FF' });
    expect(sansNb(carteNiveau(9, 3000).titre)).toBe('Niveau 10 dans 50 min');
    expect(carteNiveau(9, 3000, { escouades: false }).ligne).toBe('Au 10, ta photo prend le cadre Cobalt.');
    expect(carteNiveau(19, 30)).toMatchObject({ ligne: 'Au 20, ta photo prend le cadre Améthyste.', couleur: '#B07CFF' });
    expect(carteNiveau(12, 30)).toMatchObject({ ligne: 'Prochain cadre : Améthyste, au niveau 20.', couleur: '#5AA9FF' });
    expect(carteNiveau(60, 30).ligne).toBe('');
    expect(carteNiveau(0, 30)).toBeNull();
  });
});

describe('falls', () => {
  const cle = '2026-03-04';
  test('10:00–10:05 and 10:09–10:20 on one site are one fall of 16 min; 6 min apart, two; other places apart', () => {
    const un = chutesDuJour([{ start: t(cle, 10), end: t(cle, 10, 5), place: 'youtube.com' }, { start: t(cle, 10, 9), end: t(cle, 10, 20), place: 'youtube.com' }]);
    expect(un).toHaveLength(1);
    expect(un[0].secondes).toBe(16 * 60);
    expect(texteDesSegments(ligneChute(chuteDuJour(un)))).toBe('Elle a basculé à 10\u00a0h\u00a000 : YouTube, 16\u00a0min perdues.');
    expect(ligneChute(chuteDuJour(un)).filter((x) => x.gras).map((x) => x.texte)).toEqual(['10\u00a0h\u00a000', '16\u00a0min']);
    expect(chutesDuJour([{ start: t(cle, 10), end: t(cle, 10, 5), place: 'x.com' }, { start: t(cle, 10, 11), end: t(cle, 10, 20), place: 'x.com' }])).toHaveLength(2);
    expect(chutesDuJour([{ start: t(cle, 10), end: t(cle, 10, 5), place: 'x.com' }, { start: t(cle, 10, 6), end: t(cle, 10, 20), place: 'reddit.com' }])).toHaveLength(2);
  });
  test('spans after the verdict time are left out, a span across it is cut; under 60 s is no fall', () => {
    const c = chutesDuJour([{ start: t(cle, 19, 50), end: t(cle, 20, 30), place: 'a.fr' }, { start: t(cle, 20, 1), end: t(cle, 20, 40), place: 'b.fr' }], t(cle, 20));
    expect(c.map((x) => [x.place, x.secondes])).toEqual([['a.fr', 600]]);
    expect(chuteDuJour(chutesDuJour([{ start: t(cle, 9), end: t(cle, 9) + 59, place: 'a' }]))).toBeNull();
    expect(texteDesSegments(ligneChute({ start: t(cle, 9, 7), secondes: 120, place: 'news.example.co.uk' }))).toContain(': news.example.co.uk,');
  });
  test('pattern: 7 days with work and a goal, 3 falls in one hour and place', () => {
    const jour = (i, chutes, secondes = 3600) => ({ secondes, objectif: 28800, travail: true, spans: chutes.map(([h, place]) => ({ start: t(`2026-03-0${i + 1}`, h, 10), end: t(`2026-03-0${i + 1}`, h, 20), place })) });
    const sept = (extra) => [jour(0, [[15, 'youtube.com']]), jour(1, [[15, 'youtube.com']]), jour(2, [[15, 'youtube.com']]), jour(3, extra), jour(4, []), jour(5, []), jour(6, [])];
    expect(ligneMotif(sept([]))).toBe('Tes 3 chutes : entre 15\u00a0h et 16\u00a0h, sur YouTube.');
    expect(ligneMotif(sept([[9, 'x.com']]))).toBe('3 de tes 4 chutes : entre 15\u00a0h et 16\u00a0h, sur YouTube.');
    expect(ligneMotif(sept([]).slice(0, 6))).toBeNull();
    const deux = [jour(0, [[15, 'youtube.com']]), jour(1, [[15, 'youtube.com']]), jour(2, [[9, 'x.com']]), jour(3, []), jour(4, []), jour(5, []), jour(6, [])];
    expect(ligneMotif(deux)).toBeNull();
    const gagnes = sept([]).map((j, i) => (i === 0 ? { ...j, secondes: 30000 } : j));
    expect(ligneMotif(gagnes)).toBeNull();
  });
});

describe('toi contre toi', () => {
  const jour = (date, sec) => ({ date, seconds: sec, realSeconds: sec });
  const base = (n) => Array.from({ length: n }, (_, i) => jour(`2026-03-0${i + 1}`, 6 * 3600));
  test('4 full days give no average (against yesterday); 5 give one', () => {
    const quatre = [...base(4), jour('2026-03-09', 1000)];
    expect(moyenne28(quatre, '2026-03-10')).toBeNull();
    const r4 = toiContreToi({ date: '2026-03-10', secondes: 7 * 3600 }, quatre);
    expect(sansNb(r4.grand)).toBe('+6 h 43');
    expect(sansNb(r4.ligne)).toBe("de plus qu'hier (0 h 17). Ta meilleure journée, c'est aujourd'hui. Ta moyenne arrive après 5 journées d'au moins 30 min.");
    const cinq = base(5);
    expect(moyenne28(cinq, '2026-03-10')).toBe(6 * 3600);
    const r5 = toiContreToi({ date: '2026-03-10', secondes: 5 * 3600 }, cinq);
    expect(sansNb(r5.grand)).toBe('−1 h 00');
    expect(sansNb(r5.ligne)).toBe('sous ta moyenne des 28 derniers jours (6 h 00). Hier : rien de compté. Ta meilleure journée : 6 h 00.');
  });
  test('the verdict\'s average wins; within a minute it is "PILE TA MOYENNE"; hand-noted time is left out', () => {
    const r = toiContreToi({ date: '2026-03-10', secondes: 4 * 3600 + 1830, mainSec: 1800, moyenne: 4 * 3600 }, base(2));
    expect(r.grand).toBe('PILE TA MOYENNE');
  });
  // One screen read "+1 h 00 sur ta moyenne des 28 derniers jours (6 h 50), sans le temps noté à la main"
  // beside "Mieux que ta moyenne : +1 h 30 au-dessus de tes 4 dernières semaines (6 h 50)".
  test('the records\' line and "Toi contre toi" give one gap to the average', () => {
    const raw = { won: true, seconds: 8 * 3600 + 1200, manualSeconds: 1800, aboveAverage: { averageSeconds: 6 * 3600 + 3000 } };
    const records = recordsDuJour(raw, raw.seconds);
    const toi = toiContreToi({ date: '2026-03-10', secondes: raw.seconds, mainSec: 1800, moyenne: raw.aboveAverage.averageSeconds }, base(5));
    expect(sansNb(toi.grand)).toBe('+1 h 00');
    expect(sansNb(records.liste.find((x) => x.cle === 'moyenne').texte)).toBe('Mieux que ta moyenne : +1 h 00 au-dessus de tes 4 dernières semaines (6 h 50)');
    expect(sansNb(toi.ligne)).toMatch(/^sur ta moyenne des 28 derniers jours \(6 h 50\), sans le temps noté à la main \(30 min\)\. /);
    expect(sansNb(toiContreToi({ date: '2026-03-10', secondes: raw.seconds, moyenne: raw.aboveAverage.averageSeconds }, base(5)).ligne)).not.toContain('main');
    // Above the average only thanks to the hand-noted time: no "better than your average".
    expect(recordsDuJour({ ...raw, manualSeconds: 7200 }, raw.seconds).liste.map((x) => x.cle)).not.toContain('moyenne');
  });
  // "Nouveau record : 8 h 20 · l'ancien était 7 h 48" was read beside "Ta meilleure journée : 8 h 30".
  test('no day record is called beside a better day', () => {
    const raw = { won: true, seconds: 30000, record: { day: { seconds: 30000, previous: 28080 } } };
    const jours = [...base(5), jour('2026-03-07', 30600)];
    const toi = toiContreToi({ date: '2026-03-10', secondes: raw.seconds }, jours);
    expect(sansNb(toi.ligne)).toContain('Ta meilleure journée : 8 h 30.');
    expect(recordsDuJour(raw, raw.seconds, { meilleurAvant: 30600 }).liste).toEqual([]);
    expect(recordsDuJour(raw, raw.seconds, { meilleurAvant: 30600 }).badge).toBe('');
    const battu = recordsDuJour(raw, raw.seconds, { meilleurAvant: 28080 });
    expect(sansNb(battu.liste[0].texte)).toBe("Nouveau record : 8 h 20 · l'ancien était 7 h 48");
    expect(sansNb(toiContreToi({ date: '2026-03-10', secondes: raw.seconds }, [...base(5), jour('2026-03-07', 28080)]).ligne)).toContain("Ta meilleure journée, c'est aujourd'hui.");
  });
  test('first time: the starting point; yesterday the best day; like yesterday', () => {
    expect(toiContreToi({ date: '2026-03-10', secondes: 3600 }, []).ligne).toBe('Ce chiffre devient ton point de départ. Demain, tu joues contre lui.');
    const hierMeilleur = toiContreToi({ date: '2026-03-10', secondes: 3600 }, [jour('2026-03-02', 7200), jour('2026-03-09', 9000)]);
    expect(sansNb(hierMeilleur.ligne)).toBe("de moins qu'hier (2 h 30). Ta moyenne arrive après 5 journées d'au moins 30 min.");
    const comme = toiContreToi({ date: '2026-03-10', secondes: 9030 }, [jour('2026-03-02', 7200), jour('2026-03-09', 9000)]);
    expect(comme.grand).toBe('COMME HIER');
    expect(sansNb(comme.ligne)).toBe("Hier : 2 h 30. Ta meilleure journée, c'est aujourd'hui. Ta moyenne arrive après 5 journées d'au moins 30 min.");
  });
});

describe('desk summary', () => {
  test('largest remainder: 97 minutes over 40.6, 30.6 and 25.8 give 41, 30 and 26', () => {
    expect(plusGrandsRestes([40.6, 30.6, 25.8], 97)).toEqual([41, 30, 26]);
  });
  test('missing minutes cycle; a surplus comes off the smallest remainders and never below 0', () => {
    expect(plusGrandsRestes([1.5, 0.2], 6)).toEqual([4, 2]);
    expect(plusGrandsRestes([10.9, 5.1, 3.5], 18)).toEqual([10, 5, 3]);
    expect(plusGrandsRestes([0.4, 0, 2.2], 1)).toEqual([0, 0, 1]);
    expect(plusGrandsRestes([0, 0], 0)).toEqual([0, 0]);
  });
  const jour = (champs = {}) => ({
    firstStart: t('2026-03-04', 9), lastEnd: t('2026-03-04', 17), seconds: 5 * 3600, realSeconds: 5 * 3600, wasted: 3600,
    wastedSites: { 'youtube.com': 1800, 'x.com': 900, 'reddit.com': 600, 'news.fr': 300 }, blocks: [{ start: t('2026-03-04', 9), end: t('2026-03-04', 16) }], alarms: 1,
    ...champs,
  });
  test('a day: span, desk, away and pauses, two sites by name, the rest as other distractions; parts add up to span − counted', () => {
    const p = partsDuJour(jour(), 1200);
    expect([p.etendue, p.bureau, p.absent, p.pauses]).toEqual([8 * 3600, 7 * 3600, 3600 - 1200, 1200 + 3600]);
    const r = resumeBureau(p);
    expect(r.parts.map((x) => [x.genre, x.nom ?? '', x.minutes])).toEqual([['site', 'youtube.com', 30], ['site', 'x.com', 15], ['absent', '', 40], ['autres', '', 15], ['pauses', '', 80]]);
    expect(r.parts.reduce((s, x) => s + x.minutes, 0)).toBe(8 * 60 - 5 * 60);
    expect(r.cause).toEqual({ genre: 'site', nom: 'youtube.com', secondes: 1800 });
  });
  test('no summary under 7200 s of span or 1800 s counted; 7200 s is enough', () => {
    const court = { firstStart: 0, lastEnd: 7199, seconds: 3600, realSeconds: 3600, wasted: 0 };
    expect(resumeBureau(partsDuJour(court))).toBeNull();
    expect(resumeBureau(partsDuJour({ ...court, lastEnd: 7200 }))).not.toBeNull();
    expect(resumeBureau(partsDuJour({ ...court, lastEnd: 9000, realSeconds: 1799 }))).toBeNull();
  });
  test('over days the parts add up; the main cause: ties keep the earlier; red screens from two', () => {
    const w = additionner([partsDuJour(jour()), partsDuJour(jour({ wastedSites: { 'x.com': 3600 } }))]);
    expect(w.sites).toEqual({ 'youtube.com': 1800, 'x.com': 4500, 'reddit.com': 600, 'news.fr': 300 });
    expect(causePrincipale({ nom: 'a', secondes: 900 }, 900, 5)).toMatchObject({ genre: 'site' });
    expect(causePrincipale({ nom: 'a', secondes: 599 }, 300, 2)).toEqual({ genre: 'rouges', nombre: 2, secondes: 600 });
    expect(causePrincipale(null, 599, 1)).toBeNull();
  });
});

describe('week verdict', () => {
  const raw = {
    week: '2026-03-02', hoursGoal: 8, show: true, won: true,
    days: [
      { date: '2026-03-02', seconds: 30000, won: true, blocks: [{ start: 7.5, end: 12 }] },
      { date: '2026-03-03', seconds: 27000, nearly: true, blocks: [{ start: 13, end: 19.2 }] },
      { date: '2026-03-04', seconds: 100 },
      { date: '2026-03-07', seconds: 3600, workDay: false },
      { date: '2026-03-08', seconds: 0, workDay: false },
    ],
    streak: { before: 2, after: 3 }, level: { before: 9, after: 21 },
    tools: [{ name: 'Code', recentSeconds: 9000, next: { fr: 'Or', secondsLeft: 3600 } }, { name: 'Figma', recentSeconds: 20000 }],
    season: { from: '2026-01-05', show: true, name: { fr: 'Saison 4' } },
  };
  test('model, day states, rule, band hours, streak and level lines, tool', () => {
    const m = modeleVerdictSemaine(raw);
    expect(m.jours.map((d) => d.etat)).toEqual(['gagnee', 'presque', 'rate', 'hors', 'repos']);
    expect(m.presqueMin).toBe(48);
    expect(sansNb(regleSemaine(m))).toBe("Ta semaine est gagnée quand tous tes jours de travail sont gagnés ou presque. Presque, c'est à moins de 48 min de ta barre. Les jours hors travail comptent dans tes heures, jamais contre ta série.");
    expect(heuresDeLaBande(m.jours)).toEqual({ de: 6, a: 20 });
    expect(heuresDeLaBande([{ blocs: [{ debut: 10.5, fin: 11 }] }])).toEqual({ de: 10, a: 18 });
    expect(heuresDeLaBande([{ blocs: [{ debut: 20, fin: 23.5 }] }])).toEqual({ de: 16, a: 24 });
    expect(heuresDeLaBande([])).toEqual({ de: 8, a: 22 });
    expect(ligneSerie(m.serie)).toBe("Ta série de 3 semaines gagnées d'affilée. Une de plus que la semaine dernière.");
    expect(ligneSerie({ avant: 0, apres: 1 })).toBe("Ta série de 1 semaine gagnée d'affilée. La première d'une série.");
    expect(ligneSerie({ avant: 4, apres: 0, cassee: true })).toBe('Pas de série cette semaine');
    expect(ligneNiveau(m.niveau, { escouades: true })).toMatchObject({ titre: 'Niveau 21 cette semaine', details: ['Cadre Améthyste sur ta photo', 'Et tu peux lancer ton escouade dans le lobby.'] });
    expect(ligneNiveau({ avant: 11, apres: 12 })).toMatchObject({ titre: 'Du niveau 11 au 12', details: ['1 niveau de plus en une semaine.'] });
    expect(outilDeLaSemaine(m.outils).nom).toBe('Code');
    expect(modeleVerdictSemaine({ week: 3, days: [] })).toBeNull();
  });
  test('choice: the recap first (flag, show, unseen), then the week; the seen list keeps the last 30', () => {
    stockageMemoire();
    const m = modeleVerdictSemaine(raw);
    expect(choisirVerdictSemaine(m, { seasonRecap: true }, [])).toBe('bilan');
    expect(choisirVerdictSemaine(m, { seasonRecap: false }, [])).toBe('semaine');
    expect(choisirVerdictSemaine(m, { seasonRecap: true }, ['bilan:2026-01-05'])).toBe('semaine');
    expect(choisirVerdictSemaine(m, { seasonRecap: true }, ['bilan:2026-01-05', 'semaine:2026-03-02'])).toBeNull();
    for (let i = 0; i < 35; i++) ajouterVu(`semaine:k${i}`);
    ajouterVu('semaine:k34');
    const vus = lireVus();
    expect(vus).toHaveLength(30);
    expect(vus[0]).toBe('semaine:k5');
    expect(vus[29]).toBe('semaine:k34');
    localStorage.setItem(CLE_VUS, '{pas du json');
    expect(lireVus()).toEqual([]);
  });
});

describe('moments and overlay triggers', () => {
  test('season start: nothing when seen, week 2 marks only, "Season <n>" named by the translation', () => {
    expect(momentSaison({ number: 5, week: 1 }, 5)).toBeNull();
    expect(momentSaison({ number: 5, week: 2 }, 4)).toEqual({ marquer: 5 });
    const m = momentSaison({ number: 5, week: 1, name: 'Season 5', start: '2026-04-06', end: '2026-07-05' }, 4, (x, n) => x.replace('%lld', n).replace('Season', 'Saison'));
    expect(m).toMatchObject({ genre: 'saison', nom: 'Saison 5', semaines: 13 });
    expect(momentSaison({ number: 5, week: 1, name: { fr: 'Printemps' }, weeks: 12 }, 0)).toMatchObject({ nom: 'Printemps', semaines: 12 });
    const p = saisonPrecedente({ seasons: [{ number: 4, podium: [{ rank: 2, name: 'B', seconds: 10 }, { rank: 1, name: 'A', realSeconds: 20, seconds: 30 }, { rank: 4, name: 'D' }], me: { rank: 5, of: 9 }, records: { bestWeek: { name: 'A', seconds: 200000 }, longestFlame: { name: 'B', days: 30 } } }] }, 5);
    expect(p.podium.map((x) => [x.rang, x.nom, x.secondes])).toEqual([[1, 'A', 20], [2, 'B', 10]]);
    expect(p.flamme).toEqual({ nom: 'B', jours: 30 });
  });
  test('truths: only from 20 h without a session; the first evening, then Sundays once per week', () => {
    expect(veriteDue({ maintenant: le(2026, 3, 4, 19, 59), enSession: false, premierJour: '' })).toBeNull();
    expect(veriteDue({ maintenant: le(2026, 3, 4, 21), enSession: true, premierJour: '' })).toBeNull();
    expect(veriteDue({ maintenant: le(2026, 3, 4, 21), enSession: false, premierJour: '' })).toEqual({ genre: 'soir', date: '2026-03-04' });
    expect(veriteDue({ maintenant: le(2026, 3, 4, 21), enSession: false, premierJour: '2026-03-01' })).toBeNull();
    expect(veriteDue({ maintenant: le(2026, 3, 8, 21), enSession: false, premierJour: '2026-03-01', semaineVue: '' })).toEqual({ genre: 'semaine', date: '2026-03-08', lundi: '2026-03-02' });
    expect(veriteDue({ maintenant: le(2026, 3, 8, 21), enSession: false, premierJour: '2026-03-01', semaineVue: '2026-03-02' })).toBeNull();
    expect(veriteDue({ maintenant: le(2026, 3, 8, 21), enSession: false, premierJour: '2026-03-08' })).toBeNull();
  });
  test('chooser: the update video first, when nothing runs; then the season; then the evening truth', async () => {
    const prefs = {};
    const lectures = (champs = {}) => ({
      pref: async (n, d) => prefs[n] ?? d, ecrirePref: async (n, v) => { prefs[n] = v; },
      statut: () => ({ statut: 'NO SESSION', sessionEnCours: false }), saisonDeJeu: async () => ({ number: 3, week: 1 }),
      saisonsDuClan: async () => null, jourJoueur: async () => ({ firstStart: t('2026-03-04', 9), lastEnd: t('2026-03-04', 18), seconds: 6 * 3600, wasted: 0 }),
      pausesDuJour: async () => 0, tr: (x, n) => x.replace('%lld', n), ...champs,
    });
    expect(videoPossible({ statut: 'NO SESSION', sessionEnCours: false, enReunion: true })).toBe(false);
    expect(await choisirMoment(lectures(), le(2026, 3, 4, 21))).toEqual({ genre: 'maj' });
    prefs.videoMajEdition = 3;
    expect(await choisirMoment(lectures(), le(2026, 3, 4, 21))).toMatchObject({ genre: 'saison', numero: 3, nom: 'Season 3', precedente: null });
    expect(await choisirMoment(lectures({ saisonDeJeu: async () => ({ number: 3, week: 4 }) }), le(2026, 3, 4, 19))).toBeNull();
    expect(prefs.saisonVue).toBe(3);
    const soir = await choisirMoment(lectures(), le(2026, 3, 4, 21));
    expect(soir.genre).toBe('soir');
    expect(soir.resume.parts.map((p) => [p.genre, p.minutes])).toEqual([['pauses', 180]]);
    expect(marqueDeFermeture(soir)).toEqual([['veritePremierJour', '2026-03-04']]);
    expect(marqueDeFermeture({ genre: 'maj' }, '1.24.0')).toEqual([['videoMajEdition', 3], ['derniereVersionVue', '1.24.0']]);
  });
  test('day verdict gate, level 10 first read, last evening once per season and day', () => {
    const base = { fonctions: { verdict: true }, arrivee: false, aucune: true, heure: 20, heureVerdict: 20, vu: '', aujourdhui: '2026-03-04' };
    expect(verdictDuJourDu(base)).toBe(true);
    expect(verdictDuJourDu({ ...base, heure: 19 })).toBe(false);
    expect(verdictDuJourDu({ ...base, vu: '2026-03-04' })).toBe(false);
    expect(verdictDuJourDu({ ...base, aucune: false })).toBe(false);
    expect(niveau10(9, 10, false)).toEqual({ marquer: true, montrer: true });
    expect(niveau10(null, 12, false)).toEqual({ marquer: true, montrer: false });
    expect(niveau10(0, 12, false)).toEqual({ marquer: false, montrer: false });
    expect(niveau10(9, 10, true)).toEqual({ marquer: false, montrer: false });
    expect(niveau10(8, 9, false)).toEqual({ marquer: false, montrer: false });
    const saison = { numero: 4, restants: 0 };
    expect(dernierSoirDu({ aucune: true, saison, heure: 18, vu: '', aujourdhui: '2026-03-31' })).toBe('4-2026-03-31');
    expect(dernierSoirDu({ aucune: true, saison, heure: 17, vu: '', aujourdhui: '2026-03-31' })).toBeNull();
    expect(dernierSoirDu({ aucune: true, saison, heure: 22, vu: '4-2026-03-31', aujourdhui: '2026-03-31' })).toBeNull();
    expect(dernierSoirDu({ aucune: true, saison: { numero: 4, restants: 1 }, heure: 22, vu: '', aujourdhui: '2026-03-31' })).toBeNull();
  });
});

describe('the checks against the fixture canal', async () => {
  const { nouveauDepart, page, progression } = await import('./aide.js');
  const { verifierVerdictDuJour, verifierVerdictSemaine, fermerProgression, surNiveau, verifierDernierSoir, choisirLeMoment, fermerMoment } = await import('../../../src/principale/verdicts/controles.js');
  function depart(prefs = {}, serveur = {}) {
    stockageMemoire();
    const ecrites = {};
    const c = nouveauDepart({
      commandes: {
        preferences: () => ({ ...prefs, ...ecrites }),
        changer_preference: ({ nom, valeur }) => { ecrites[nom] = valeur; return null; },
      },
      serveur,
    });
    page.fonctions = { verdict: true, weekVerdict: true, seasonRecap: true, levelGates: true };
    return { c, ecrites };
  }

  test('day verdict: nothing before the verdict hour; at it, read once, marked, shown; a day off is marked only', async () => {
    const { c, ecrites } = depart();
    expect(await verifierVerdictDuJour(le(2026, 3, 4, 19, 59))).toBe(false);
    expect(c.chemins()).not.toContain('GET api/verdict');
    expect(await verifierVerdictDuJour(le(2026, 3, 4, 20, 0))).toBe(true);
    expect([page.ov, ecrites.finale_verdict_vu]).toEqual(['verdict', '2026-03-04']);
    page.ov = '';
    expect(await verifierVerdictDuJour(le(2026, 3, 4, 21, 0))).toBe(false);
    const off = depart({}, { 'GET api/verdict': { won: false, workDay: false, seconds: 0 } });
    expect(await verifierVerdictDuJour(le(2026, 3, 4, 20, 0))).toBe(false);
    expect([page.ov, off.ecrites.finale_verdict_vu]).toEqual(['', '2026-03-04']);
  });

  test('week verdict: the recap first, posted seen; closing it lets the week show; a failed read changes nothing', async () => {
    const raw = { week: '2026-03-02', show: true, days: [{ date: '2026-03-02', seconds: 3600 }], season: { from: '2026-01-05', show: true } };
    const { c } = depart({}, { 'GET api/week-verdict': raw });
    expect(await verifierVerdictSemaine()).toBe('bilan');
    expect(c.appels.filter((a) => a.args?.chemin === 'api/week-verdict/seen').map((a) => a.args.corps)).toEqual([{ season: '2026-01-05' }]);
    fermerProgression();
    expect(progression.ov).toBe('semaine');
    expect(JSON.parse(localStorage.getItem('kavro-307-verdicts-vus'))).toEqual(['bilan:2026-01-05', 'semaine:2026-03-02']);
    fermerProgression();
    expect(progression.ov).toBe('');
    expect(await verifierVerdictSemaine()).toBeNull();
    depart({}, { 'GET api/week-verdict': { $refus: { erreur: 'down', statut: 503 } } });
    expect(await verifierVerdictSemaine()).toBeNull();
    expect(localStorage.getItem('kavro-307-verdicts-vus')).toBeNull();
  });

  test('level 10 from the level gates, the last evening, no moment over a trophy celebration, a moment closed records its mark', async () => {
    const { ecrites } = depart();
    await surNiveau(null, 11);
    expect([progression.ov, ecrites.niveau10_vu]).toEqual(['', true]);
    const deux = depart();
    await surNiveau(9, 10);
    expect([progression.ov, deux.ecrites.niveau10_vu]).toEqual(['niveau10', true]);
    const soir = depart();
    page.saison = { number: 4, daysLeft: 0 };
    expect(await verifierDernierSoir(le(2026, 3, 31, 18, 5))).toBe(true);
    expect([progression.ov, soir.ecrites.dernier_soir_vu]).toEqual(['soir', '4-2026-03-31']);
    progression.ov = '';
    expect(await verifierDernierSoir(le(2026, 3, 31, 19))).toBe(false);
    const m = depart({ videoMajEdition: 3, saisonVue: 9 });
    page.statut = { statut: 'NO SESSION', sessionEnCours: false };
    page.version = '1.24.0';
    page.fonctions.trophyRoom = true;
    page.nouveauTrophee = ['monk'];
    expect(await choisirLeMoment({ connecte: true }, le(2026, 3, 4, 21))).toBeNull();
    page.nouveauTrophee = null;
    const moment = await choisirLeMoment({ connecte: true }, le(2026, 3, 4, 21));
    expect(moment?.genre).toBe('soir');
    page.moment = moment;
    await fermerMoment(moment);
    expect([page.moment, m.ecrites.veritePremierJour]).toEqual([null, '2026-03-04']);
  });

  test('the first moment check waits for the start-up: a day verdict it raises comes first, none due lets the moment come; no account, no wait', async () => {
    const { chercherMoment } = await import('../../../src/principale/verdicts/chercher-moment.js');
    const moments = { choisir: (compte) => choisirLeMoment(compte, le(2026, 3, 4, 21)), horsConnexion: vi.fn() };
    const avecCompte = async () => ({ connecte: true });
    const laisserFiler = async () => { for (let i = 0; i < 20; i += 1) await new Promise((r) => setTimeout(r, 0)); };
    // The start-up reads still running when the check fires; their verdict check follows them.
    for (const [heure, attendu] of [[21, { ov: 'verdict', moment: null }], [19, { ov: '', moment: 'soir' }]]) {
      depart({ videoMajEdition: 3, saisonVue: 9 });
      page.statut = { statut: 'NO SESSION', sessionEnCours: false };
      page.version = '1.24.0';
      let finirLectures;
      const lectures = new Promise((r) => { finirLectures = r; });
      const demarrage = lectures.then(() => verifierVerdictDuJour(le(2026, 3, 4, heure)));
      const recherche = chercherMoment({ moments, avant: demarrage, compteActuel: avecCompte });
      await laisserFiler();
      expect(page.moment).toBeNull();
      finirLectures();
      await recherche;
      expect({ ov: page.ov, moment: page.moment?.genre ?? null }).toEqual(attendu);
    }
    depart();
    await chercherMoment({ moments, avant: new Promise(() => {}), compteActuel: async () => ({ connecte: false }) });
    expect(moments.horsConnexion).toHaveBeenCalledTimes(1);
    expect(page.moment).toBeNull();
  });
});

describe('truth texts', () => {
  const tr = (t, ...a) => { let i = 0; return t.replace(/%@/g, () => String(a[i++])); };
  const resume = {
    etendue: 8 * 3600, bureau: 7 * 3600, compte: 5 * 3600, premier: t('2026-03-04', 9), dernier: t('2026-03-04', 17), rouges: 3,
    parts: [{ genre: 'site', nom: 'youtube.com', minutes: 30, perdu: true }, { genre: 'absent', minutes: 40 }, { genre: 'pauses', minutes: 80 }],
    cause: { genre: 'site', nom: 'youtube.com', secondes: 1800 },
  };
  test('the first evening in English, without a clan: the double starts from the counted time', () => {
    const x = textesVerite({ genre: 'soir', resume }, { tr, francais: false, aClan: false, date: 'March 4' });
    expect(x.tete).toBe('Your first day · March 4');
    expect(sansNb(x.bureau)).toBe('7h 00');
    expect(x.ligneBureau).toBe('From 9:00 to 17:00, including time away from the screen.');
    expect(sansNb(x.ligneCompte)).toBe('Out of a 7h 00 day, from 9:00 to 17:00. Where the rest went is just below.');
    expect(sansNb(x.reste)).toBe('The rest · 2h 00');
    expect(x.parts.map((p) => p.nom)).toEqual(['youtube.com', 'In a session, hands off the keys', 'Outside sessions (not tracked)']);
    expect(sansNb(x.action)).toBe('Tomorrow: keep youtube.com closed while you work. It took 30 min today. Your double starts from 5h 00.');
  });
  // French writes its times "9 h 00", English "9:00", in every line that names the day's span.
  test.each([
    [false, '9:00', '17:00'],
    [true, '9 h 00', '17 h 00'],
  ])('the first evening\'s times, French %s: %s to %s', (francais, de, a) => {
    const x = textesVerite({ genre: 'soir', resume: { ...resume, cause: null } }, { tr, francais, aClan: true, date: '' });
    expect(sansNb(x.ligneBureau)).toBe(`From ${de} to ${a}, including time away from the screen.`);
    expect(sansNb(x.ligneCompte)).toMatch(new RegExp(`from ${de} to ${a}\\. `));
    expect(sansNb(x.action)).toMatch(new RegExp(`^Tomorrow ${de}: beat `));
    expect(sansNb(x.carte.plage)).toBe(`DAY, ${de} TO ${a}`);
  });
  test('the week in French durations, with a clan and last week\'s figure; red screens as the cause', () => {
    const x = textesVerite({ genre: 'semaine', resume: { ...resume, cause: { genre: 'rouges', nombre: 4, secondes: 720 } }, avant: 30 * 3600 }, { tr, francais: true, aClan: true, date: '2–8 March' });
    expect(sansNb(x.ligneCompte)).toBe('Out of 7 h 00 of days this week. Where the rest went is just below. Week before, same days: 30 h 00 counted. Your clan sees the same figure.');
    expect(x.action).toBe('Next week: press Pause when you get up. 4 red screens this week.');
    expect(x.titreAction).toBe('NEXT WEEK');
  });
});
