// Start-up of the main frame (app mode) and the timers that keep its figures fresh.
import { page, viderPourLeDirect } from '../magasin.svelte.js';
import { canal, essayer, lire } from './canal.js';
import { lireConfig, lireEtatMaj, poserEtatMaj } from './config.js';
import { lireCompte, poserCompteDansLeMagasin } from './compte.js';
import { lireProfil } from './profil.js';
import { finirArrivee } from '../arrivee/finir.js';
import { relireMonClan, lireDemandeClan, appliquerMonEtat } from './clan.js';
import {
  lireArgentJour, lireEscouades, lireMaitrise, lireParrainage, lirePhoto, lirePortes, lireRelances, lireSaison,
  lireSeul, lireSemaine, relireSalle, relireTrophees,
} from './lectures.js';
import { ouvrirArrivee } from '../arrivee/attente.js';
import { listeDesEtapes, estRevenant } from '../arrivee/etapes.js';
import { chargerJournee, appliquerStatut } from '../../shared/journee.js';
import { ecouter, lirePreference, suivreCompteur, suivreEvenement } from '../../shared/api.js';
import { cleDuJour, decalageMinutes } from '../../shared/jours.js';
import { poserBase } from '../blasons/pont-dessin.svelte.js';
import { poserCompte } from './copies.js';
import { oublierLimites } from './lecture.js';
import { garderEtat, oublierEtat, restaurerEtat, PREMIER_LANCEMENT } from './dernier-etat.js';
import { attendrePremierDessin } from '../dessin.js';

// The hooks the screens add to the periodic work (verdict checks, squads…), by period in seconds.
const crochets = new Map();
export function chaque(secondes, travail) {
  if (!crochets.has(secondes)) crochets.set(secondes, new Set());
  crochets.get(secondes).add(travail);
  return () => crochets.get(secondes)?.delete(travail);
}
const lancerCrochets = (secondes) => Promise.all([...(crochets.get(secondes) ?? [])].map((t) => Promise.resolve().then(t).catch(() => {})));

// `compte`: the account just read, when there is one (it is not read twice).
export async function lireJour(maintenantMs = Date.now(), compte = undefined) {
  try {
    const modele = await chargerJournee(maintenantMs, compte);
    // Offline the server gives no level: the model keeps the one it had.
    if (modele && typeof modele.niveau !== 'number' && typeof page.jour?.niveau === 'number') {
      Object.assign(modele, { niveau: page.jour.niveau, pointsAvantNiveau: page.jour.pointsAvantNiveau, niveauPart: page.jour.niveauPart });
    }
    if (modele) {
      page.jour = page.statut ? appliquerStatut(modele, page.statut, maintenantMs) : modele;
      page.essai = page.essai.filter((n) => n !== 'journee' && n !== 'tout');
    }
  } catch {
    /* the model stays as it was */
  }
}

export async function lireTokensDuJour(maintenant = new Date()) {
  const t = await essayer('tokens_du_pc', {}, null);
  const jour = cleDuJour(maintenant);
  const entree = Array.isArray(t) ? t.find((e) => e?.[0] === jour || e?.date === jour) : null;
  if (!entree) return;
  const paire = Array.isArray(entree) ? entree[1] : [entree.claude, entree.codex];
  page.tokensDuJour = (Number(paire?.[0]) || 0) + (Number(paire?.[1]) || 0);
}

// The kept state belonged to another account, or to none now: the store forgets it.
function oublierEtatGarde(c) {
  oublierEtat();
  viderPourLeDirect();
  if (c.connecte !== true) Object.assign(page, { compte: c, aUnClan: false, club: null, moi: { ...page.moi, nom: '', ini: '?', photo: '' } });
}

// The arrival drawn before the core answers, on a first run.
function preouvrirArrivee() {
  page.etapesArrivee = listeDesEtapes({ sansCompte: true });
  page.etapeArrivee = page.etapesArrivee[0];
  page.arrivee = true;
}

// The account read at start-up; without one the sign-in arrival opens and start-up waits for it.
async function compteOuArrivee({ gardee = null, preouverte = false, compteLu = null } = {}) {
  let c = await (compteLu ?? lireCompte());
  if (c && gardee && (c.connecte !== true || c.code !== gardee)) oublierEtatGarde(c);
  if (preouverte && !(c && c.connecte !== true)) page.arrivee = false;
  if (c && c.connecte !== true) {
    const lien = await essayer('lien_en_cours', {}, null) ?? await essayer('invitation_en_attente', {}, null);
    const code = typeof lien === 'string' ? lien : lien?.code ?? null;
    let nomClan = null;
    if (code) {
      const p = await lire('clan-preview', { code }, true);
      if (p.ok) nomClan = p.v?.name ?? p.v?.clan?.name ?? null;
    }
    if (code && page.profil) page.profil.start = 'join';
    const genre = await ouvrirArrivee(listeDesEtapes({ sansCompte: true }), { porte: code ? { start: 'join', code, nomClan } : null });
    c = await lireCompte();
    if (genre === 'compte' && c?.connecte) return { compte: c, nouveau: true };
    page.arrivee = false;
    // The answers typed before a sign-in are not the account's profile.
    if (page.profilLu === 'attente') page.profil = null;
  }
  return { compte: c, nouveau: false };
}

// The profile's arrival opens only when this run's read answered that the account has no
// profile: never on a failed read, nor on values kept or typed before.
export function arriveeDuProfilAOuvrir(lecture, fonctions) {
  return fonctions?.profile === true && lecture === 'aucun';
}

async function ouvrirArriveeSiBesoin(compte, lecture) {
  if (!arriveeDuProfilAOuvrir(lecture, page.fonctions)) return;
  if ((await lirePreference('finale_arrivee_faite', false)) === true) return;
  let revenant = false;
  const aujourdhui = cleDuJour();
  const r = await lire('api/player/me', { days: 90, today: aujourdhui, tz: decalageMinutes() });
  if (r.ok) revenant = estRevenant(r.v, aujourdhui);
  ouvrirArrivee(listeDesEtapes({ sansCompte: !compte?.connecte, revenant }));
}

// A profile this run has not read (its read failed): read now, and what it answers decides
// the profile's arrival as at start-up.
async function relireProfilSiBesoin(compte) {
  if (page.profilLu === 'ok') return;
  await ouvrirArriveeSiBesoin(compte, await lireProfil());
}

// Between the waves of start-up reads (none in preview mode, whose samples answer at once).
export const ECART_DEMARRAGE_MS = 800;
const pauseDeDemarrage = () => (canal().enDirect ? new Promise((r) => setTimeout(r, ECART_DEMARRAGE_MS)) : Promise.resolve());

export async function branche({ toast } = {}) {
  viderPourLeDirect();
  // The last state first: the frame and the first screen are drawn from it at once.
  const gardee = canal().enDirect ? restaurerEtat(page) : null;
  if (gardee) poserCompte(page.compte);
  const preouverte = !gardee && canal().enDirect && PREMIER_LANCEMENT;
  if (preouverte) preouvrirArrivee();
  // The first screen is drawn before the replies are taken in: their work would hold it up.
  const etatMaj = lireEtatMaj();
  if (canal().enDirect) await attendrePremierDessin();
  await etatMaj;
  // The account and the configuration are read side by side: neither waits on the other's server.
  const compteLu = lireCompte();
  await lireConfig();
  const { compte, nouveau } = await compteOuArrivee({ gardee, preouverte, compteLu });
  if (compte?.connecte) {
    poserCompteDansLeMagasin(compte);
    poserBase(compte.serveur);
  }
  if (nouveau) await finirArrivee(page.choixArrivee ?? { etapes: page.etapesArrivee, compteCree: true }, toast);
  const lecture = await lireProfil();
  if (!nouveau) await ouvrirArriveeSiBesoin(compte, lecture);
  const connecte = compte?.connecte === true;
  const siConnecte = (f) => (connecte ? f() : Promise.resolve());
  // What the first screen shows first; the rest in two waves a moment apart, so the
  // start-up reads never come all at once. A wave does not wait for the one before to
  // be answered: a server that is slow to fail holds no card behind another.
  const vagues = [Promise.all([
    // The day's model takes the account read above (unless an arrival changed it).
    lireJour(Date.now(), nouveau ? undefined : compte ?? undefined),
    siConnecte(() => (page.aUnClan ? relireMonClan() : lireSeul())),
    lireTokensDuJour(),
    lireSemaine(0),
  ])];
  await pauseDeDemarrage();
  vagues.push(Promise.all([
    siConnecte(relireSalle), siConnecte(relireTrophees), siConnecte(lirePhoto), siConnecte(lireParrainage),
    siConnecte(lireSaison), siConnecte(lireArgentJour), siConnecte(() => lireRelances(toast)),
  ]));
  await pauseDeDemarrage();
  // The day and week verdict checks run among the start-up hooks (verdicts/controles.js).
  vagues.push(siConnecte(() => Promise.all([lireMaitrise(), lirePortes(), lireEscouades(), lancerCrochets('demarrage')])));
  await Promise.all(vagues);
  if (canal().enDirect) garderEtat(page);
}

// The server answers again after it did not: every figure it gives is read again at
// once, the limits of "at most once per n seconds" aside (the last try failed), then
// the screens' own reads (hooks "retour").
export async function relireAuRetour({ toast } = {}) {
  for (const cle of ['seul', 'parrainage', 'salle.autour', 'clan.']) oublierLimites(cle);
  const [, compte] = await Promise.all([lireConfig(), lireCompte()]);
  const connecte = compte?.connecte === true;
  const siConnecte = (f) => (connecte ? f() : Promise.resolve());
  await Promise.all([
    lireJour(Date.now(), compte ?? undefined),
    siConnecte(() => (page.aUnClan ? relireMonClan() : lireSeul())),
    lireSemaine(0),
    siConnecte(relireSalle), siConnecte(relireTrophees), siConnecte(lirePhoto), siConnecte(lireParrainage),
    siConnecte(lireSaison), siConnecte(lireArgentJour), siConnecte(() => lireRelances(toast)),
    siConnecte(() => Promise.all([lirePortes(), lireEscouades()])),
    siConnecte(() => relireProfilSiBesoin(compte)),
    lancerCrochets('retour'),
  ]);
  if (canal().enDirect) garderEtat(page);
}

// The periods' offsets in seconds: with these, 15, 20, 30, 60, 300 and 600 never meet
// (the 3 s update-state read is one command).
export const DECALAGES = { 3: 0, 15: 0, 20: 7, 30: 11, 60: 23, 300: 43, 600: 53 };
export const ECART_LECTURES_MS = 1500;

// Starts everything; returns the function that stops every timer and listener.
export function brancher({
  toast, minuterie = globalThis, fenetre = typeof window !== 'undefined' ? window : null, ecouterCoeur = ecouter,
} = {}) {
  const arrets = [];
  let fini = false;
  // Each period runs from its own offset, so no two of them ever fire in the same second.
  const tous = (secondes, travail) => {
    let id = null;
    const depart = minuterie.setTimeout(() => {
      id = minuterie.setInterval(() => { if (!fini) travail(); }, secondes * 1000);
    }, (DECALAGES[secondes] ?? 0) * 1000);
    arrets.push(() => {
      minuterie.clearTimeout(depart);
      if (id !== null) minuterie.clearInterval(id);
    });
  };
  // A period's several reads run one after the other, ECART_LECTURES_MS apart.
  const etaler = (travaux) => travaux.forEach((travail, i) => {
    if (i === 0) travail();
    else {
      const id = minuterie.setTimeout(() => { if (!fini) travail(); }, i * ECART_LECTURES_MS);
      arrets.push(() => minuterie.clearTimeout(id));
    }
  });
  const pret = branche({ toast }).catch(() => {});

  // The core tells when the server answers again after it did not: one re-read at a
  // time, and one more if it came back again meanwhile.
  let relecture = null;
  let encore = false;
  const auRetour = () => {
    if (fini) return;
    if (relecture) {
      encore = true;
      return;
    }
    relecture = pret.then(() => relireAuRetour({ toast })).catch(() => {}).finally(() => {
      relecture = null;
      if (encore) {
        encore = false;
        auRetour();
      }
    });
  };
  arrets.push(suivreEvenement('serveur-revenu', auRetour, ecouterCoeur));

  arrets.push(suivreCompteur((statut) => {
    if (!statut || typeof statut !== 'object') return;
    page.statut = statut;
    if (page.jour) page.jour = appliquerStatut(page.jour, statut);
    if (page.membres.length) page.membres = appliquerMonEtat(page.membres, statut);
  }));

  // The core tells every change of the update state. Shown, the window also reads it
  // each 3 s; hidden, it waits for the changes: that read was most of what a hidden
  // window cost at rest.
  const montree = () => fenetre?.document?.visibilityState !== 'hidden';
  arrets.push(suivreEvenement('etat-maj', poserEtatMaj, ecouterCoeur));
  let tours30 = 0;
  tous(3, () => { if (montree()) lireEtatMaj(); });
  tous(30, () => {
    tours30 += 1;
    if (page.ouvert === 'salle' || tours30 % 4 === 0) relireSalle();
  });
  tous(60, () => etaler([
    () => { lireCompte(); lireTokensDuJour(); },
    lireJour,
    () => (page.aUnClan ? relireMonClan() : lireDemandeClan()),
    () => { lireRelances(toast); lireArgentJour(); },
    () => lancerCrochets(60),
  ]));
  tous(300, () => etaler([
    () => lireSemaine(0),
    () => { lireSaison(); relireTrophees(); },
    () => { lireMaitrise(); lirePortes(); },
    () => { lireEscouades(); lireParrainage(); },
    () => lancerCrochets(300),
    () => { if (canal().enDirect) garderEtat(page); },
  ]));
  tous(600, lireConfig);
  for (const s of [15, 20]) tous(s, () => lancerCrochets(s));

  if (fenetre) {
    const revoir = async () => {
      await lireConfig();
      const derniere = page.maj.derniereVerification;
      if (typeof derniere === 'number' && Date.now() / 1000 - derniere > 60) essayer('verifier_maj');
      if (page.horsLigne) {
        essayer('envoyer_bientot');
        minuterie.setTimeout(() => lireCompte(), 3000);
      }
    };
    // Hidden, the page keeps its state for the next start.
    const visible = () => {
      if (montree()) {
        lireEtatMaj();
        revoir();
      } else if (canal().enDirect) garderEtat(page);
    };
    const enLigne = () => {
      if (!page.horsLigne) return;
      essayer('envoyer_bientot');
      minuterie.setTimeout(() => lireCompte(), 3000);
    };
    const stockage = (e) => {
      if (e.key !== 'kavro-145-declare') return;
      lireArgentJour();
      lireJour();
      lireSemaine(0);
    };
    fenetre.addEventListener('focus', revoir);
    fenetre.document?.addEventListener('visibilitychange', visible);
    fenetre.addEventListener('online', enLigne);
    fenetre.addEventListener('storage', stockage);
    arrets.push(() => {
      fenetre.removeEventListener('focus', revoir);
      fenetre.document?.removeEventListener('visibilitychange', visible);
      fenetre.removeEventListener('online', enLigne);
      fenetre.removeEventListener('storage', stockage);
    });
  }
  return {
    pret,
    arreter() {
      fini = true;
      for (const a of arrets) a();
    },
  };
}
