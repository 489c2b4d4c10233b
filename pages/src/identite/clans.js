// The showcase's and the clan page's rules: each clan's tier, drawn banner and
// picture, its texts (work per member, members, entry, border), the order and
// filter of the showcase, and the medals of the decors it wears.
import { BANNIERES, TIER } from './art.js';
import { NBSP, milliers as milliersDe } from '../shared/formats.js';
import { BLASON_DEFAUT, optionsBlason, optionsPhoto } from './identites.js';
import { adresseImage } from '../shared/lecture-serveur.js';
import { voieDEntree } from '../shared/adhesion-clan.js';
import { ordinal } from './trophees.js';

// The trophy room speaks French only, whatever the language of the main page.
const milliers = (n) => milliersDe(n, true);

const RARETES = {
  com: 'commun', common: 'commun', commun: 'commun', rare: 'rare', epic: 'epique', epique: 'epique',
  leg: 'legendaire', legendary: 'legendaire', legendaire: 'legendaire', myth: 'mythique', mythic: 'mythique', mythique: 'mythique',
};

// The identity's tier, else the rarity mapped, else commun.
export function tierClan(c) {
  const t = c?.identity?.tier;
  if (typeof t === 'string' && Object.hasOwn(TIER, t)) return t;
  const r = typeof c?.rarity === 'string' ? c.rarity.trim().toLowerCase() : '';
  return Object.hasOwn(RARETES, r) ? RARETES[r] : 'commun';
}

// The main page's banner colours, by name, as drawn banners.
const COULEURS_BANNIERES = { braise: 'aube', nuit: 'ville', or: 'topo', acier: 'trame', sang: 'ondes', foret: 'colis' };

export function banniereDessinee(nom) {
  if (typeof nom !== 'string') return 'verre';
  if (Object.hasOwn(COULEURS_BANNIERES, nom)) return COULEURS_BANNIERES[nom];
  return BANNIERES.includes(nom) ? nom : 'verre';
}

// A clan's banner: its identity's image when it has an address, else drawn.
export function banniereClan(c, base) {
  const b = c?.identity?.banner;
  const url = b && (!b.status || b.status === 'ok') ? adresseImage(b.url, base) : '';
  return url ? { image: url } : { dessin: banniereDessinee(c?.banner) };
}

// A clan's picture as kit options: its photo, else its crest in its tier's
// frame with its decors, else the default crest.
export function imageClan(c, base) {
  const tier = tierClan(c);
  const id = c?.identity;
  const decor = Array.isArray(id?.crest?.decor) ? id.crest.decor : [];
  return optionsPhoto(id?.photo, tier, base, decor) ?? (id?.crest ? optionsBlason(id.crest, tier) : { ...BLASON_DEFAUT, tier });
}

export function heuresParMembre(c) {
  if (c?.hoursHidden) return 'cachées';
  const s = c?.hoursPerMemberWeek;
  if (s === null || s === undefined || !Number.isFinite(Number(s))) return '—';
  const minutes = Math.floor(Math.max(0, Number(s)) / 60);
  return `${milliers(Math.floor(minutes / 60))}${NBSP}h${NBSP}${String(minutes % 60).padStart(2, '0')}`;
}

export const texteHeures = (c) => (c?.hoursHidden ? 'Heures cachées' : `${heuresParMembre(c)} par membre`);

export function texteMembres(n) {
  const v = Number(n) || 0;
  return `${milliers(v)} ${v > 1 ? 'membres' : 'membre'}`;
}

export const BORDURES = {
  commun: 'Bordure de fer', rare: 'Bordure bleu cobalt', epique: 'Bordure violette', legendaire: 'Bordure dorée', mythique: 'Bordure arc-en-ciel',
};

const ENTREES = {
  open: ['Ouvert', 'Ouvert à tous : on entre sans attendre.'],
  ask: ['Sur demande', 'Sur demande : le chef accepte chaque joueur.'],
  request: ['Sur demande', 'Sur demande : le chef accepte chaque joueur.'],
  req: ['Sur demande', 'Sur demande : le chef accepte chaque joueur.'],
  inv: ['Sur invitation', 'Sur invitation : on entre avec le lien d\'un membre.'],
  invite: ['Sur invitation', 'Sur invitation : on entre avec le lien d\'un membre.'],
};
export const libelleEntree = (c) => (Object.hasOwn(ENTREES, c?.entry) ? ENTREES[c.entry][0] : '');
export const texteEntree = (c) => (Object.hasOwn(ENTREES, c?.entry) ? ENTREES[c.entry][1] : '');

export const rangSaison = (c) => (Number(c?.seasonRank) > 0 ? Number(c.seasonRank) : null);
export const rangTexte = (c) => (rangSaison(c) ? ordinal(rangSaison(c)) : 'nouveau');

export const estMonClan = (c, ctx) => !!c && ((!!ctx?.clanId && c.id === ctx.clanId) || c.myState === 'member');

// The showcase: "Qui recrute" keeps the open clans; by season rank, lowest
// first, clans without one last; one large card and seven more.
export function ordreVitrine(clans, filtre = 'top') {
  const l = (Array.isArray(clans) ? clans : []).filter((c) => c && typeof c === 'object');
  return l
    .filter((c) => filtre !== 'recrute' || c.entry === 'open')
    .map((c, i) => ({ c, i }))
    .sort((a, b) => (rangSaison(a.c) ?? Infinity) - (rangSaison(b.c) ?? Infinity) || a.i - b.i)
    .map((x) => x.c)
    .slice(0, 8);
}

// The join box of a clan page. A clan by invitation is entered with a
// member's link only: it offers no button that would send an application.
export function adhesion(c, ctx = null) {
  switch (voieDEntree(c, ctx?.clanId)) {
    case 'membre': return { etat: 'Ton clan' };
    case 'demande': return { etat: 'Demande envoyée' };
    case 'invitation': return { invitation: 'Sur invitation', note: 'On y entre avec le lien d\'un membre.' };
    case 'ouvert': return { bouton: 'Rejoindre' };
    default: return { bouton: 'Demander à entrer' };
  }
}

export function texteDemandes(n, forme = 'court') {
  const v = Number(n) || 0;
  if (v <= 0) return '';
  if (forme === 'phrase') return v > 1 ? ` ${v} demandes attendent une réponse.` : ` ${v} demande attend une réponse.`;
  return v > 1 ? `${v} demandes en attente` : `${v} demande en attente`;
}

export const texteTropheesClan = (n) => `${n} ${n > 1 ? 'trophées' : 'trophée'} de clan sur le blason`;

// The trophies giving the decors a clan wears, in the crest's fixed decor
// order; a decor whose trophy the room does not hold shows no medal.
export function medaillesDecors(c, decorTrophy) {
  const porte = Array.isArray(c?.identity?.crest?.decor) ? c.identity.crest.decor : [];
  return porte.map((d) => (decorTrophy && Object.hasOwn(decorTrophy, d) ? decorTrophy[d] : null)).filter(Boolean);
}

// A click on a clan's card: inside the application the player's own clan opens
// the main page's clan screen; any other clan opens its page here.
export function clicClan(c, ctx) {
  if (ctx?.host && estMonClan(c, ctx)) return { message: { type: 'openMyClan', clan: c.id }, page: false };
  return { message: { type: 'openClan', clan: c.id }, page: true };
}
