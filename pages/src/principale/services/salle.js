// The lobby's reads beyond api/room (rankings, clans, a clan's page, a player) and the
// clan squads (poll, launch, join, leave, the end overlay's seen list).
import { page } from '../magasin.svelte.js';
import { essayer, poster } from './canal.js';
import { autorise, lireGarde } from './lecture.js';
import { chaque } from './brancher.js';
import { session } from './ecritures.js';
import { cleDuJour, decalageMinutes, lundiDeLaSemaine } from '../../shared/jours.js';
import { lireStockageJson, ecrireStockage } from '../../shared/stockage.js';
import { ajouterVue, CLE_VUES, erreurEscouade, escouadeCourante, escouadesDeLaReponse, finDue } from '../../shared/escouade.js';
import { fusionnerParRang, ligneDeClassement } from '../logique/salle/salle.js';
import { ecrireCopie, lireCopie } from './copies.js';
import { bornesDeLaPeriode, ordonnerClans } from '../logique/salle/clans.js';
import { etatDuStatut } from '../logique/aujourdhui/etat.js';
import { tr } from '../../shared/traduction.js';

const lignesDe = (v) => (Array.isArray(v) ? v : Array.isArray(v?.rows) ? v.rows : Array.isArray(v?.lines) ? v.lines : Array.isArray(v?.ranking) ? v.ranking : []);
const nombre = (v, d = 0) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

function moiDe(v, lignes) {
  const m = v?.me ?? v?.you;
  const mienne = lignes.find((l) => l.moi);
  return {
    rang: typeof m?.rank === 'number' && m.rank > 0 ? m.rank : mienne?.rang || null,
    de: nombre(v?.total ?? v?.of ?? m?.of, lignes.length),
    secondes: nombre(m?.realSeconds ?? m?.seconds, mienne?.secondes ?? 0),
    classe: m?.ranked !== false,
  };
}

const jobDuLobby = () => (page.salle?.lobby?.genre === 'metier' && page.salle.lobby.id ? { job: page.salle.lobby.id } : {});

// The last read of "Autour de toi" that failed ({ top }), read again when the server is back.
let autourManque = null;

// "Autour de toi": the week's ranking around the user, at most once per 60 s.
export async function lireAutour({ forcer = false, top = false } = {}) {
  if (!autorise('salle.autour', 60, { forcer: forcer || top })) return page.autour;
  const r = await lireGarde('api/ranking/around', { kind: 'room', period: 'week', ...jobDuLobby(), ...(top ? { offset: 0, limit: 20 } : {}) });
  autourManque = r.ok ? null : { top };
  // The week's ranking around the user is kept for its week; offline it is drawn from that.
  const lundi = lundiDeLaSemaine(new Date());
  let v = r.ok ? r.v : null;
  if (v && !top) ecrireCopie('autour', lundi, v);
  if (!v && !page.autour) v = lireCopie('autour', lundi)?.raw ?? null;
  if (v) {
    const lignes = lignesDe(v).filter((l) => l && typeof l === 'object').map(ligneDeClassement);
    page.autour = { lignes, moi: moiDe(v, lignes), top };
  }
  return page.autour;
}

// The live list of today, by pages of 50; lines merge by rank.
export async function lireEnDirect(offset = 0) {
  const r = await lireGarde('api/ranking/around', { kind: 'room', live: 1, offset, limit: 50, lobby: page.salle?.lobby?.id ?? '' });
  if (!r.ok) return false;
  const lignes = lignesDe(r.v).filter((l) => l && typeof l === 'object').map(ligneDeClassement);
  const avant = offset === 0 ? [] : page.enDirect.lignes;
  const toutes = fusionnerParRang(avant, lignes);
  page.enDirect = { lignes: toutes, moi: moiDe(r.v, toutes), total: nombre(r.v?.total, toutes.length), lu: true };
  return true;
}

// "Clans du lobby": this week or today; a 404 or not-found reply hides the ranking.
export async function lireClansDuLobby(periode = 'semaine', { maintenant = new Date() } = {}) {
  page.clansSalle = { ...page.clansSalle, periode, lu: page.clansSalle.lu === 'ok' && page.clansSalle.periode === periode ? 'ok' : 'attente' };
  const r = await lireGarde('api/ranking/clans', bornesDeLaPeriode(periode, cleDuJour(maintenant), lundiDeLaSemaine(maintenant)));
  if (r.ok) page.clansSalle = { periode, lu: 'ok', lignes: ordonnerClans(r.v) };
  else if (r.erreur?.statut === 404 || r.erreur?.inconnue === true) page.clansSalle = { periode, lu: 'cache', lignes: [] };
  else page.clansSalle = { ...page.clansSalle, lu: page.clansSalle.lu === 'ok' ? 'ok' : 'echec' };
  return page.clansSalle;
}

// A clan's page, with its crest's season rank and trophies under the flag clanCrest.
export async function lirePageClan(id, periode = 'semaine', { maintenant = new Date() } = {}) {
  page.pageClan = { id, lu: 'attente', v: null, blason: null };
  const bornes = bornesDeLaPeriode(periode, cleDuJour(maintenant), lundiDeLaSemaine(maintenant));
  const [r, b] = await Promise.all([
    lireGarde(`api/ranking/clans/${encodeURIComponent(id)}`, bornes),
    page.fonctions.clanCrest ? lireGarde('api/clan/crest', { clan: id }) : Promise.resolve({ ok: false }),
  ]);
  if (page.pageClan?.id !== id) return page.pageClan;
  page.pageClan = r.ok ? { id, lu: 'ok', v: r.v, blason: b.ok ? b.v : null } : { id, lu: 'echec', v: null, blason: null };
  return page.pageClan;
}

export async function entrerDansLeClan(id, nom, toast) {
  const r = await poster('open-clan-join', { id });
  if (!r.ok) {
    toast?.(tr('Not sent. Try again in a moment.'));
    return false;
  }
  toast?.(tr('You’re in <b>{nom}</b>. Its members now see your hours and your sites.'), { nom });
  await essayer('relire_clans');
  return true;
}

// The outside player card (a member of another clan or of the lobby).
export async function lireJoueurDehors(code, { maintenant = new Date() } = {}) {
  page.joueurSalle = { code, lu: 'attente', v: null };
  const r = await lireGarde(`api/player/${encodeURIComponent(code)}`, { days: 7, today: cleDuJour(maintenant), tz: decalageMinutes(maintenant) });
  if (page.joueurSalle?.code === code) page.joueurSalle = { code, lu: r.ok ? 'ok' : 'echec', v: r.ok ? r.v : null };
  return page.joueurSalle;
}

// A lobby squad of the user's own (level 10, flag roomSquads): the lobby's sprint, launched.
export async function lancerEscouadeDuLobby(toast) {
  const r = await poster('api/room/sprint', { action: 'launch' });
  if (!r.ok) {
    toast?.(tr('Didn’t go out. Try again in a moment.'));
    return false;
  }
  page.sprint = r.v?.sprint ?? r.v;
  return true;
}

// ---------- clan squads ----------

const vues = () => {
  const v = lireStockageJson(CLE_VUES);
  return Array.isArray(v) ? v : [];
};

let lecture = null;

// Reads the user's clan squad (one read at a time); a change of clan clears it. The squad
// knows its clan, so the one kept from the last start stays on screen until the reply.
export function lireEscouadeDuClan({ maintenant = () => Date.now() } = {}) {
  const id = page.club?.id ?? null;
  if (page.escouade.clan !== id) {
    page.escouade = { clan: id, courante: null, derniere: null, indisponible: false, occupe: false };
    page.escouadeSurEcran = null;
  }
  if (!id) return Promise.resolve(null);
  if (lecture) return lecture;
  lecture = (async () => {
    const r = await lireGarde('api/squad', { id });
    if (page.club?.id !== id) return null;
    if (!r.ok) {
      if (r.erreur?.statut === 404 || r.erreur?.inconnue === true) page.escouade = { ...page.escouade, indisponible: true, courante: null };
      return null;
    }
    const { courante, derniere } = escouadesDeLaReponse(r.v);
    page.escouade = { ...page.escouade, courante, derniere, indisponible: false };
    const t = maintenant();
    if (escouadeCourante(courante, t) && courante.rejointe) page.escouadeSurEcran = courante.id;
    if (!page.escouadeFinie && finDue(derniere, { surEcran: page.escouadeSurEcran, vues: vues(), maintenant: t })) page.escouadeFinie = derniere;
    return page.escouade;
  })().finally(() => { lecture = null; });
  return lecture;
}

// The end overlay closed: its squad is seen and no longer the one on screen.
export function escouadeVue(id) {
  ecrireStockage(CLE_VUES, JSON.stringify(ajouterVue(vues(), id)));
  if (page.escouadeSurEcran === id) page.escouadeSurEcran = null;
  page.escouadeFinie = null;
}

// After a launch or a join, the counter starts (or resumes) when it was off (or paused).
async function remettreEnRoute(toast) {
  const etat = etatDuStatut(page.statut);
  if (etat === 'off') await session('start', toast);
  else if (etat === 'pause') await session('resume', toast);
}

async function agir(action, chemin, corps, toast) {
  if (page.escouade.occupe) return false;
  page.escouade = { ...page.escouade, occupe: true };
  try {
    const r = await poster(chemin, corps);
    if (!r.ok) {
      toast?.(erreurEscouade(action, r.erreur?.statut ?? null));
      await lireEscouadeDuClan();
      return false;
    }
    if (action !== 'quitter') await remettreEnRoute(toast);
    await lireEscouadeDuClan();
    return true;
  } finally {
    page.escouade = { ...page.escouade, occupe: false };
  }
}

export const lancerEscouade = (minutes, toast, { maintenant = new Date() } = {}) =>
  agir('lancer', 'api/squad', { minutes, date: cleDuJour(maintenant), id: page.club?.id }, toast);
export const rejoindreEscouade = (squad, toast) => agir('rejoindre', 'api/squad-join', { squad, id: page.club?.id }, toast);
export const quitterEscouade = (squad, toast) => agir('quitter', 'api/squad-leave', { squad, id: page.club?.id }, toast);

// The squad poll every 20 s and at start-up; the squad clock every 15 s.
chaque(20, () => lireEscouadeDuClan());
// The server back: the lobby's rankings that failed are read again.
chaque('retour', () => Promise.all([
  autourManque ? lireAutour({ forcer: true, top: autourManque.top }) : null,
  page.clansSalle?.lu === 'echec' ? lireClansDuLobby(page.clansSalle.periode) : null,
]));
chaque('demarrage', () => lireEscouadeDuClan());
chaque(15, () => { page.heureEscouade = Date.now(); });
