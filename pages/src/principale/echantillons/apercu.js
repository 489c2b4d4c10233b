// Preview mode (the page in an ordinary browser): the real start-up runs against
// the fixtures, then the address parameters pick a screen and a state:
//   page=<page name> (today, clan, salle, week, season, profil, set, settings:privacy, entree:souris…)
//   ov=<verdict|proof|niveau10|semaine|carte|soir|bilan>   etat=<scenario or counter sample>
//   hors=<offline reason>   serveur=muet (the server never answers: screens draw what they kept)   maj=<forcee|echec|encours|prete|arrivee>   arrivee=<1|revenant|refaire|step>
//   moment=<maj|saison|soir|semaine>
//   carte=<me|clan|week|day|room|invitation-moi|invitation-clan>   format=<story|square>
import { statutDemo, NOMS_DEMO } from '../../shared/demo.js';
import { COMMANDES, SERVEUR } from './index.js';
import { resoudre } from './resoudre.js';
import { cleDuJour } from '../../shared/jours.js';

const SANS_COMPTE = { connecte: false, serveur: 'https://kavro.app', nom: '', code: '', clan: null, clanId: null, dernierEnvoiOk: null };

const maintenantS = () => Math.floor(Date.now() / 1000);
// A clan squad of 60 min that ended 10 min ago, the user in it.
const escouadeFinie = () => {
  const fin = maintenantS() - 600;
  const membre = (code, name, entre, compte, champs = {}) => ({ code, name, joinedAt: fin - 3600 + entre, countedSeconds: compte, ...champs });
  return {
    last: {
      id: `fin-${fin}`, by: 'LEA00002', byName: 'Léa Martin', minutes: 60, startsAt: fin - 3600, endsAt: fin, state: 'over', joined: true, deepSessions: 2,
      members: [membre('LEA00002', 'Léa Martin', 0, 3540, { held: true }), membre('MOI00001', 'Camille Durand', 0, 3480, { isMe: true, held: true }),
        membre('HUG00003', 'Hugo Bernard', 185, 2900)],
    },
  };
};

// A clan board of n members (the user among them), as the server sends it.
function tableauDe(n, moiA = Math.floor(n / 2)) {
  return Array.from({ length: n }, (_, i) => ({
    code: i === moiA ? 'MOI00001' : `M${String(i).padStart(5, '0')}`, name: i === moiA ? 'Camille Durand' : `Membre ${i + 1}`, isMe: i === moiA,
    seconds: (n - i) * 1800, periodRealSeconds: (n - i) * 1800, liveState: ['working', 'off', 'break', 'lost', 'meeting'][i % 5],
    liveSince: Math.floor(Date.now() / 1000) - 600 * (1 + (i % 7)), level: 1 + (i % 30), streakWeeks: i % 4,
  }));
}
const membresDe = (tableau) => tableau.map((m) => ({ code: m.code, name: m.name, isMe: m.isMe, role: m.isMe ? 'member' : 'member' }));
const MAISON = tableauDe(20, 3);

// Named scenarios: fixture overrides for commands and server paths.
export const SCENARIOS = {
  // The clan screen: a full house clan, and a board of 61 members.
  'maison-pleine': {
    serveur: {
      'GET clan-board': MAISON,
      'GET clans': [{ id: 'clan-forge', name: 'Maison 7', code: 'MAIS0007', role: 'member', house: true, capacity: 20, captainDays: 5, captainOffer: false,
        iAmCaptain: false, joinedAt: Math.floor(Date.now() / 1000) - 5400, members: membresDe(MAISON).map((m, i) => ({ ...m, captain: i === 0 })) }],
      'GET api/clan/look': { name: 'Maison 7', motto: '', banner: 3, crest: 4, entry: 'open' },
    },
  },
  '61-membres': { serveur: { 'GET clan-board': tableauDe(61, 60) } },
  nouveau: { commandes: { etat_compte: SANS_COMPTE, preferences: {} }, serveur: { 'GET api/profile': { exists: false } } },
  'sans-clan': { commandes: { etat_compte: { ...SANS_COMPTE, connecte: true, nom: 'Camille Durand', code: 'MOI00001', dernierEnvoiOk: true } } },
  'sans-profil': { commandes: { preferences: {} }, serveur: { 'GET api/profile': { exists: false } } },
  'sans-salle': { serveur: { 'GET api/app-config': { features: { profile: true } } } },
  // A new account before any season: the season reply holds nothing.
  'sans-saison': { serveur: { 'GET api/season/me': {} } },
  // A day not won: the full verdict with the fall of the day.
  'verdict-perdu': {
    serveur: {
      'GET api/verdict': () => ({
        won: false, seconds: 21000, goalSeconds: 28800, date: cleDuJour(), workDay: true, redScreens: 3,
        week: { days: ['w', '', '', '', '', '', ''], wonDays: 1, targetDays: 5, streakWeeks: 2 },
        lost: { seconds: 3900, eur: 108, yesterdaySeconds: 1200, yesterdayEur: 33 },
        clan: { name: 'Forge', rank: 5, of: 5, brokie: true }, tomorrow: { hoursGoal: 8 },
      }),
    },
  },
  'escouade-finie': { serveur: { 'GET api/squad': escouadeFinie } },
  'salle-vide': {
    serveur: {
      'GET api/room': { working: 0, you: { shown: true }, seats: [], todaySeats: [], otherRooms: [], lobby: { kind: 'metier', id: 'dev', room: { fr: 'développeurs' } } },
      'GET api/ranking/around': { rows: [], total: 0 },
      'GET api/ranking/clans': [],
    },
  },
  // An administrator with the blocked players' and admin flags on (every settings panel).
  admin: {
    serveur: {
      'GET api/app-config': { ...SERVEUR['GET api/app-config'], features: { ...SERVEUR['GET api/app-config']?.features, blocks: true, admin: true } },
      'GET me': { ...SERVEUR['GET me'], admin: true },
    },
  },
};

export function lireApercu(parametres) {
  const p = (nom) => parametres.param?.(nom) ?? undefined;
  const etat = parametres.etat || '';
  const scenario = SCENARIOS[etat] ?? { commandes: {}, serveur: {} };
  const commandes = { ...(scenario.commandes ?? {}) };
  if (NOMS_DEMO.includes(etat)) commandes.etat_compteur = statutDemo(etat);
  const muet = p('serveur') === 'muet';
  // As the core says it without a network: nothing sent, no level read from the server.
  if (muet) commandes.etat_compte = { ...resoudre(COMMANDES.etat_compte), ...commandes.etat_compte, dernierEnvoiOk: false, raisonHorsLigne: 'noNetwork', niveau: null, points: null };
  return {
    muet,
    commandes,
    serveur: { ...(scenario.serveur ?? {}) },
    page: parametres.page || '',
    ov: p('ov') ?? '',
    hors: p('hors') ?? '',
    maj: p('maj') ?? '',
    arrivee: p('arrivee') ?? '',
    fige: p('fige') === '1',
    moment: p('moment') ?? '',
    carte: p('carte') ?? '',
    format: p('format') ?? '',
  };
}

// The store changes a preview asks for, applied after start-up.
export function etatDApercu(a, version = '1.23.1') {
  const changes = {};
  // A share card (carte=me|clan|week|day|room, format=story|square) or an invitation (carte=invitation-moi|invitation-clan).
  if (a.carte?.startsWith('invitation-')) changes.invitation = a.carte.slice('invitation-'.length);
  else if (a.carte) changes.carte = a.carte;
  if (a.format === 'story' || a.format === 'square') changes.formatCarte = a.format;
  if (a.hors) {
    Object.assign(changes, { horsLigne: true, horsRaison: a.hors, horsDepuis: '09:41', horsLong: a.hors === 'long', horsAttente: 2 });
    if (a.hors === 'long') changes.horsRaison = 'unreachable';
  }
  const maj = {};
  if (a.maj === 'forcee' || a.maj === 'echec' || a.maj === 'encours') {
    Object.assign(maj, { forcee: true, min: '1.24.0', actuelle: version, message: 'Ta version de Kavro est trop vieille. Mets-la à jour pour continuer.' });
    if (a.maj === 'echec') maj.echec = true;
    if (a.maj === 'encours') maj.enCours = true;
  } else if (a.maj === 'prete') {
    Object.assign(maj, { prete: '1.24.0', notes: 'Le lobby par métier et des cartes plus nettes.' });
  } else if (a.maj === 'arrivee') {
    maj.arrivee = { version: version, notes: null, notesFr: 'Nouveau : la carte de ta semaine.', a: 0 };
  }
  return { changes, maj };
}
