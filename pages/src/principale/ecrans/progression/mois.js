// The month view's rules: navigation, figures, sentences, chart scale, best
// hours, apps and the clan's month. Pure: today and the replies are given.
import { addMonths, differenceInCalendarMonths, getDaysInMonth } from 'date-fns';
import { NBSP, dureeBas, heureRonde, initiales, isole } from '../../../shared/formats.js';
import { cleDuJour, dateDeCle, jourAvant, lundiDeLaSemaine } from '../../../shared/jours.js';
import { MOIS, MOIS_COURTS, JOURS, JOURS_COURTS, nombreOu, texteOu, liste, s, majuscule, heuresEtMinutes, numeroDuJour } from '../../logique/progression/textes.js';
import { tr, trCle, trDe, francais } from '../../../shared/traduction.js';

// ---------- the chosen month ----------

export const moisDe = (date) => ({ annee: date.getFullYear(), mois: date.getMonth() });
export const cleDuMois = (m) => `${m.annee}-${String(m.mois + 1).padStart(2, '0')}`;
const debutDuMois = (m) => new Date(m.annee, m.mois, 1, 12);
const ecartDeMois = (a, b) => differenceInCalendarMonths(debutDuMois(a), debutDuMois(b));
export const decaler = (m, n) => moisDe(addMonths(debutDuMois(m), n));
export const longueurDuMois = (m) => getDaysInMonth(debutDuMois(m));

// "‹" while later than twelve months back and later than the first day's month; "›" up to now.
export function navigation(m, maintenant, premierJour = null) {
  const courant = moisDe(maintenant);
  let avant = ecartDeMois(m, decaler(courant, -12)) > 0;
  if (premierJour) avant = avant && ecartDeMois(m, moisDe(dateDeCle(premierJour))) > 0;
  return { avant, apres: ecartDeMois(m, courant) < 0 };
}

export function titreDuMois(m, maintenant) {
  return majuscule(MOIS[m.mois]) + (m.annee === maintenant.getFullYear() ? '' : ` ${m.annee}`);
}

// ---------- data ----------

export const compteDuJour = (d) => Math.max(0, nombreOu(d?.realSeconds, nombreOu(d?.seconds, 0)));

// The days of the month from the month reply (when it carries `code`), else from the 90-day statistics.
export function joursDuMois(m, reponseMois, stats90) {
  const cle = cleDuMois(m);
  const source = reponseMois && typeof reponseMois === 'object' && 'code' in reponseMois ? reponseMois.days : stats90?.days;
  const parDate = new Map();
  for (const d of liste(source)) if (typeof d?.date === 'string' && d.date.startsWith(cle + '-')) parDate.set(d.date, compteDuJour(d));
  return parDate;
}

export function chiffres(m, parDate, maintenant) {
  const longueur = longueurDuMois(m);
  const courant = ecartDeMois(m, moisDe(maintenant)) === 0;
  const ecoules = courant ? maintenant.getDate() : longueur;
  const total = [...parDate.values()].reduce((t, x) => t + x, 0);
  const joues = [...parDate.values()].filter((x) => x >= 60).length;
  return { total, joues, ecoules, restants: longueur - ecoules, longueur, courant };
}

// First-week mode: the current month, its data there, 1 to 7 days played in the 90-day statistics.
export function premiereSemaine({ courant, donnees, joues90 }) {
  return courant && donnees && joues90 >= 1 && joues90 <= 7;
}

// ---------- words ----------

// "aujourd'hui", a weekday (1 to 6 days back, not before this week's Monday), else "<d> <short month>".
export function motsDuJour(cle, maintenant) {
  const aujourdhui = cleDuJour(maintenant);
  if (cle === aujourdhui) return { genre: 'aujourdhui', texte: trDe('TodayView', 'today') };
  const d = dateDeCle(cle);
  const ecart = Math.round((dateDeCle(aujourdhui) - d) / 86400000);
  if (ecart >= 1 && ecart <= 6 && cle >= lundiDeLaSemaine(maintenant)) return { genre: 'jour', texte: JOURS[d.getDay()] };
  return { genre: 'date', texte: `${numeroDuJour(d.getDate())} ${MOIS_COURTS[d.getMonth()]}` };
}

export function depuis(cle, maintenant) {
  const m = motsDuJour(cle, maintenant);
  if (m.genre === 'aujourdhui') return tr('since this morning');
  if (m.genre === 'jour') return tr('since %@', m.texte);
  return tr('since %@', francais ? `le ${m.texte}` : m.texte);
}

// ---------- heading ----------

export function entete({ total, joues, ecoules }, m, { premiere = false, premierJour = null, maintenant }) {
  if (premiere && premierJour) {
    const depuisPremier = Math.round((dateDeCle(cleDuJour(maintenant)) - dateDeCle(premierJour)) / 86400000);
    return { total: heuresEtMinutes(total), ligne: trCle('of work %@, %lld days played of %@', joues, depuis(premierJour, maintenant), Math.max(joues, depuisPremier + 1)) };
  }
  return { total: heuresEtMinutes(total), ligne: trCle('of work in %@, %lld days played of %@', joues, MOIS[m.mois], Math.max(1, ecoules)) };
}

const nomDuMoisCle = (cle, maintenant) => {
  const [a, mm] = String(cle).split('-').map(Number);
  return MOIS[mm - 1] + (a === maintenant.getFullYear() ? '' : ` ${a}`);
};

// The best-month sentence ("**" marks bold) and the bar (total ÷ best, or null).
export function phraseMeilleurMois(meilleur, m, f, maintenant) {
  const sec = nombreOu(meilleur?.seconds, 0);
  const cle = texteOu(meilleur?.month);
  if (!meilleur || sec <= 0 || !cle) return { phrase: '', barre: null };
  if (cle === cleDuMois(m)) return { phrase: tr('It’s your best month.'), barre: null };
  const nom = nomDuMoisCle(cle, maintenant);
  const barre = Math.min(1, f.total / sec);
  if (f.total >= sec) {
    return { phrase: f.courant ? tr('Your best month so far. Before, it was %@: **%@**.', isole(nom), heuresEtMinutes(sec)) : tr('More than your best month before, %@: **%@**.', isole(nom), heuresEtMinutes(sec)), barre };
  }
  let phrase = tr('Your best month is %@: **%@**.', isole(nom), heuresEtMinutes(sec));
  if (f.courant) {
    const ecart = heuresEtMinutes(sec - f.total);
    phrase += ' ' + (f.restants === 0 ? tr('**%@** more today to beat it.', ecart) : trCle('**%@** more in %lld days to beat it.', f.restants, ecart));
  }
  return { phrase, barre };
}

export function secondeLigne({ premiere, topSemaine, meilleur, m, f, maintenant }) {
  if (premiere) {
    const top = typeof topSemaine === 'number' && topSemaine <= 50 ? `${tr('Top %@ of Kavro this week.', francais ? `${Math.round(topSemaine)}${NBSP}%` : `${Math.round(topSemaine)}%`)} ` : '';
    return { phrase: `${top}${tr('Your 1st week ends on Sunday evening.')}`, barre: null };
  }
  return phraseMeilleurMois(meilleur, m, f, maintenant);
}

// ---------- chart ----------

export function echelle({ objectifH, meilleurJour, premiere = false }) {
  const h = Math.max(objectifH + 1, nombreOu(meilleurJour, 0) / 3600 + 0.5, premiere ? 0 : 4);
  if (premiere) return { heures: h, grille: [2, 4, 6, 8].filter((g) => g < h) };
  const pas = h > 12 ? 4 : 2;
  const grille = [];
  for (let g = pas; g < h; g += pas) grille.push(g);
  return { heures: h, grille };
}

// The bars of a normal month: one per day.
export function barresDuMois(m, parDate, maintenant, objectifH) {
  const aujourdhui = cleDuJour(maintenant);
  return Array.from({ length: longueurDuMois(m) }, (_, i) => {
    const cle = `${cleDuMois(m)}-${String(i + 1).padStart(2, '0')}`;
    const d = dateDeCle(cle);
    const sec = parDate.get(cle) ?? 0;
    const futur = cle > aujourdhui;
    const lundi = d.getDay() === 1;
    return {
      cle, jour: i + 1, secondes: sec, futur, aujourdhui: cle === aujourdhui,
      genre: futur || sec < 60 ? 'pale' : sec >= objectifH * 3600 ? 'orange' : 'sombre',
      etiquette: lundi ? (i < 7 ? `${JOURS_COURTS[1]} ${i + 1}` : String(i + 1)) : '',
      bulle: tr('%@: %@', `${numeroDuJour(i + 1)} ${MOIS[m.mois]}`, futur ? tr('to come') : sec >= 60 ? dureeBas(sec) : tr('nothing')),
    };
  });
}

// TA MOYENNE: the mean of the days played, rounded down; the days still to play.
export function moyenne(f) {
  return {
    secondes: f.joues ? Math.floor(f.total / f.joues) : 0,
    aJouer: f.courant ? f.restants : 0,
  };
}

export const texteMoyenne = (sec) => tr('YOUR AVERAGE %@', heuresEtMinutes(sec).toUpperCase());
export const texteAJouer = (n) => trCle('%lld days to play', n);

// First-week columns: Monday to Sunday of this week.
export function colonnesPremiereSemaine(parDate, maintenant, premierJour, objectifH) {
  const lundi = lundiDeLaSemaine(maintenant);
  const aujourdhui = cleDuJour(maintenant);
  return Array.from({ length: 7 }, (_, i) => {
    const cle = jourAvant(-i, dateDeCle(lundi));
    const sec = parDate.get(cle) ?? 0;
    const avantKavro = premierJour && cle < premierJour;
    return {
      cle, secondes: sec, aujourdhui: cle === aujourdhui, futur: cle > aujourdhui,
      avantKavro, etiquette: avantKavro ? tr('%@ before Kavro', JOURS[dateDeCle(cle).getDay()]) : JOURS_COURTS[dateDeCle(cle).getDay()],
      orange: sec >= objectifH * 3600,
    };
  });
}

// ---------- best hours ----------

export function meilleuresHeures(joues, fenetre, m) {
  if (joues < 7) return tr('Your best hours show after 7 days played. **%@** more.', 7 - joues);
  const de = nombreOu(fenetre?.from, null);
  const a = nombreOu(fenetre?.to, null);
  if (de === null || a === null || !(a > de)) return null;
  const h = (x) => heureRonde(x);
  return tr('Your best hours: **from %@ to %@**, where you worked most in %@.', h(de), h(Math.min(24, a)), MOIS[m.mois]);
}

// ---------- apps ----------

// Apps in whole minutes (under a minute dropped), scaled down when they exceed the month's minutes;
// the first four, then "Autres" with what is left of the month.
export function appsDuMois(apps, totalSecondes) {
  const lignes = (Array.isArray(apps) ? apps.map((a) => [texteOu(a?.name ?? a?.nom), nombreOu(a?.seconds ?? a?.secondes, 0)])
    : Object.entries(apps && typeof apps === 'object' ? apps : {}).map(([n, sec]) => [n, nombreOu(sec, 0)]))
    .map(([nom, sec]) => ({ nom, minutes: Math.floor(sec / 60) }))
    .filter((a) => a.nom && a.minutes >= 1)
    .sort((a, b) => b.minutes - a.minutes || a.nom.localeCompare(b.nom));
  const total = Math.floor(nombreOu(totalSecondes, 0) / 60);
  const somme = lignes.reduce((t, a) => t + a.minutes, 0);
  if (somme > total && somme > 0) {
    for (const a of lignes) a.minutes = Math.floor((a.minutes * total) / somme);
    let manque = total - lignes.reduce((t, a) => t + a.minutes, 0);
    for (let i = 0; manque > 0 && lignes.length; i = (i + 1) % lignes.length, manque--) lignes[i].minutes += 1;
  }
  const quatre = lignes.slice(0, 4);
  const reste = total - quatre.reduce((t, a) => t + a.minutes, 0);
  return reste > 0 ? [...quatre, { nom: tr('Others'), minutes: reste, autres: true }] : quatre;
}

// ---------- the clan's month ----------

// The initials every other screen shows for a member ("LM" for Léa Martin), "?" without a name.
const deuxLettres = (nom) => initiales(nom) || '?';

// Rows ranked from 1, cut to five (the first four and the user when the user ranks beyond five), and the lead line.
// The clan's month card: the members' rows once the board is read; never a
// card that says the user is alone when the board could not be read.
// clan: the board's rows, or null when it was not read; lu: the month's reply came.
export function carteDesAmis({ clan, aUnClan, lu }) {
  if (!aUnClan) return { genre: 'sans-clan' };
  if (Array.isArray(clan) && clan.length > 1) return { genre: 'liste', ...amisDuMois(clan) };
  if (Array.isArray(clan)) return { genre: 'seul' };
  return { genre: lu ? 'sans-chiffres' : 'attente' };
}

export function amisDuMois(lignes) {
  const tries = liste(lignes).filter((l) => typeof l === 'object')
    .map((l) => ({ nom: texteOu(l.name), secondes: Math.max(0, nombreOu(l.seconds, 0)), moi: l.isMe === true }))
    .sort((a, b) => b.secondes - a.secondes)
    .map((l, i) => ({ ...l, rang: i + 1, lettres: deuxLettres(l.nom), affiche: l.moi ? tr('You') : l.nom, moi: l.moi === true }));
  const moi = tries.find((l) => l.moi);
  const montres = moi && moi.rang > 5 ? [...tries.slice(0, 4), moi] : tries.slice(0, 5);
  const tete = tries[0]?.secondes ?? 0;
  for (const l of montres) l.part = tete > 0 ? l.secondes / tete : 0;
  return { lignes: montres, tete: moi ? ligneDeTete(tries, moi) : '' };
}

function ligneDeTete(tries, moi) {
  if (moi.rang === 1) {
    const suivant = tries[1];
    if (!suivant) return '';
    const ecart = moi.secondes - suivant.secondes;
    return ecart >= 60 ? tr('You lead %@ by %@', isole(suivant.nom), dureeBas(ecart)) : tr('Level with %@', isole(suivant.nom));
  }
  const devant = tries[moi.rang - 2];
  const ecart = devant.secondes - moi.secondes;
  return ecart >= 60 ? tr('%@ is %@ ahead', isole(devant.nom), dureeBas(ecart)) : tr('Level with %@', isole(devant.nom));
}
