import { describe, expect, test, vi } from 'vitest';
import { titreSemaine, lieuxPerdus, motsIA, modeleSemaine, phraseJourneesGagnees } from '../../../src/principale/logique/progression/semaine.js';
import { modeleVerdict, ligneSemaineGagnees, phraseSerie as phraseSerieDuJour } from '../../../src/principale/verdicts/verdict-jour.js';
import { phraseSerie as phraseSerieQG } from '../../../src/principale/ecrans/aujourdhui/serie.js';
import { heuresDuNiveau, niveauFractionnaire, heuresEstimees, cadreDuNiveau, secondesAvantCadre, cadreFranchi } from '../../../src/principale/logique/progression/niveaux.js';
import { indexDuPalier, modeleOutils, prevision, echelleDePaliers, meilleurDuClan } from '../../../src/principale/ecrans/progression/outils.js';
import {
  navigation, titreDuMois, joursDuMois, chiffres, phraseMeilleurMois, secondeLigne, echelle, barresDuMois, moyenne, meilleuresHeures,
  appsDuMois, amisDuMois, carteDesAmis, motsDuJour, depuis, entete, premiereSemaine,
} from '../../../src/principale/ecrans/progression/mois.js';
import { records } from '../../../src/principale/ecrans/progression/records.js';
import { modeleTrophees, ordonner, plusProche, plusRare, progresPourcent } from '../../../src/principale/ecrans/progression/trophees.js';
import { modeleSaison, routeDesNiveaux, teteSaison, ligneProchainCadre } from '../../../src/principale/ecrans/progression/saison.js';
import { chiffresDuJour, planRelecture, positionTete, flechesDuJour } from '../../../src/principale/ecrans/progression/jour.js';
import { modelesDeSemaine, sessionsProfondes, sourcesDeLaSemaine, tempsDuJour } from '../../../src/principale/ecrans/progression/heures.js';
import { modeleDuJour, minuitDe } from '../../../src/principale/jour/modele.js';
import { pourcentage } from '../../../src/principale/logique/progression/textes.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const NB = '\u00a0';
const resumeDeSemaineTravail = (semaine) => semaine.modeles.filter((x) => !x.futur).reduce((t, x) => t + x.workSeconds, 0);
const sansNb = (t) => String(t).replaceAll('\u00a0', ' ').replaceAll('\u202f', ' ');
const le = (a, m, j, h = 12) => new Date(a, m - 1, j, h, 0, 0);

describe('week', () => {
  test.each([
    ['2026-09-28', '28 SEPTEMBRE AU 4 OCTOBRE'],
    ['2026-03-02', '2 AU 8 MARS'],
    ['2026-06-29', '29 JUIN AU 5 JUILLET'],
  ])('title of the week of %s', (lundi, titre) => expect(titreSemaine(lundi)).toBe(titre));

  const sites = [['a.com', 30], ['b.com', 20], ['c.com', 10], ['d.com', 5], ['e.com', 3]].map(([site, m]) => ({ site, seconds: m * 60 }));
  test('lost sites: 70 min lost shows three and "Autres" 10 min; 68 min shows the first four', () => {
    expect(lieuxPerdus(sites, 70 * 60)).toEqual([
      { nom: 'a.com', minutes: 30 }, { nom: 'b.com', minutes: 20 }, { nom: 'c.com', minutes: 10 }, { nom: 'Autres', minutes: 10, autres: true },
    ]);
    expect(lieuxPerdus(sites, 68 * 60).map((x) => x.nom)).toEqual(['a.com', 'b.com', 'c.com', 'd.com']);
    expect(lieuxPerdus(sites, 68 * 60 + 59).map((x) => x.nom)).toEqual(['a.com', 'b.com', 'c.com', 'd.com']);
  });

  test.each([[1250000, '1,3 million de mots'], [2000000, '2 millions de mots'], [1000000, '1 million de mots'], [12345, '12 000 mots'], [300, null]])(
    'AI words %i', (n, texte) => expect(motsIA(n) === null ? null : sansNb(motsIA(n))).toBe(texte));

  test('day states and marks on a Wednesday: won, nearly, lost, today, future, rest', () => {
    const m = modeleSemaine({
      days: [
        { date: '2026-03-02', seconds: 30000, won: true },
        { date: '2026-03-03', seconds: 26000, nearly: true },
        { date: '2026-03-04', seconds: 0 },
        { date: '2026-03-05', seconds: 9000 },
        { date: '2026-03-06', seconds: 0 },
        { date: '2026-03-07', seconds: 0 },
        { date: '2026-03-08', seconds: 0 },
      ],
      wonDays: 1, targetDays: 5, streakWeeks: 2, lost: { seconds: 600, eur: 12 },
    }, { aujourdhui: '2026-03-05', objectifJour: 28800 });
    expect(m.jours.map((j) => j.etat)).toEqual(['g', 'q', 'p', 'n', 'f', 'f', 'f']);
    expect(m.jours.map((j) => j.libelle)).toEqual(['GAGNÉE', 'PRESQUE', 'PERDUE', 'EN COURS', 'À VENIR', 'À VENIR', 'À VENIR']);
    expect(m.marques).toEqual(['w', 'q', '', 't', '', '', '']);
    expect(m.titre).toBe('2 AU 8 MARS');
    expect(m.phraseSerie).toBe('Un jour raté cette semaine : **la série repart lundi.**');
    const repos = modeleSemaine({ days: [{ date: '2026-03-07', seconds: 3600, workDay: false }] }, { aujourdhui: '2026-03-08' });
    expect(repos.jours[5].etat).toBe('o');
    // The same Saturday read "1 h 00 · hors jours de travail" in the week verdict and "1 h · REPOS" here.
    expect([sansNb(repos.jours[5].temps), repos.jours[5].libelle]).toEqual(['1 h 00', 'HORS JOURS DE TRAVAIL']);
    expect(modeleSemaine({ days: [] }, { aujourdhui: '2026-03-08' }).jours[5].libelle).toBe('REPOS');
  });

  test.each([
    [{ tenues: 5, cible: 5, serie: 3, restants: 0, enCours: true }, "Semaine gagnée : 3e semaine d'affilée."],
    [{ tenues: 2, cible: 5, serie: 3, restants: 3, enCours: true }, "Encore 3 d'ici dimanche pour gagner la semaine, ta 4e d'affilée."],
    [{ tenues: 2, cible: 5, serie: 3, restants: 2, enCours: true }, 'Il en fallait 5 : la série repart la semaine prochaine.'],
    [{ tenues: 0, cible: 5, serie: 0, restants: 0, enCours: false }, 'Aucune journée gagnée.'],
  ])('won days sentence %#', (e, texte) => expect(phraseJourneesGagnees(e)).toBe(texte));

  // Last week: four won days and one "PRESQUE" once read "Il en fallait 5 : la série repart…" beside
  // "3 semaines de série", while the week verdict said "SEMAINE GAGNÉE" and the settings count nearly
  // won days. Every place now judges the week with the same rule.
  test('won days are counted from the days drawn, as the QG counts its marks', () => {
    const m = modeleSemaine({ days: [{ date: '2026-03-02', seconds: 30000, won: true }], wonDays: 3 }, { aujourdhui: '2026-03-03' });
    expect([m.gagnees, m.tenues]).toEqual([1, 1]);
    expect(modeleSemaine({ wonDays: 3 }, { aujourdhui: '2026-03-03' }).gagnees).toBe(3);
  });

  test('one rule for a won week: four won days and one nearly won', () => {
    const jours = ['2026-03-02', '2026-03-03', '2026-03-04', '2026-03-05', '2026-03-06']
      .map((date, i) => ({ date, seconds: i === 2 ? 26000 : 30000, won: i !== 2, nearly: i === 2 }));
    const m = modeleSemaine({ days: jours, streakWeeks: 3 }, { aujourdhui: '2026-03-10', objectifJour: 28800 });
    expect([m.gagnees, m.presque, m.tenues]).toEqual([4, 1, 5]);
    expect(m.phraseGagnees).toBe("Semaine gagnée : 3e semaine d'affilée.");
    const verdict = modeleVerdict({ won: true, seconds: 30000, date: '2026-03-06', week: { days: ['w', 'w', 'q', 'w', 'w', '', ''], targetDays: 5, streakWeeks: 3 } });
    expect(ligneSemaineGagnees(verdict, '2026-03-06')).toBe("4 journées gagnées et 1 presque, semaine gagnée : la 3e d'affilée");
    expect(phraseSerieDuJour(verdict.joursSemaine, 3, '2026-03-06')).toBe('**Semaine de série tenue.**');
    expect(phraseSerieQG({ marques: ['w', 'w', 'q', 'w', 'w', '', ''], serie: 3, cible: 5, aujourdhuiIndex: 4, travail: [1, 1, 1, 1, 1, 0, 0].map(Boolean) }))
      .toBe("Semaine gagnée : 3e d'affilée.");
    // One day short: neither won nor nearly.
    const rate = modeleSemaine({ days: jours.map((j, i) => (i === 2 ? { ...j, seconds: 20000, nearly: false } : j)) }, { aujourdhui: '2026-03-10' });
    expect(rate.phraseGagnees).toBe('Il en fallait 5 : la série repart la semaine prochaine.');
  });
});

describe('levels and frames', () => {
  test.each([[1, 0], [2, 2], [10, 240], [20, 1244], [35, 4475], [50, 10000]])('level %i needs %i h', (l, h) => expect(heuresDuNiveau(l)).toBe(h));
  test('fractional level, estimated hours, frames', () => {
    expect(niveauFractionnaire(0)).toBe(1);
    expect(niveauFractionnaire(240)).toBe(10);
    expect(niveauFractionnaire((heuresDuNiveau(10) + heuresDuNiveau(11)) / 2)).toBeCloseTo(10.5);
    expect(niveauFractionnaire(1e9)).toBe(200);
    expect(heuresEstimees(9, 3600)).toBe(239);
    expect(heuresEstimees(9, 1e9)).toBe(heuresDuNiveau(9));
    expect([9, 10, 19, 20, 35, 50].map((l) => cadreDuNiveau(l).nom)).toEqual(['Fer', 'Cobalt', 'Cobalt', 'Améthyste', 'Or', 'Prisme']);
    expect(secondesAvantCadre(8, 600)).toBe((240 - heuresDuNiveau(9)) * 3600 + 600);
    expect(secondesAvantCadre(50, 600)).toBeNull();
    expect(cadreFranchi(9, 21)?.nom).toBe('Améthyste');
    expect(cadreFranchi(10, 19)).toBeNull();
  });
});

describe('tools', () => {
  test.each([[49 * 3600 + 59 * 60, undefined, 'Fer'], [50 * 3600, undefined, 'Cobalt'], [3600, 9, 'Palier caché'], [999 * 3600, -4, 'Pas encore Fer'], [9 * 3600, undefined, 'Pas encore Fer']])(
    'a tool of %i s (tierIndex %s) is %s', (sec, tierIndex, nom) => {
      const m = modeleOutils({ tools: [{ name: 'Code', seconds: sec, tierIndex }] });
      expect(m.outils[0].palier).toBe(nom);
      expect(indexDuPalier({ seconds: sec, tierIndex })).toBe(nom === 'Palier caché' ? 5 : nom === 'Pas encore Fer' ? -1 : nom === 'Fer' ? 0 : 1);
    });
  test('list, small apps gathered, card three, forecast, ladder, clan best', () => {
    const m = modeleOutils({ tools: [
      { name: 'Figma', seconds: 12 * 3600, firstDate: '2026-01-10' },
      { name: 'Code', seconds: 160 * 3600, recentSeconds: 5 * 3600, firstDate: '2025-11-02', rarity: { atLeast: [80, 40, 9.54, 2, 0.5, 0.1], hiddenCount: 3 } },
      { name: 'Slack', seconds: 1800 }, { name: 'Notes', seconds: 1200 },
      { name: 'Terminal', seconds: 2 * 3600 },
    ] });
    expect(m.outils.map((o) => o.nom)).toEqual(['Code', 'Figma', 'Terminal']);
    expect(sansNb(m.autres)).toBe("+ 50 min sur 2 autres apps, chacune sous 1 h : elles montent dès qu'elles passent 10 h.");
    expect(m.surLaCarte.map((o) => o.nom)).toEqual(['Code', 'Figma']);
    expect(m.tete).toContain('depuis le 2 novembre');
    const code = m.outils[0];
    expect(code.palier).toBe('Améthyste');
    expect(sansNb(code.ligneSuivant)).toBe('Or dans 140 h 00');
    // 140 h left at 5 h a week: 196 days.
    expect(prevision(code, le(2026, 3, 4))).toBe(`Au rythme de cette semaine, vers le 16 septembre.`);
    expect(prevision({ ...code, recent: 599 }, le(2026, 3, 4))).toBe('');
    expect(prevision({ ...code, recent: 600 }, le(2026, 3, 4))).toBe('');
    const echelon = echelleDePaliers(code, 'devs');
    expect(echelon.map((e) => e.etat)).toEqual(['passé', 'passé', 'ton palier', '', '', '']);
    expect(echelon.map((e) => sansNb(e.part))).toEqual(['80 % des devs', '40 % des devs', '9,5 % des devs', '2 % des devs', '0,5 % des devs', '0,1 % des devs']);
    expect(meilleurDuClan(code, [['Léa', { tools: [{ name: 'Code', seconds: 320 * 3600 }] }]], 'Forge')).toBe('Chez Forge, le plus haut sur Code : Léa, en Or, 320\u00a0h.');
    expect(meilleurDuClan(code, [['Léa', { tools: [{ name: 'Code', seconds: 3600 }] }]], 'Forge')).toBe('');
  });
  test.each([[9.54, '9,5 %'], [12.4, '12 %'], [5, '5 %'], [0.25, '0,3 %']])('percentage %s', (p, t) => expect(sansNb(pourcentage(p))).toBe(t));
});

describe('month', () => {
  const maintenant = le(2026, 3, 18);
  test('navigation limits: twelve months back, the first day\'s month, the current month', () => {
    expect(navigation({ annee: 2026, mois: 2 }, maintenant)).toEqual({ avant: true, apres: false });
    expect(navigation({ annee: 2025, mois: 2 }, maintenant)).toEqual({ avant: false, apres: true });
    expect(navigation({ annee: 2025, mois: 3 }, maintenant).avant).toBe(true);
    expect(navigation({ annee: 2026, mois: 0 }, maintenant, '2026-01-20').avant).toBe(false);
    expect(navigation({ annee: 2026, mois: 1 }, maintenant, '2026-01-20').avant).toBe(true);
    expect(titreDuMois({ annee: 2026, mois: 2 }, maintenant)).toBe('Mars');
    expect(titreDuMois({ annee: 2025, mois: 11 }, maintenant)).toBe('Décembre 2025');
  });

  test('days from the month reply only when it carries code, else from the 90-day days', () => {
    const m = { annee: 2026, mois: 2 };
    const stats = { days: [{ date: '2026-03-01', seconds: 3600 }, { date: '2026-02-28', seconds: 9000 }] };
    expect([...joursDuMois(m, { days: [{ date: '2026-03-02', seconds: 100 }] }, stats)]).toEqual([['2026-03-01', 3600]]);
    expect([...joursDuMois(m, { code: 'X', days: [{ date: '2026-03-02', realSeconds: -5 }, { date: '2026-04-01', seconds: 50 }] }, stats)]).toEqual([['2026-03-02', 0]]);
  });

  test.each([
    ['last day, 10 hours short', le(2026, 3, 31), 'Encore **10 h 00** aujourd\'hui pour le battre.'],
    ['the 28th of a 30-day month', le(2026, 4, 28), 'en 2 jours pour le battre.'],
    ['the 29th', le(2026, 4, 29), 'en 1 jour pour le battre.'],
  ])('best-month sentence: %s', (_, quand, fin) => {
    const m = { annee: quand.getFullYear(), mois: quand.getMonth() };
    const f = chiffres(m, new Map([[`${m.annee}-0${m.mois + 1}-01`, 100 * 3600]]), quand);
    const r = phraseMeilleurMois({ seconds: 110 * 3600, month: '2026-01' }, m, f, quand);
    expect(sansNb(r.phrase)).toBe(`Ton meilleur mois, c'est janvier : **110 h 00**. ${fin.startsWith('Encore') ? fin : `Encore **10 h 00** ${fin}`}`);
    expect(r.barre).toBeCloseTo(100 / 110);
  });

  test('best-month sentence: none, this month, beaten now and in a past month', () => {
    const m = { annee: 2026, mois: 2 };
    const f = chiffres(m, new Map([['2026-03-01', 120 * 3600]]), maintenant);
    expect(phraseMeilleurMois(null, m, f, maintenant).phrase).toBe('');
    expect(phraseMeilleurMois({ seconds: 0, month: '2026-01' }, m, f, maintenant).phrase).toBe('');
    expect(phraseMeilleurMois({ seconds: 5, month: '2026-03' }, m, f, maintenant).phrase).toBe("C'est ton meilleur mois.");
    expect(sansNb(phraseMeilleurMois({ seconds: 110 * 3600, month: '2025-12' }, m, f, maintenant).phrase)).toBe("Ton meilleur mois jusqu'ici. Avant, c'était décembre 2025 : **110 h 00**.");
    const fevrier = { annee: 2026, mois: 1 };
    const ff = chiffres(fevrier, new Map([['2026-02-01', 120 * 3600]]), maintenant);
    expect(sansNb(phraseMeilleurMois({ seconds: 110 * 3600, month: '2026-01' }, fevrier, ff, maintenant).phrase)).toBe("Plus que ton meilleur mois d'avant, janvier : **110 h 00**.");
    expect(secondeLigne({ premiere: true, topSemaine: 12, maintenant }).phrase).toBe(`Top 12${NB}% de Kavro cette semaine. Ta 1re semaine se termine dimanche soir.`);
    expect(secondeLigne({ premiere: true, topSemaine: 51, maintenant }).phrase).toBe('Ta 1re semaine se termine dimanche soir.');
  });

  test('figures, heading, first-week mode, relative words', () => {
    const m = { annee: 2026, mois: 2 };
    const f = chiffres(m, new Map([['2026-03-02', 3600], ['2026-03-03', 59], ['2026-03-04', 7200]]), maintenant);
    expect(f).toMatchObject({ total: 10859, joues: 2, ecoules: 18, restants: 13, courant: true });
    expect(entete(f, m, { maintenant }).ligne).toBe('de taf en mars, 2 jours joués sur 18');
    expect(premiereSemaine({ courant: true, donnees: true, joues90: 7 })).toBe(true);
    expect(premiereSemaine({ courant: true, donnees: true, joues90: 8 })).toBe(false);
    // Wednesday 18 March: Monday 16 is "lundi", Sunday 15 is before this week's Monday.
    expect(motsDuJour('2026-03-18', maintenant).texte).toBe("aujourd'hui");
    expect(motsDuJour('2026-03-16', maintenant).texte).toBe('lundi');
    expect(motsDuJour('2026-03-15', maintenant).texte).toBe('15 mars');
    expect(depuis('2026-03-16', maintenant)).toBe('depuis lundi');
    expect(depuis('2026-03-01', maintenant)).toBe('depuis le 1er mars');
    expect(depuis('2026-03-18', maintenant)).toBe('depuis ce matin');
    expect(entete({ total: 3600, joues: 2, ecoules: 18 }, m, { premiere: true, premierJour: '2026-03-16', maintenant }).ligne).toBe('de taf depuis lundi, 2 jours joués sur 3');
  });

  test('chart scale and grid, bars, mean', () => {
    expect(echelle({ objectifH: 8, meilleurJour: 10 * 3600 })).toEqual({ heures: 10.5, grille: [2, 4, 6, 8, 10] });
    expect(echelle({ objectifH: 12, meilleurJour: 3600 })).toEqual({ heures: 13, grille: [4, 8, 12] });
    expect(echelle({ objectifH: 2, meilleurJour: 0 })).toEqual({ heures: 4, grille: [2] });
    expect(echelle({ objectifH: 2, meilleurJour: 0, premiere: true })).toEqual({ heures: 3, grille: [2] });
    expect(echelle({ objectifH: 12, meilleurJour: 0, premiere: true }).grille).toEqual([2, 4, 6, 8]);
    const m = { annee: 2026, mois: 2 };
    const barres = barresDuMois(m, new Map([['2026-03-02', 9 * 3600], ['2026-03-03', 30]]), maintenant, 8);
    expect(barres).toHaveLength(31);
    expect(barres[1]).toMatchObject({ genre: 'orange', etiquette: 'lun. 2' });
    expect(barres[2].genre).toBe('pale');
    expect(barres[8].etiquette).toBe('9');
    expect(barres[17].aujourdhui).toBe(true);
    expect(barres[20]).toMatchObject({ futur: true, bulle: '21 mars : à venir' });
    expect(barres[2].bulle).toBe('3 mars : rien');
    expect(moyenne({ total: 10001, joues: 2, courant: true, restants: 13 })).toEqual({ secondes: 5000, aJouer: 13 });
  });

  test('best hours', () => {
    expect(meilleuresHeures(4, { from: 9, to: 12 }, { mois: 2 })).toBe("Tes meilleures heures s'affichent après 7 jours joués. Encore **3**.");
    expect(meilleuresHeures(7, { from: 21, to: 25 }, { mois: 2 })).toBe('Tes meilleures heures : **de 21\u00a0h à 24\u00a0h**, là où tu as le plus travaillé en mars.');
    expect(meilleuresHeures(7, { from: 12, to: 12 }, { mois: 2 })).toBeNull();
  });

  test('apps: 100 counted minutes with 80 and 40 show 67 and 33 and no "Autres"; below a minute dropped; leftover as "Autres"', () => {
    expect(appsDuMois([{ name: 'Code', seconds: 80 * 60 }, { name: 'Figma', seconds: 40 * 60 }], 100 * 60)).toEqual([{ nom: 'Code', minutes: 67 }, { nom: 'Figma', minutes: 33 }]);
    expect(appsDuMois({ Code: 50 * 60, Mail: 59, A: 120, B: 120, C: 60, D: 60 }, 100 * 60)).toEqual([
      { nom: 'Code', minutes: 50 }, { nom: 'A', minutes: 2 }, { nom: 'B', minutes: 2 }, { nom: 'C', minutes: 1 }, { nom: 'Autres', minutes: 45, autres: true },
    ]);
  });

  test('friends: seventh of eight sees rows 1 to 4 and their own with rank 7; lead lines', () => {
    const lignes = Array.from({ length: 8 }, (_, i) => ({ name: `M${i + 1}`, seconds: (10 - i) * 3600, isMe: i === 6 }));
    const a = amisDuMois(lignes);
    expect(a.lignes.map((l) => [l.rang, l.affiche])).toEqual([[1, 'M1'], [2, 'M2'], [3, 'M3'], [4, 'M4'], [7, 'Toi']]);
    expect(sansNb(a.tete)).toBe("M6 a 1 h 00 d'avance");
    expect(a.lignes[4].lettres).toBe('M7');
    expect(sansNb(amisDuMois([{ name: 'moi', seconds: 7200, isMe: true }, { name: 'Léa', seconds: 3600 }]).tete)).toBe('Tu mènes de 1 h 00 sur Léa');
    expect(amisDuMois([{ name: 'moi', seconds: 7200, isMe: true }, { name: 'Léa', seconds: 7170 }]).tete).toBe('À égalité avec Léa');
    expect(amisDuMois([{ name: 'moi', seconds: 7200, isMe: true }, { name: 'אטלייה <s>', seconds: 7170 }]).tete).toBe('À égalité avec \u2068אטלייה <s>\u2069');
    expect(amisDuMois([{ name: '', seconds: 7200 }, { name: 'x', seconds: 1, isMe: true }]).lignes[0].lettres).toBe('?');
    // A name typed with markup: its letters, not its tags'.
    expect(amisDuMois([{ name: '<b>Sam</b> Lee', seconds: 7200 }, { name: 'x', seconds: 1, isMe: true }]).lignes[0].lettres).toBe('SL');
    // "LÉ / CA" here once, "LM / CD" on every other screen: the same initials.
    expect(amisDuMois([{ name: 'Léa Martin', seconds: 7200 }, { name: 'Camille Durand', seconds: 1, isMe: true }]).lignes.map((l) => l.lettres)).toEqual(['LM', 'CD']);
  });
});

describe('the clan\'s month card', () => {
  const cinq = Array.from({ length: 5 }, (_, i) => ({ name: `M${i + 1}`, seconds: (5 - i) * 3600, isMe: i === 2 }));
  test.each([
    ['a five-member clan read', { clan: cinq, aUnClan: true, lu: true }, 'liste'],
    ['a clan whose board lists the user alone', { clan: [cinq[2]], aUnClan: true, lu: true }, 'seul'],
    ['offline with nothing kept: no figures, never "alone"', { clan: null, aUnClan: true, lu: true }, 'sans-chiffres'],
    ['the month not answered yet', { clan: null, aUnClan: true, lu: false }, 'attente'],
    ['no clan', { clan: null, aUnClan: false, lu: true }, 'sans-clan'],
  ])('%s', (_, donnees, genre) => expect(carteDesAmis(donnees).genre).toBe(genre));
});

describe('records', () => {
  const maintenant = le(2026, 3, 18);
  test('the featured record is the unreached one closest to done; the others follow in order with BATTU', () => {
    const stats = { records: { bestWeek: { seconds: 40 * 3600, from: '2026-02-09' }, bestDay: { seconds: 10 * 3600, date: '2026-03-16' }, longestBlock: { seconds: 7200, date: '2026-03-01' } } };
    const mirror = { week: { countedSeconds: 30 * 3600 }, earliestStart: { minutes: 6 * 60 + 5, date: '2026-03-17' }, mostTokens: { tokens: 1200000, date: '2026-03-10' }, broken: ['longestBlock'] };
    const r = records({ stats, mirror, aujourdhui: 5 * 3600, maintenant });
    expect(r.vedette.titre).toBe('Meilleure semaine');
    expect(sansNb(r.vedette.etat)).toBe('il manque 10 h 00');
    expect(r.autres.map((x) => [x.titre, x.battu])).toEqual([['Meilleure journée', false], ['Plus longue session', true], ['Plus tôt au taf', false], ['Record de tokens', false]]);
    expect(r.autres[0].date).toBe('lundi');
    expect(sansNb(r.autres[2].texte)).toBe('6 h 05');
    const jourProche = records({ stats, mirror, aujourdhui: 9 * 3600, maintenant });
    expect(jourProche.vedette.titre).toBe('Meilleure journée');
    const tousBattus = records({ stats, mirror: { week: { countedSeconds: 50 * 3600 } }, aujourdhui: 11 * 3600, maintenant });
    expect([tousBattus.vedette.titre, tousBattus.vedette.etat]).toEqual(['Meilleure semaine', 'battu']);
    const premiere = records({ stats, mirror, aujourdhui: 0, maintenant, premiere: true });
    expect(premiere.vedette.titre).toBe('Meilleure journée');
    expect(premiere.autres.map((x) => x.titre)).toContain('Meilleure semaine');
    expect(records({ stats: {}, mirror: {}, maintenant }).vide).toBe(true);
  });
});

describe('trophies', () => {
  const liste = [
    { id: 'zz', rarity: 'epic', fr: 'Zèbre', earned: true, ownedPercent: 3 },
    { id: 'centurion', rarity: 'rare', en: 'Centurion', progress: { value: 99.6, target: 100 } },
    { id: 'millier', rarity: 'legendary', earned: true, ownedPercent: 1.2 },
    { id: 'boss', rarity: 'legendary', earned: true, ownedPercent: 0.8 },
    { id: 'intouchable', rarity: 'mythic', progress: { value: 3, target: 10 }, secret: true },
    { id: 'g1', rarity: 'common', group: 'g', level: 1, progress: { value: 1, target: 10 } },
    { id: 'g2', rarity: 'common', group: 'g', level: 2, progress: { value: 9, target: 10 } },
  ];
  test('order, featured first, names, progress 0–99, counts', () => {
    expect(ordonner(liste).map((t) => t.id)).toEqual(['intouchable', 'millier', 'boss', 'centurion', 'zz', 'g1', 'g2']);
    expect(ordonner(liste, 'zz')[0].id).toBe('zz');
    const m = modeleTrophees({ trophies: liste, featured: 'boss', total: 76, lastWinner: { season: 3, name: 'Léa' } });
    expect(m.trophees[0].id).toBe('boss');
    expect(m.trophees.find((t) => t.id === 'centurion')).toMatchObject({ nom: 'CENTURION', progres: 99 });
    expect(m.trophees.find((t) => t.id === 'zz').nom).toBe('ZÈBRE');
    expect([m.gagnes, m.total, m.gagnant]).toEqual([3, 76, 'Saison 3 : Léa']);
    expect(progresPourcent({ progress: { value: -1, target: 5 } })).toBe(0);
    // The QG's nearest trophy read "Machine, 10 H sur 12 H": hours are written "h" everywhere.
    expect(modeleTrophees({ trophies: [{ id: 'machine', progress: { value: 10, target: 12, fr: '10 H sur 12 H' } }] }).trophees[0].texteProgres).toBe('10 h sur 12 h');
  });
  test('nearest skips secret and higher levels of a group; rarest earned by tier then owned percentage', () => {
    const vues = modeleTrophees({ trophies: liste }).trophees;
    expect(plusProche(vues).id).toBe('centurion');
    expect(plusProche(vues.filter((t) => t.id !== 'centurion')).id).toBe('g1');
    expect(plusRare(vues).id).toBe('boss');
  });
});

describe('season', () => {
  test('head, next frame, road of fifteen levels with frames, gates and hour trophies', () => {
    const m = modeleSaison({ number: 4, name: { fr: 'Saison 4' }, daysLeft: 0, end: '2026-03-31', level: 8, levelAtStart: 3 }, { niveau: 8, secondesAvantSuivant: 7200 });
    expect(teteSaison(m)).toEqual({ titre: 'Saison 4 · dernier jour', fin: 'finit le 31 mars' });
    expect(teteSaison({ ...m, restants: 2 }).titre).toBe('Saison 4 · encore 2 jours');
    expect(ligneProchainCadre(9)).toBe('Au 10, ta photo prend le cadre Cobalt');
    expect(ligneProchainCadre(8)).toBe('Au niveau 10, ta photo prend le cadre Cobalt');
    const route = routeDesNiveaux(m, {
      portes: { gates: [{ level: 10, kind: 'roomSquad', open: false }, { level: 12, kind: 'directInvites', fr: 'Invitations directes', open: true }] },
      trophees: [{ id: 'centurion', nom: 'CENTURION', heures: 100, gagne: false }],
    });
    expect(route).toHaveLength(15);
    expect(route[0].niveau).toBe(3);
    const dix = route.find((r) => r.niveau === 10);
    expect(dix.cadre).toBe('Niveau 10 : cadre Cobalt');
    expect(dix.deblocages[0]).toMatchObject({ nom: 'Ton escouade', bulle: 'Niveau 10 : Lance ton escouade dans le lobby, à 240\u00a0h' });
    expect(route.find((r) => r.niveau === 12).deblocages[0]).toMatchObject({ nom: 'Invitations directes', bulle: 'Invitations directes' });
    // A sentence never stands on the road: its column is a fifteenth of the width.
    const quinze = routeDesNiveaux(m, { portes: { gates: [{ level: 15, kind: 'directInvites', open: false }] } }).find((r) => r.niveau === 15);
    expect(quinze.deblocages[0]).toMatchObject({ nom: 'Invitations directes', bulle: expect.stringContaining('ton pote entre dans le clan sans attendre le chef') });
    const cent = route.find((r) => r.trophees.length);
    expect(cent.heures <= 100 && 100 < route[route.indexOf(cent) + 1].heures).toBe(true);
    expect(cent.trophees[0].texte).toBe('À 100 heures.');
  });
});

describe('day view', () => {
  const cle = '2026-03-04';
  const j0 = minuitDe(cle);
  const h = (x) => j0 + x * 3600;
  const record = {
    date: cle,
    sessions: [{ start: h(9), end: h(12), seconds: 3 * 3600, intervals: [{ start: h(9), end: h(12) }] }],
    lostSpans: [{ start: h(10), end: h(10) + 300, place: 'youtube.com' }],
    redScreens: [{ start: h(11), end: h(11) + 200, delay: 180 }],
    wasted: 300,
  };
  test('figures of a past day and an empty one; arrows', () => {
    const m = modeleDuJour(record, { maintenant: h(30) });
    const c = chiffresDuJour(m, { aujourdhui: false, valeurHeure: 120 });
    expect(sansNb(c.perdu)).toBe('5 min perdues, retirées de ton total, environ 10 € (estimation).');
    expect(sansNb(chiffresDuJour(m, { aujourdhui: false }).perdu)).toBe('5 min perdues, retirées de ton total.');
    expect(chiffresDuJour(modeleDuJour({ date: cle }, { maintenant: h(30) }), { aujourdhui: false }).vide).toBe("Ce jour-là n'a pas été compté sur ce PC.");
    expect(chiffresDuJour(modeleDuJour({ date: cle }, { maintenant: h(10) }), { aujourdhui: true }).vide).toBe('Ta bande se remplit minute par minute dès que tu travailles.');
    // Today before any work: "Sur quoi" says why it is empty, and nothing lost is no loss.
    const vide = chiffresDuJour(modeleDuJour({ date: cle }, { maintenant: h(10) }), { aujourdhui: true });
    expect([vide.sansApps, vide.sansPerte, vide.perdu]).toEqual(['Tes apps s\'affichent ici dès ta première minute comptée.', true, 'Aucune minute perdue, rien retiré de ton total.']);
    expect([c.sansApps, c.sansPerte]).toEqual(['', false]);
    expect(flechesDuJour(0)).toEqual({ avant: true, apres: false });
    expect(flechesDuJour(27)).toEqual({ avant: false, apres: true });
  });
  test('replay: 10 s from the first work to the last, a fall tone and a red-screen tone at their places', () => {
    const m = modeleDuJour(record, { maintenant: h(30) });
    const p = planRelecture(m);
    expect([p.debut, p.fin]).toEqual([h(9), h(12)]);
    expect(p.sons.map((x) => [Math.round(x.ms), x.genre])).toEqual([[3333, 'chute'], [6667, 'rouge']]);
    expect(positionTete(p, 5000)).toBe(h(10.5));
    expect(positionTete(p, 10600)).toBe(h(12));
    expect(positionTete(p, 10701)).toBeNull();
    const aujourdhui = modeleDuJour(record, { maintenant: h(11.5) });
    expect(planRelecture(aujourdhui).fin).toBe(h(11.5));
    expect(planRelecture(modeleDuJour({ date: cle }, { maintenant: h(30) }))).toBeNull();
  });
});

describe('week hour by hour', () => {
  test('stored days first, the week\'s blocks for the others, one axis, deep sessions', () => {
    const lundi = '2026-03-02';
    const j = (cle, x) => minuitDe(cle) + x * 3600;
    const fichiers = { '2026-03-02': { date: '2026-03-02', sessions: [{ start: j('2026-03-02', 7), end: j('2026-03-02', 9), seconds: 7200, intervals: [{ start: j('2026-03-02', 7), end: j('2026-03-02', 9) }] }] } };
    const jours = [{ date: '2026-03-03', blocs: [{ debut: 14, fin: 21.5 }] }];
    const { modeles, axe } = modelesDeSemaine(lundi, { fichiers, jours, maintenant: j('2026-03-04', 12) });
    expect(axe).toEqual({ a0: 7, a1: 23 });
    expect(modeles[1].workSeconds).toBe(7.5 * 3600);
    expect(modeles[3].futur).toBe(true);
    expect(modeles.every((m) => m.a0 === 7 && m.a1 === 23)).toBe(true);
    expect(sessionsProfondes(modeles).phrase).toBe('2 sessions de 50 min et plus sans décrocher, la plus longue 7\u00a0h\u00a030');
  });
  // It once read "0 h 00 travail compté / 0 min temps perdu" (this PC) beside "1 h 23 retirés de ton total"
  // and the account's apps, while the week view said 25 h: totals now come from the account, and when
  // this PC's own days draw the bands a note says which figures are whose.
  test.each([
    ['this PC stored a day', { '2026-03-02': { date: '2026-03-02', sessions: [{ start: minuitDe('2026-03-02') + 9 * 3600, end: minuitDe('2026-03-02') + 9.5 * 3600, seconds: 1800 }] } }, 'Temps perdu sur ce PC', true],
    ['this PC stored only an empty day', { '2026-03-03': { date: '2026-03-03' } }, 'Temps perdu', false],
    ['only the account\'s blocks', {}, 'Temps perdu', false],
  ])('the week\'s figures and their source: %s', (_, fichiers, titre, note) => {
    const m = modeleSemaine({ days: [{ date: '2026-03-02', seconds: 90000, won: true }], lost: { seconds: 4980 } }, { aujourdhui: '2026-03-04' });
    const semaine = modelesDeSemaine('2026-03-02', { fichiers, jours: m.jours, maintenant: minuitDe('2026-03-04') + 12 * 3600 });
    expect(resumeDeSemaineTravail(semaine)).toBeLessThan(3600);
    expect(tempsDuJour(m.jours[0], semaine.modeles[0])).toBe(90000);
    const f = sourcesDeLaSemaine(m, semaine);
    expect([f.travail, f.perdu, f.titrePerdu, f.note !== '']).toEqual([90000, 4980, titre, note]);
  });
});
