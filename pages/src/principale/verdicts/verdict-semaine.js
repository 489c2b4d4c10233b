// The week verdict and the season recap: api/week-verdict turned into the
// overlays' models, the choice of which one shows, and their seen marks.
import { dureeBas, isole } from '../../shared/formats.js';
import { lireStockageJson, ecrireStockage } from '../../shared/stockage.js';
import { nombreOu, texteOu, liste, s, heuresOuMinutes, jourMois } from '../logique/progression/textes.js';
import { cadreFranchi } from '../logique/progression/niveaux.js';
import { tr, trCle } from '../../shared/traduction.js';

export const CLE_VUS = 'kavro-307-verdicts-vus';
export const VUS_MAX = 30;

const nomFr = (n) => (n && typeof n === 'object' ? texteOu(n.fr, texteOu(n.en)) : texteOu(n));

function etatDuJour(d) {
  if (!d.travail) return d.sec > 0 ? 'hors' : 'repos';
  if (d.gagne && d.sec > 0) return 'gagnee';
  if (d.presque && d.sec > 0) return 'presque';
  return 'rate';
}

export function recapSaison(v) {
  if (!v || typeof v !== 'object' || !v.from) return null;
  const paire = (x) => (x && typeof x === 'object' ? { rang: nombreOu(x.rank, 0), de: nombreOu(x.of, 0) } : null);
  return {
    cle: texteOu(v.key, v.from), debut: v.from, fin: texteOu(v.to), nom: nomFr(v.name), sec: nombreOu(v.seconds, 0),
    niveauDebut: nombreOu(v.level?.start, 0), niveauFin: nombreOu(v.level?.end, 0),
    rangMembre: nombreOu(v.rank, 0), membres: nombreOu(v.members, 0), clanNom: texteOu(v.clanName), rangClan: nombreOu(v.clan, 0),
    suivante: v.next && typeof v.next === 'object' ? { nom: nomFr(v.next.name), debut: texteOu(v.next.from) } : null,
    montrer: v.show === true, tous: paire(v.everyone), salle: paire(v.room),
  };
}

// The model, or null unless `days` is a list and `week` a text.
export function modeleVerdictSemaine(raw) {
  if (!raw || typeof raw !== 'object' || !Array.isArray(raw.days) || typeof raw.week !== 'string') return null;
  const objectifSec = nombreOu(raw.hoursGoal, 8) * 3600;
  const jours = raw.days.filter((d) => d && typeof d === 'object').map((d) => {
    const jour = {
      date: texteOu(d.date), dow: nombreOu(d.dow, 0), sec: Math.max(0, nombreOu(d.seconds, 0)),
      travail: d.workDay !== false, gagne: d.won === true, presque: d.nearly === true,
      blocs: liste(d.blocks).map((b) => ({ debut: nombreOu(b.start, 0), fin: nombreOu(b.end, 0) })).filter((b) => b.fin > b.debut),
    };
    jour.etat = etatDuJour(jour);
    jour.manque = jour.etat === 'rate' || jour.etat === 'presque' ? Math.max(0, Math.ceil((objectifSec - jour.sec) / 60)) : 0;
    return jour;
  });
  const serie = raw.streak && typeof raw.streak === 'object' ? raw.streak : {};
  const clan = raw.clan && typeof raw.clan === 'object' ? raw.clan : null;
  return {
    lundi: raw.week, du: texteOu(raw.from, raw.week), au: texteOu(raw.to, jours[jours.length - 1]?.date ?? raw.week),
    sec: nombreOu(raw.seconds, jours.reduce((t, d) => t + d.sec, 0)),
    objectifSec, presqueMin: Math.round(objectifSec / 60 / 10),
    jours, joursTravail: jours.filter((d) => d.travail).length,
    gagnee: raw.won === true, compte: raw.counted !== false, montrer: raw.show === true,
    serie: { avant: nombreOu(serie.before, 0), apres: nombreOu(serie.after, 0), cassee: serie.broken === true },
    salle: raw.room && typeof raw.room === 'object' ? { rang: nombreOu(raw.room.rank, 0), de: nombreOu(raw.room.of, 0), metier: texteOu(raw.room.job) } : null,
    niveau: raw.level && typeof raw.level === 'object' ? { avant: nombreOu(raw.level.before, 0), apres: nombreOu(raw.level.after, 0) } : null,
    outils: liste(raw.tools).filter((t) => typeof t === 'object').map((t) => ({
      nom: texteOu(t.name), palier: texteOu(t.tier?.fr), depuis: texteOu(t.since), recent: nombreOu(t.recentSeconds, 0),
      suivant: t.next && typeof t.next === 'object' ? { nom: texteOu(t.next.fr ?? t.next.name), reste: nombreOu(t.next.secondsLeft, 0) } : null,
    })),
    clan: clan ? {
      nom: texteOu(clan.name), sec: nombreOu(clan.seconds, 0), membres: nombreOu(clan.members, 0), rang: nombreOu(clan.rank, 0), rangAvant: nombreOu(clan.rankBefore, 0),
      objectif: clan.goal && typeof clan.goal === 'object' ? { cible: nombreOu(clan.goal.target, 0), heures: nombreOu(clan.goal.hours, 0), atteint: clan.goal.reached === true } : null,
    } : null,
    saison: recapSaison(raw.season),
  };
}

// ---------- which overlay, and the seen marks ----------

export function lireVus() {
  const v = lireStockageJson(CLE_VUS);
  return Array.isArray(v) ? v.filter((x) => typeof x === 'string') : [];
}

// Adds a key; the list keeps the last 30.
export function ajouterVu(cle) {
  const liste_ = [...lireVus().filter((x) => x !== cle), cle].slice(-VUS_MAX);
  ecrireStockage(CLE_VUS, JSON.stringify(liste_));
  return liste_;
}

// "bilan" (season recap) before "semaine" (week), each when it asks to show and is not seen yet.
export function choisirVerdictSemaine(m, fonctions, vus) {
  if (!m) return null;
  if (fonctions?.seasonRecap && m.saison?.montrer && !vus.includes(`bilan:${m.saison.debut}`)) return 'bilan';
  if (m.montrer && !vus.includes(`semaine:${m.lundi}`)) return 'semaine';
  return null;
}

export const cleDeVu = (choix, m) => (choix === 'bilan' ? `bilan:${m.saison.debut}` : `semaine:${m.lundi}`);

// ---------- the week overlay's lines ----------

export const LIBELLES_JOUR = { rate: tr('missed'), hors: tr('outside work days'), repos: tr('Rest, nothing counted'), gagnee: tr('won'), presque: tr('nearly') };

export function regleSemaine(m) {
  let t = tr('Your week is won when all your work days are won or nearly. Nearly is less than %@ from your bar.', dureeBas(m.presqueMin * 60));
  if (m.jours.some((d) => !d.travail)) t += ' ' + tr('Days outside work count in your hours, never against your streak.');
  return t;
}

// The hours of the week's band: from the earliest block start (down to an even hour) to the
// latest end (up to an even hour), at least 8 hours, within 0–24; 08:00–22:00 without blocks.
export function heuresDeLaBande(jours) {
  const blocs = jours.flatMap((d) => d.blocs);
  if (!blocs.length) return { de: 8, a: 22 };
  let de = Math.floor(Math.min(...blocs.map((b) => b.debut)) / 2) * 2;
  let a = Math.ceil(Math.max(...blocs.map((b) => b.fin)) / 2) * 2;
  de = Math.max(0, de);
  a = Math.min(24, a);
  if (a - de < 8) {
    a = Math.min(24, de + 8);
    de = Math.max(0, a - 8);
  }
  return { de, a };
}

export function ligneSerie(serie) {
  if (serie.cassee || serie.apres <= 0) return tr('No streak this week');
  let t = trCle('Your streak of %lld won weeks in a row.', serie.apres);
  if (serie.apres === 1) t += ' ' + tr('The first of a streak.');
  else if (serie.apres === serie.avant + 1) t += ' ' + tr('One more than last week.');
  return t;
}

// The level lines: { titre, detail }.
export function ligneNiveau(niveau, { escouades = false } = {}) {
  if (!niveau || niveau.apres <= niveau.avant) return null;
  const cadre = cadreFranchi(niveau.avant, niveau.apres);
  const titre = cadre ? tr('Level %@ this week', niveau.apres) : tr('From level %@ to %@', niveau.avant, niveau.apres);
  const details = [];
  if (cadre) details.push(tr('%@ frame on your photo', isole(cadre.nom)));
  if (escouades && niveau.avant < 10 && niveau.apres >= 10) details.push(tr('And you can start your squad in the lobby.'));
  else details.push(trCle('%lld more levels in a week.', niveau.apres - niveau.avant));
  return { titre, details, cadre };
}

// The tool of the week: the most recent time among those with a next tier.
export function outilDeLaSemaine(outils) {
  let o = null;
  for (const t of outils) if (t.suivant && t.recent > 0 && (!o || t.recent > o.recent)) o = t;
  return o;
}

export const texteDesJours = (m) => tr('%@ to %@', jourMois(m.du), jourMois(m.au));

// The post text of X.
export const texteX = (m, lien) => `${tr('%@ counted by Kavro this week.', heuresOuMinutes(m.sec))} Can't fake the kavro. ${lien}`;
