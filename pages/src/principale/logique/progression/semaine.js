// The week screen's model: api/week {offset} turned into the texts and rows the
// week views draw. Pure: "today" is given.
import { NBSP, dureeBas, milliers as grouper, ordinal } from '../../../shared/formats.js';
import { dateDeCle, jourAvant, lundiDeLaSemaine } from '../../../shared/jours.js';
import { MOIS, nombreOu, texteOu, liste, s, heuresOuMinutes, heuresEtMinutes, euros } from './textes.js';
import { phraseSerie } from '../../verdicts/verdict-jour.js';
import { tr, trCle, francais } from '../../../shared/traduction.js';
import { semaineGagnee } from './regle-semaine.js';

export const JOURS_SEMAINE = tr('MON TUE WED THU FRI SAT SUN').split(' ');
export const LIBELLES_ETAT = { g: tr('WON'), p: tr('LOST'), n: tr('UNDER WAY'), f: tr('TO COME'), q: tr('NEARLY'), o: tr('REST') };

// "6 AU 12 OCTOBRE", across months "28 SEPTEMBRE AU 4 OCTOBRE".
export function titreSemaine(lundi) {
  const d = dateDeCle(lundi);
  const dimanche = dateDeCle(jourAvant(-6, d));
  const mois = (x) => MOIS[x.getMonth()].toUpperCase();
  if (d.getMonth() === dimanche.getMonth()) return tr('%@ TO %@', d.getDate(), `${dimanche.getDate()} ${mois(dimanche)}`);
  return tr('%@ TO %@', `${d.getDate()} ${mois(d)}`, `${dimanche.getDate()} ${mois(dimanche)}`);
}

// A list of {name|site|host, seconds} or a map name → seconds, sorted by time.
export function lignesDeTemps(v) {
  const paires = Array.isArray(v)
    ? v.filter((x) => x && typeof x === 'object').map((x) => [texteOu(x.name ?? x.site ?? x.host ?? x.nom), nombreOu(x.seconds ?? x.secondes, 0)])
    : v && typeof v === 'object' ? Object.entries(v).map(([n, sec]) => [n, nombreOu(sec, 0)]) : [];
  return paires.filter(([n, sec]) => n && sec > 0).map(([nom, secondes]) => ({ nom, secondes }))
    .sort((a, b) => b.secondes - a.secondes || a.nom.localeCompare(b.nom));
}

// Lost sites in minutes: the first four; when the week's lost time exceeds the sum of
// every listed site by 60 s or more, the first three and "Autres" with the rest.
export function lieuxPerdus(sites, perduSecondes) {
  const tous = lignesDeTemps(sites);
  const somme = tous.reduce((t, x) => t + x.secondes, 0);
  const enMinutes = (x) => ({ nom: x.nom, minutes: Math.round(x.secondes / 60) });
  if (nombreOu(perduSecondes, 0) - somme >= 60) {
    const trois = tous.slice(0, 3);
    const reste = perduSecondes - trois.reduce((t, x) => t + x.secondes, 0);
    return [...trois.map(enMinutes), { nom: tr('Others'), minutes: Math.round(reste / 60), autres: true }];
  }
  return tous.slice(0, 4).map(enMinutes);
}

// The words the AI agents wrote: "1,3 million de mots", "2 millions de mots", "12 000 mots";
// "1.3 million words". French keeps "million" singular below two, English never does.
export function motsIA(n) {
  const v = nombreOu(n, 0);
  if (v >= 1e6) {
    const m = Math.round(v / 1e5) / 10;
    const texte = Number.isInteger(m) ? String(m) : m.toFixed(1);
    if (!francais) return tr('%@ million words', texte);
    return tr(m >= 2 ? '%@ million words' : '%@ million word', texte.replace('.', ','));
  }
  const milliers = Math.round(v / 1000) * 1000;
  if (milliers <= 0) return null;
  return tr('%@ words', grouper(milliers));
}

// One day's state letter: n today, f future, o not a work day, g won with time, q nearly with time, else p.
export function etatDuJour(jour, aujourdhui) {
  if (jour.date === aujourdhui) return 'n';
  if (jour.date > aujourdhui) return 'f';
  if (!jour.travail) return 'o';
  if (jour.gagne && jour.secondes > 0) return 'g';
  if (jour.presque && jour.secondes > 0) return 'q';
  return 'p';
}

// The mark of a day in the week strip: t today, w won, q nearly, else empty.
export const marqueDuJour = (etat, gagne) => (etat === 'n' ? (gagne ? 'w' : 't') : etat === 'g' ? 'w' : etat === 'q' ? 'q' : '');

// "Journées gagnées" line of the stats view; `tenues`: the days won or nearly won.
export function phraseJourneesGagnees({ tenues, cible, serie, restants, enCours }) {
  const e = (n) => (francais ? `${n}e` : ordinal(n));
  if (semaineGagnee(tenues, cible)) return tr('Week won: %@ week in a row.', e(Math.max(1, serie)));
  if (enCours && cible > 0 && restants >= cible - tenues) return tr('%@ more by Sunday to win the week, your %@ in a row.', cible - tenues, e(serie + 1));
  if (tenues === 0 && !enCours) return tr('No day won.');
  return tr('It took %@: the streak starts again next week.', cible);
}

// The week model. `options`: aujourdhui (day key), objectifJour (s), joursTravail (profile, 0 = Sunday…),
// blocsDuJour (today's blocks from the counter model, {debut, fin} hours).
export function modeleSemaine(raw, { aujourdhui, objectifJour = 28800, joursTravail = [1, 2, 3, 4, 5], blocsDuJour = null, decalage = 0 } = {}) {
  const r = raw && typeof raw === 'object' ? raw : {};
  const donnes = liste(r.days).filter((d) => typeof d === 'object' && typeof d.date === 'string');
  const lundi = donnes.length ? lundiDeLaSemaine(dateDeCle(donnes[0].date)) : jourAvant(-7 * decalage, dateDeCle(lundiDeLaSemaine(dateDeCle(aujourdhui))));
  const jours = JOURS_SEMAINE.map((j, i) => {
    const date = jourAvant(-i, dateDeCle(lundi));
    const d = donnes.find((x) => x.date === date) ?? {};
    const travail = typeof d.workDay === 'boolean' ? d.workDay : joursTravail.includes(dateDeCle(date).getDay());
    const secondes = Math.max(0, nombreOu(d.seconds, 0));
    const jour = {
      j, date, jourDuMois: dateDeCle(date).getDate(), secondes, travail,
      gagne: d.won === true, presque: d.nearly === true, declare: nombreOu(d.manualSeconds, 0),
      blocs: date === aujourdhui && blocsDuJour ? blocsDuJour : liste(d.blocks).map((b) => ({ debut: nombreOu(b.start, 0), fin: nombreOu(b.end, 0) })).filter((b) => b.fin > b.debut),
    };
    jour.etat = etatDuJour(jour, aujourdhui);
    // A day off with time reads as the week verdict says it: "1 h 00 · hors jours de travail".
    jour.libelle = jour.etat === 'o' && secondes > 0 ? tr('OUTSIDE WORK DAYS') : LIBELLES_ETAT[jour.etat];
    jour.temps = secondes > 0 ? heuresEtMinutes(secondes) : '';
    jour.vide = secondes > 0 ? '' : jour.etat === 'f' ? '' : '—';
    jour.marque = marqueDuJour(jour.etat, jour.gagne);
    return jour;
  });
  const total = nombreOu(r.seconds ?? r.totalSeconds, jours.reduce((t, x) => t + x.secondes, 0));
  const cible = nombreOu(r.targetDays, 5);
  // Counted from the days the view draws (the QG's streak card counts the same marks); the
  // reply's wonDays only when it sends no days.
  const gagnees = donnes.length ? jours.filter((x) => x.etat === 'g' || (x.etat === 'n' && x.gagne)).length : nombreOu(r.wonDays, 0);
  const presque = jours.filter((x) => x.etat === 'q' || (x.etat === 'n' && !x.gagne && x.presque)).length;
  const tenues = gagnees + presque;
  const serie = nombreOu(r.streakWeeks ?? r.streak, 0);
  const objectif = nombreOu(r.goalSeconds, cible * objectifJour);
  const perdu = r.lost && typeof r.lost === 'object' ? r.lost : {};
  const perduSecondes = nombreOu(perdu.seconds, 0);
  const enCours = jours.some((x) => x.etat === 'n');
  const restants = jours.filter((x) => (x.etat === 'n' && !x.gagne && !x.presque) || (x.etat === 'f' && x.travail)).length;
  const ai = r.ai && typeof r.ai === 'object' ? r.ai : {};
  return {
    lundi,
    titre: titreSemaine(lundi),
    total, totalTexte: heuresOuMinutes(total), objectif, objectifTexte: heuresOuMinutes(objectif),
    gagnees, presque, tenues, cible, serie, jours,
    marques: jours.map((x) => x.marque),
    reposAujourdhui: jours.some((x) => x.etat === 'n' && !x.travail),
    phraseSerie: enCours ? phraseSerie(jours.map((x) => ({ date: x.date, travail: x.travail, etat: x.marque === 'w' ? 'w' : x.marque === 'q' ? 'q' : '' })), serie, aujourdhui) : '',
    phraseGagnees: phraseJourneesGagnees({ tenues, cible, serie, restants, enCours }),
    perdu: {
      secondes: perduSecondes, eur: nombreOu(perdu.eur, 0),
      semaineDerniere: nombreOu(perdu.lastWeekSeconds, 0), semaineDerniereEur: nombreOu(perdu.lastWeekEur, 0),
    },
    lieuxPerdus: lieuxPerdus(r.lostSites ?? perdu.sites, perduSecondes),
    apps: lignesDeTemps(r.apps).slice(0, 10),
    sites: lignesDeTemps(r.sites).slice(0, 10),
    mots: motsIA(ai.words),
    jetons: nombreOu(ai.tokens, 0),
    verrou: r.locked === true,
    declare: nombreOu(r.manualSeconds, 0),
    enCours,
  };
}

// The first four apps (or sites) in minutes.
export const quatreEnMinutes = (lignes) => lignes.slice(0, 4).map((x) => ({ nom: x.nom, minutes: Math.round(x.secondes / 60) }));

// "<€> € perdus cette semaine" comparisons of the stats view.
export function lignePerduSemaine(p) {
  if (p.secondes < 60) return tr('No minute lost this week.');
  const minutes = Math.floor(p.secondes / 60);
  let t = p.eur > 0 ? trCle('%@ lost, taken off your total, that is %@.', minutes, dureeBas(p.secondes), tr('€%@', euros(p.eur))) : trCle('%@ lost, taken off your total.', minutes, dureeBas(p.secondes));
  if (p.semaineDerniere >= 60) t += ' ' + tr('The week before: %@.', p.semaineDerniereEur > 0 ? `${dureeBas(p.semaineDerniere)}, ${tr('€%@', euros(p.semaineDerniereEur))}` : dureeBas(p.semaineDerniere));
  return t;
}
