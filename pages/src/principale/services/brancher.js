// Start-up of the main frame (app mode) and the timers that keep its figures fresh.
import { page, viderPourLeDirect } from '../magasin.svelte.js';
import { essayer, lire } from './canal.js';
import { lireConfig, lireEtatMaj } from './config.js';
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
import { lirePreference, suivreCompteur } from '../../shared/api.js';
import { cleDuJour, decalageMinutes } from '../../shared/jours.js';
import { poserBase } from '../blasons/pont-dessin.svelte.js';

// The hooks the screens add to the periodic work (verdict checks, squads…), by period in seconds.
const crochets = new Map();
export function chaque(secondes, travail) {
  if (!crochets.has(secondes)) crochets.set(secondes, new Set());
  crochets.get(secondes).add(travail);
  return () => crochets.get(secondes)?.delete(travail);
}
const lancerCrochets = (secondes) => Promise.all([...(crochets.get(secondes) ?? [])].map((t) => Promise.resolve().then(t).catch(() => {})));

export async function lireJour(maintenantMs = Date.now()) {
  try {
    const modele = await chargerJournee(maintenantMs);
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

// The account read at start-up; without one the sign-in arrival opens and start-up waits for it.
async function compteOuArrivee() {
  let c = await lireCompte();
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
  }
  return { compte: c, nouveau: false };
}

async function ouvrirArriveeSiBesoin(compte) {
  if (!page.fonctions.profile || page.profil?.existe !== false) return;
  if ((await lirePreference('finale_arrivee_faite', false)) === true) return;
  let revenant = false;
  const aujourdhui = cleDuJour();
  const r = await lire('api/player/me', { days: 90, today: aujourdhui, tz: decalageMinutes() });
  if (r.ok) revenant = estRevenant(r.v, aujourdhui);
  ouvrirArrivee(listeDesEtapes({ sansCompte: !compte?.connecte, revenant }));
}

export async function branche({ toast } = {}) {
  viderPourLeDirect();
  await lireEtatMaj();
  await lireConfig();
  const { compte, nouveau } = await compteOuArrivee();
  if (compte?.connecte) {
    poserCompteDansLeMagasin(compte);
    poserBase(compte.serveur);
  }
  if (nouveau) await finirArrivee(page.choixArrivee ?? { etapes: page.etapesArrivee, compteCree: true }, toast);
  await lireProfil();
  if (!nouveau) await ouvrirArriveeSiBesoin(compte);
  const connecte = compte?.connecte === true;
  const siConnecte = (f) => (connecte ? f() : Promise.resolve());
  await Promise.all([
    lireJour(),
    siConnecte(() => (page.aUnClan ? relireMonClan() : lireSeul())),
    siConnecte(relireSalle),
    siConnecte(relireTrophees),
    siConnecte(lirePhoto),
    lireTokensDuJour(),
    siConnecte(lireParrainage),
  ]);
  await Promise.all([
    lireSemaine(0), siConnecte(lireSaison), siConnecte(lireArgentJour), siConnecte(() => lireRelances(toast)),
  ]);
  // The day and week verdict checks run among the start-up hooks (verdicts/controles.js).
  await siConnecte(() => Promise.all([lireMaitrise(), lirePortes(), lireEscouades(), lancerCrochets('demarrage')]));
}

// Starts everything; returns the function that stops every timer and listener.
export function brancher({ toast, minuterie = globalThis, fenetre = typeof window !== 'undefined' ? window : null } = {}) {
  const arrets = [];
  let fini = false;
  const tous = (secondes, travail) => {
    const id = minuterie.setInterval(() => { if (!fini) travail(); }, secondes * 1000);
    arrets.push(() => minuterie.clearInterval(id));
  };
  const pret = branche({ toast }).catch(() => {});

  arrets.push(suivreCompteur((statut) => {
    if (!statut || typeof statut !== 'object') return;
    page.statut = statut;
    if (page.jour) page.jour = appliquerStatut(page.jour, statut);
    if (page.membres.length) page.membres = appliquerMonEtat(page.membres, statut);
  }));

  let tours30 = 0;
  tous(3, lireEtatMaj);
  tous(30, () => {
    tours30 += 1;
    if (page.ouvert === 'salle' || tours30 % 4 === 0) relireSalle();
  });
  tous(60, () => {
    lireTokensDuJour();
    lireCompte();
    lireJour();
    if (page.aUnClan) relireMonClan(); else lireDemandeClan();
    lireRelances(toast);
    lireArgentJour();
    lancerCrochets(60);
  });
  tous(300, () => {
    lireSemaine(0);
    lireSaison();
    relireTrophees();
    lireMaitrise();
    lirePortes();
    lireEscouades();
    lireParrainage();
    lancerCrochets(300);
  });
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
    const visible = () => { if (fenetre.document?.visibilityState !== 'hidden') revoir(); };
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
