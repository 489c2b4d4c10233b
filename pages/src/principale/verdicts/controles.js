// The periodic checks that raise the verdict overlays (the day verdict at start and
// every 60 s, the week verdict and season recap at start and every 300 s, the season's
// last evening every 60 s, level 10 after each level-gates read) and the moment chooser.
import { page, progression } from '../magasin.svelte.js';
import { chaque } from '../services/brancher.js';
import { lirePref, ecrirePref, poster, essayer } from '../services/canal.js';
import { lireVerdict, lireVerdictSemaine, apresPortes } from '../services/lectures.js';
import { lireSaisonDeJeu, lireSaisonsDuClan, lireJourJoueur } from '../services/progression.js';
import { cleDuJour } from '../../shared/jours.js';
import { tr } from '../../shared/traduction.js';
import { verdictDuJourDu, niveau10, dernierSoirDu } from './declencheurs.js';
import { modeleVerdictSemaine, choisirVerdictSemaine, lireVus, ajouterVu, cleDeVu } from './verdict-semaine.js';
import { choisirMoment, marqueDeFermeture, momentSaison, saisonPrecedente, VIDEO_VUE } from './moments.js';
import { partsDuJour, additionner, resumeBureau } from './bureau.js';
import { modeleSaison } from '../ecrans/progression/saison.js';

// The trophy celebration is a takeover too: nothing else comes over it.
const aucune = () => page.ov === '' && progression.ov === '' && !page.moment && !(page.fonctions?.trophyRoom && page.nouveauTrophee);

export async function verifierVerdictDuJour(maintenant = new Date()) {
  const aujourdhui = cleDuJour(maintenant);
  const vu = await lirePref('finale_verdict_vu', '');
  if (!verdictDuJourDu({
    fonctions: page.fonctions, arrivee: page.arrivee, aucune: aucune(), heure: maintenant.getHours(),
    heureVerdict: page.profil?.verdictH ?? 20, vu, aujourdhui,
  })) return false;
  const v = await lireVerdict({ maintenant });
  if (!v) return false;
  await ecrirePref('finale_verdict_vu', aujourdhui);
  if (v.workDay === false) return false;
  page.ov = 'verdict';
  return true;
}

// Reads the week verdict, keeps its model, and shows the recap or the week when due.
export async function verifierVerdictSemaine() {
  if (!page.fonctions.weekVerdict) return null;
  await lireVerdictSemaine();
  const m = modeleVerdictSemaine(page.verdictSemaine);
  if (!m) return null;
  if (progression.verdict && progression.verdict.lundi === m.lundi) {
    // A recap or week already closed stays closed until the server's next week.
    if (!progression.verdict.montrer) m.montrer = false;
    if (progression.verdict.saison && !progression.verdict.saison.montrer && m.saison) m.saison.montrer = false;
  }
  progression.verdict = m;
  progression.verdictLu = true;
  return montrerVerdictSemaineSiDu();
}

export function montrerVerdictSemaineSiDu() {
  const m = progression.verdict;
  if (!m || !aucune() || page.arrivee || page.maj.forcee) return null;
  const choix = choisirVerdictSemaine(m, page.fonctions, lireVus());
  if (!choix) return null;
  ajouterVu(cleDeVu(choix, m));
  poster('api/week-verdict/seen', choix === 'bilan' ? { season: m.saison.debut } : { week: m.lundi });
  progression.ov = choix;
  return choix;
}

// Closing a progression overlay: the recap clears its "show" and may let the week show next.
export function fermerProgression() {
  const ov = progression.ov;
  progression.ov = '';
  if (ov === 'bilan' && progression.verdict?.saison) {
    progression.verdict.saison.montrer = false;
    montrerVerdictSemaineSiDu();
  } else if ((ov === 'semaine' || ov === 'carte') && progression.verdict) {
    progression.verdict.montrer = false;
  }
}

export async function verifierDernierSoir(maintenant = new Date()) {
  const cle = dernierSoirDu({
    aucune: aucune(), arrivee: page.arrivee, saison: page.saison ? modeleSaison(page.saison) : null,
    heure: maintenant.getHours(), vu: await lirePref('dernier_soir_vu', ''), aujourdhui: cleDuJour(maintenant),
  });
  if (!cle) return false;
  await ecrirePref('dernier_soir_vu', cle);
  progression.ov = 'soir';
  return true;
}

export async function surNiveau(avant, apres) {
  const d = niveau10(avant, apres, await lirePref('niveau10_vu', false));
  if (d.marquer) await ecrirePref('niveau10_vu', true);
  if (d.montrer && aucune() && !page.arrivee) progression.ov = 'niveau10';
}

// ---------- the moments ----------

let premierControle = true;

// The first moment check found no account: the update video is for users who had the old version.
export async function sansCompteAuPremierControle() {
  if (!premierControle) return;
  premierControle = false;
  if ((await lirePref('videoMajEdition', 0)) < VIDEO_VUE) await ecrirePref('videoMajEdition', VIDEO_VUE);
}

export async function choisirLeMoment(compte, maintenant = new Date()) {
  premierControle = false;
  if (!aucune() || page.arrivee || page.maj.forcee) return null;
  return choisirMoment({
    pref: lirePref, ecrirePref, statut: () => page.statut, tr,
    saisonDeJeu: lireSaisonDeJeu, saisonsDuClan: () => lireSaisonsDuClan(maintenant),
    jourJoueur: (d) => lireJourJoueur(d, maintenant),
    pausesDuJour: (d) => essayer('pauses_du_jour', { date: d }, 0),
    comptesSemaineAvant: async (du) => semaineAvant(du),
    clan: page.aUnClan ? { id: page.club?.id ?? null, nom: page.club?.nom ?? page.compte?.clan ?? '' } : null,
  }, maintenant);
}

// The counted total of the 7 days before `du`, from the solo record when the page holds one.
function semaineAvant(du) {
  const jours = page.seul?.d?.days ?? page.statistiques?.d30?.days;
  if (!Array.isArray(jours)) return null;
  const debut = new Date(`${du}T12:00:00`);
  debut.setDate(debut.getDate() - 7);
  const de = cleDuJour(debut);
  const dans = jours.filter((d) => d?.date >= de && d.date < du);
  return dans.length ? dans.reduce((t, d) => t + Math.max(0, Number(d.realSeconds ?? d.seconds) || 0), 0) : null;
}

export async function fermerMoment(m) {
  for (const [nom, valeur] of marqueDeFermeture(m, page.version)) await ecrirePref(nom, valeur);
  page.moment = null;
}

// Wired once, when the overlays table loads.
let branche = false;
export function brancherControles() {
  if (branche) return;
  branche = true;
  for (const periode of ['demarrage', 60]) {
    chaque(periode, () => verifierVerdictDuJour());
    chaque(periode, () => verifierDernierSoir());
  }
  for (const periode of ['demarrage', 300]) chaque(periode, () => verifierVerdictSemaine());
  apresPortes.add(surNiveau);
}

// Preview mode ("?moment=maj|saison|soir|semaine"): a moment built from the fixtures.
export async function momentDApercu(genre, maintenant = new Date()) {
  if (genre === 'maj') return { genre: 'maj' };
  const aujourdhui = cleDuJour(maintenant);
  if (genre === 'saison') {
    const fin = new Date(maintenant);
    fin.setDate(fin.getDate() + 91);
    const s = momentSaison({ number: 4, week: 1, name: 'Season 4', start: aujourdhui, end: cleDuJour(fin), weeks: 13 }, 0, tr);
    const clan = { id: page.club?.id ?? null, nom: page.club?.nom ?? page.compte?.clan ?? 'Forge' };
    return { ...s, clan, precedente: saisonPrecedente(await lireSaisonsDuClan(maintenant), 4) };
  }
  const jour = await lireJourJoueur(aujourdhui, maintenant);
  if (genre === 'semaine') {
    const parts = partsDuJour(jour, 1800);
    const resume = resumeBureau(additionner(Array.from({ length: 5 }, () => parts)));
    const du = new Date(maintenant);
    du.setDate(du.getDate() - 6);
    return resume && { genre: 'semaine', date: aujourdhui, lundi: cleDuJour(du), du: cleDuJour(du), au: aujourdhui, resume, avant: 30 * 3600 };
  }
  const resume = resumeBureau(partsDuJour(jour, 1800));
  return resume && { genre: 'soir', date: aujourdhui, resume };
}
