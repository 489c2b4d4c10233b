#!/usr/bin/env node
// Writes pages/src/identite/exemple.json: the sample data of the trophy room
// (a player's room, the same room with a trophy just won, the detail variant,
// the clan crest record, eight showcase clans and the host context), in the
// server's formats. The trophy room and the main page read it only in
// preview mode. Run: node tools/identite/faire-exemple.mjs
import { writeFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { EMB_FAM, PAT_NOM, SHAPE, TIERS } from '../../pages/src/identite/art.js';

const NNBSP = '\u202f';
const ANNEE = 2025;
const JOUEURS = 38000;


const FAMILLES = [
  { id: 'heures', icon: 'compteur', fr: 'Heures', frDesc: 'Le temps de travail compté, en 5 paliers du fer au prisme' },
  { id: 'serie', icon: 'flamme', fr: 'Série', frDesc: 'Les jours tenus d\'affilée, et les retours' },
  { id: 'discipline', icon: 'bouclier', fr: 'Discipline', frDesc: 'Zéro minute sur les voleurs de temps' },
  { id: 'horaires', icon: 'alarme', fr: 'Horaires', frDesc: 'Quand tu travailles, et comment' },
  { id: 'clan', icon: 'drapeau', fr: 'Clan', frDesc: 'Ce qu\'on fait à plusieurs' },
  { id: 'saison', icon: 'couronne', fr: 'Saison', frDesc: 'Le classement de fin de saison, numéroté' },
  { id: 'argent', icon: 'piece', fr: 'Argent', frDesc: 'Déclaré par toi, donc jamais plus haut qu\'Épique' },
  { id: 'secrets', icon: 'hibou', fr: 'Secrets', frDesc: 'Cachés jusqu\'au jour où tu les gagnes, avec un indice' },
];

// Ladders: five levels, commun to mythique.
const ECHELLES = [
  { group: 'compteur', family: 'heures', fr: 'Compteur', icon: 'compteur', ids: ['counter-10', 'counter-100', 'counter-500', 'thousand-hours', 'counter-5000'],
    valeurs: [10, 100, 500, 1000, 5000], unite: 'H', desc: 'Heures comptées depuis ton premier jour', parts: [62.4, 31.8, 8.1, 1.6, 0.2] },
  { group: 'grosse-journee', family: 'heures', fr: 'Grosse journée', icon: 'soleil', ids: ['day-6', 'day-8', 'double-digits', 'monk-day', 'day-14'],
    valeurs: [6, 8, 10, 12, 14], unite: 'H', desc: 'Heures dans une seule journée, avec de vraies pauses', parts: [71.2, 38.5, 9.4, 1.2, 0.1] },
  { group: 'semaine-pleine', family: 'heures', fr: 'Semaine pleine', icon: 'semaine', ids: ['week-20', 'week-30', 'forty', 'week-50', 'week-60'],
    valeurs: [20, 30, 40, 50, 60], unite: 'H', desc: 'Heures du lundi au dimanche', parts: [58.3, 27.6, 6.2, 0.9, 0] },
  { group: 'mois-plein', family: 'heures', fr: 'Mois plein', icon: 'mois', ids: ['month-50', 'hundred-club', 'month-150', 'month-200', 'month-250'],
    valeurs: [50, 100, 150, 200, 250], unite: 'H', desc: 'Heures dans un mois du calendrier', parts: [49.7, 18.2, 4.4, 0.8, 0.1] },
  { group: 'flamme', family: 'serie', fr: 'La flamme', icon: 'flamme', ids: ['flame-3', 'seven', 'thirty', 'flame-100', 'year-one'],
    valeurs: [3, 7, 30, 100, 365], unite: 'J', desc: 'Jours de suite avec ton objectif tenu', parts: [66.1, 34.9, 7.7, 1.1, 0] },
];

// Single trophies: [id, family, tier, icon, name, description, extra fields].
const SEULS = [
  ['winter-arc', 'serie', 'legendaire', 'flocon', 'Winter Arc', 'La flamme tenue du 1er octobre au 31 décembre', { numbered: true }],
  ['sabbath', 'serie', 'rare', 'sabbat', 'Sabbat', 'Six jours de travail et un vrai jour de repos, quatre semaines de suite'],
  ['holy-monday', 'serie', 'commun', 'soleillevant', 'Lundi sacré', 'Dix lundis de suite commencés avant 9 H'],
  ['comeback', 'serie', 'rare', 'phenix', 'Retour', 'Reprendre ta flamme après l\'avoir perdue, et tenir 7 jours'],
  ['clean-day', 'discipline', 'commun', 'bouclier', 'Journée propre', '3 H ou plus sans une minute sur les voleurs de temps'],
  ['clean-week', 'discipline', 'rare', 'semaine', 'Semaine propre', 'Sept journées propres de suite'],
  ['ghost', 'discipline', 'legendaire', 'ghost', 'Ghost', '30 journées propres de suite', { reward: { decor: 'ailes' } }],
  ['monk', 'discipline', 'mythique', 'moine', 'Moine', '100 journées propres de suite'],
  ['reflex', 'discipline', 'epique', 'reflexe', 'Réflexe', '50 alarmes où tu reviens au travail avant 3 minutes', { pending: true }],
  ['zero-red', 'discipline', 'rare', 'zerorouge', 'Zéro rouge', 'Une semaine entière sans écran rouge'],
  ['four-blocks', 'discipline', 'epique', 'blocs', 'Quatre blocs', 'Quatre blocs de 90 minutes sans coupure dans une journée'],
  ['by-the-book', 'discipline', 'commun', 'balance', 'Dans les règles', 'Une semaine à tenir tes pauses à l\'heure'],
  ['early-bird', 'horaires', 'commun', 'alarme', 'Lève-tôt', 'Dix jours commencés avant 7 H'],
  ['five-am', 'horaires', 'legendaire', 'alarme', '5 AM Club', '30 jours commencés avant 5 H 30', { reward: { decor: 'rayons' } }],
  ['night-shift', 'horaires', 'rare', 'lune', 'De nuit', 'Dix sessions après 22 H'],
  ['sunday', 'horaires', 'commun', 'cafe', 'Dimanche', 'Travailler quatre dimanches'],
  ['deep-work', 'horaires', 'rare', 'ancre', 'Travail profond', 'Une session de 3 H sans une pause'],
  ['dual-screen', 'horaires', 'epique', 'duo', 'Double écran', '30 sessions avec l\'iPhone verrouillé par le Mac', { pending: true }],
  ['metronome', 'horaires', 'epique', 'metronome', 'Métronome', 'Vingt jours commencés à la même heure, à 10 minutes près'],
  ['recruit', 'clan', 'commun', 'drapeau', 'Recrue', 'Entrer dans un clan'],
  ['founder', 'clan', 'rare', 'chateau', 'Fondateur', 'Créer un clan'],
  ['empire', 'clan', 'legendaire', 'chateau', 'Empire', 'Un clan créé par toi qui atteint 20 membres', { reward: { decor: 'couronne' } }],
  ['lock-in', 'clan', 'commun', 'cadenas', 'Lock-in', 'Tenir un lock-in jusqu\'au bout'],
  ['lock-in-10', 'clan', 'epique', 'chaine', '10 lock-ins', '10 lock-ins tenus jusqu\'au bout', { reward: { decor: 'chaines' } }],
  ['flag-bearer', 'clan', 'rare', 'etendard', 'Porte-drapeau', 'Être le premier du clan une semaine'],
  ['flag-bearer-4', 'clan', 'epique', 'etendard', 'Porte-drapeau ×4', 'Être le premier du clan quatre semaines'],
  ['rally-5', 'clan', 'rare', 'megaphone', 'Rassembleur', 'Lancer cinq sessions de groupe'],
  ['squad', 'clan', 'commun', 'duo', 'Escouade', 'Finir une escouade de 3 H'],
  ['season-top50', 'saison', 'commun', 'galon1', 'Top 50 %', 'Finir la saison dans les 50 % du haut', { numbered: true }],
  ['season-top10', 'saison', 'epique', 'galon3', 'Top 10 %', 'Finir la saison dans les 10 % du haut', { numbered: true, reward: { decor: 'lauriers' } }],
  ['season-top1', 'saison', 'legendaire', 'galonetoile', 'Top 1 %', 'Finir la saison dans les 1 % du haut', { numbered: true }],
  ['season-champion', 'saison', 'mythique', 'couronne', 'Champion', 'Finir 1er de toute la saison', { numbered: true }],
  ['clan-elite', 'saison', 'legendaire', 'lion', 'Clan d\'élite', 'Ton clan dans le top 10 de la saison', { numbered: true, reward: { decor: 'pointes' } }],
  ['clan-champion', 'saison', 'mythique', 'trophee', 'Clan champion', 'Ton clan 1er de la saison', { numbered: true, reward: { decor: 'aura' } }],
  ['remontada', 'saison', 'epique', 'remontada', 'Remontada', 'Gagner 500 places au classement en une semaine'],
  ['first-cash', 'argent', 'commun', 'piece', 'Premier encaissement', 'Noter ta première rentrée d\'argent', { declared: true }],
  ['ten-cash', 'argent', 'rare', 'liasse', 'Dix encaissements', 'Noter dix rentrées d\'argent', { declared: true }],
  ['paid-week', 'argent', 'rare', 'sac', 'Semaine payée', 'Une semaine où tes heures rapportent plus que ton objectif', { declared: true }],
  ['profitable', 'argent', 'epique', 'diamant', 'Rentable', 'Trois mois de suite au-dessus de ton taux horaire', { declared: true }],
  ['insomniac', 'secrets', 'rare', 'hibou', 'Insomniaque', 'Une session entre 3 H et 5 H du matin', { secret: true, hintFr: 'La ville dort, toi non.' }],
  ['on-the-dot', 'secrets', 'epique', 'horloge', 'Pile à l\'heure', 'Commencer trois jours de suite à la minute près', { secret: true, hintFr: 'La précision est une forme de politesse.' }],
  ['resurrected', 'secrets', 'legendaire', 'phenix', 'Ressuscité', 'Revenir après 30 jours d\'absence et tenir une semaine', { secret: true, hintFr: 'On ne t\'attendait plus.' }],
  ['new-years-eve', 'secrets', 'epique', 'champagne', 'Réveillon', 'Une session le soir du 31 décembre', { secret: true, hintFr: 'Il y a une fête ce soir-là. Et toi ?' }],
  ['one-year', 'secrets', 'mythique', 'gateau', 'Un an', 'Un an de Kavro, jour pour jour', { secret: true, hintFr: 'Le temps passe vite quand on compte.' }],
];

// Shares of players owning each single trophy, in percent with one decimal.
const PARTS = {
  'winter-arc': 0.6, sabbath: 14.2, 'holy-monday': 44.8, comeback: 21.3, 'clean-day': 64.5, 'clean-week': 22.7, ghost: 1.4, monk: 0.1,
  reflex: 0, 'zero-red': 17.9, 'four-blocks': 5.3, 'by-the-book': 48.2, 'early-bird': 41.6, 'five-am': 0.7, 'night-shift': 26.4,
  sunday: 52.1, 'deep-work': 19.8, 'dual-screen': 0, metronome: 3.9, recruit: 68.3, founder: 11.7, empire: 0.4, 'lock-in': 45.9,
  'lock-in-10': 6.8, 'flag-bearer': 15.1, 'flag-bearer-4': 2.6, 'rally-5': 12.4, squad: 39.5, 'season-top50': 0, 'season-top10': 0,
  'season-top1': 0, 'season-champion': 0, 'clan-elite': 0, 'clan-champion': 0, remontada: 4.7, 'first-cash': 55.2, 'ten-cash': 16.9,
  'paid-week': 12.3, profitable: 2.2, insomniac: 13.6, 'on-the-dot': 3.1, resurrected: 0.5, 'new-years-eve': 4.4, 'one-year': 0.2,
};

// The 23 trophies the sample player has won, with their day in the season.
const GAGNES = {
  'counter-10': '09-22', 'counter-100': '10-06', 'day-6': '09-22', 'day-8': '09-24', 'week-20': '09-28', 'week-30': '10-05',
  'month-50': '09-30', 'flame-3': '09-24', seven: '09-28', 'clean-day': '09-23', 'clean-week': '09-29', 'early-bird': '10-02',
  'holy-monday': '10-13', 'lock-in': '09-25', 'lock-in-10': '10-09', recruit: '09-22', 'rally-5': '10-11', sunday: '10-12',
  'deep-work': '10-01', 'first-cash': '09-26', 'ten-cash': '10-10', insomniac: '10-04', 'night-shift': '10-08',
};

// Where the player stands on trophies not won yet.
const PROGRES = {
  'counter-500': [104, 500, '104 H sur 500 H'],
  'double-digits': [9.2, 10, 'record 9,2 H sur 10 H'],
  'hundred-club': [62, 100, 'ce mois : 62 H sur 100'],
  'week-50': [0, 50, null],
  'forty': [34.5, 40, 'record 34,5 H sur 40 H'],
  thirty: [26, 30, '26 jours sur 30'],
  ghost: [12, 30, '12 jours sur 30'],
  monk: [12, 100, '12 jours sur 100'],
  'by-the-book': [3, 7, 'cette semaine : tenu 3 jours sur 7'],
  'zero-red': [4, 7, '4 jours sur 7'],
  'five-am': [3, 30, '3 jours sur 30'],
  'four-blocks': [2, 4, 'record : 2 blocs sur 4'],
  remontada: [312, 500, 'record : 312 places'],
  'season-top50': [23, 50, 'tu es dans les 23 % du haut'],
  'season-top10': [23, 10, 'tu es dans les 23 % du haut'],
  'season-top1': [8740, 1, `tu es 8${NNBSP}740e`],
  'season-champion': [8740, 1, `tu es 8${NNBSP}740e`],
  'clan-elite': [61, 10, 'ton clan est 61e'],
  'clan-champion': [61, 1, 'ton clan est 61e'],
  empire: [11, 20, '11 membres sur 20'],
  founder: [0, 1, null],
  'flag-bearer': [2, 3, 'ta meilleure place : 2e du clan'],
  'paid-week': [310, 400, '310 € sur 400 € cette semaine'],
  'winter-arc': [13, 92, '13 jours sur 92'],
  'year-one': [7, 365, '7 jours sur 365'],
};

const unDecimal = (x) => Math.round(x * 10) / 10;
const texteValeur = (v, u) => `${String(v).replace(/\B(?=(\d{3})+(?!\d))/g, NNBSP)} ${u}`;

function trophee(base, part) {
  const owners = Math.round((JOUEURS * part) / 100);
  const gagne = Object.hasOwn(GAGNES, base.id);
  const p = PROGRES[base.id];
  const t = {
    ...base,
    secret: !!base.secret,
    hintFr: base.hintFr ?? null,
    declared: !!base.declared,
    numbered: !!base.numbered,
    pending: !!base.pending,
    reward: base.reward ?? null,
    earned: gagne,
    earnedOn: gagne ? `${ANNEE}-${GAGNES[base.id]}` : null,
    progress: !gagne && p && p[2] ? { now: p[0], goal: p[1], fr: p[2] } : null,
    owners,
    ownedPercent: unDecimal(part),
    seen: gagne,
    pinned: null,
    fresh: false,
  };
  if (gagne) t.serial = Math.round(0.6 * owners);
  else t.nextSerial = owners > 0 ? owners + 1 : 1;
  if (base.secret && !gagne) {
    t.fr = '???';
    t.frDesc = null;
  }
  return t;
}

function salle() {
  const trophees = [];
  for (const famille of FAMILLES) {
    for (const e of ECHELLES.filter((x) => x.family === famille.id)) {
      e.ids.forEach((id, niveau) => {
        const valeurFr = texteValeur(e.valeurs[niveau], e.unite);
        trophees.push(trophee({
          id, family: e.family, group: e.group, level: niveau, tier: TIERS[niveau], icon: e.icon, fr: e.fr, frDesc: e.desc,
          value: e.valeurs[niveau], valueFr: valeurFr,
          reward: e.group === 'flamme' && niveau === 3 ? { decor: 'flammes' } : null,
        }, e.parts[niveau]));
      });
    }
    for (const [id, family, tier, icon, fr, frDesc, extra = {}] of SEULS.filter((s) => s[1] === famille.id)) {
      trophees.push(trophee({ id, family, group: null, level: null, tier, icon, fr, frDesc, value: null, valueFr: null, ...extra }, PARTS[id]));
    }
  }
  const epingles = ['lock-in-10', 'clean-week', 'early-bird'];
  epingles.forEach((id, i) => (trophees.find((t) => t.id === id).pinned = i + 1));
  return {
    families: FAMILLES,
    trophies: trophees,
    earnedCount: trophees.filter((t) => t.earned).length,
    total: 76,
    unseen: [],
    pinned: epingles,
    activePlayers: JOUEURS,
    frame: { level: 14, tier: 'rare', nextTier: 'epique', nextLevel: 20, hoursToNext: 64, decors: ['chaines'] },
    photo: { id: 'p1', url: 'scene:capuche', status: 'ok', crop: { x: 0, y: 0, zoom: 1.3, shape: 'rond' } },
  };
}

const room = salle();
const cadreNiveau6 = { level: 6, tier: 'commun', nextTier: 'rare', nextLevel: 10, hoursToNext: 28, decors: ['chaines'] };
const unlock = structuredClone(room);
unlock.unseen = ['monk'];
unlock.frame = cadreNiveau6;
const moine = unlock.trophies.find((t) => t.id === 'monk');
Object.assign(moine, { earned: true, earnedOn: `${ANNEE}-10-17`, serial: 38, progress: null, seen: false });
delete moine.nextSerial;
unlock.earnedCount = room.earnedCount + 1;
const fiche = structuredClone(room);
fiche.frame = cadreNiveau6;

const FORMES = Object.keys(SHAPE);
const MOTIFS = Object.keys(PAT_NOM);
const EMBLEMES = EMB_FAM.flatMap((f) => f.cles);
const NUANCIER = ['#0d1a3a', '#1c4fb8', '#5aa9ff', '#0e6b6b', '#13573a', '#2ee59d', '#b6ff3b', '#f2b544', '#ff9a4a', '#ff6a3d', '#c8251a', '#7c130c',
  '#ff2d95', '#7a1fd0', '#3d1266', '#c58bff', '#e9ecef', '#a8b0b8', '#5f564e', '#2a2520', '#0b0b0c', '#d6a84a', '#8a5f1c', '#fff1d6'];

const decorsForge = [
  ['lauriers', 'season-top10', 'epique', 'Lauriers', false, { now: 23, goal: 10, fr: 'meilleur du clan : dans les 23 % du haut' }],
  ['ailes', 'ghost', 'legendaire', 'Ailes', false, { now: 12, goal: 30, fr: 'meilleur du clan : 12 jours sur 30' }],
  ['flammes', 'flame-100', 'legendaire', 'Flammes', false, { now: 41, goal: 100, fr: 'meilleur du clan : 41 jours sur 100' }],
  ['chaines', 'lock-in-10', 'epique', 'Chaînes', true, null],
  ['couronne', 'empire', 'legendaire', 'Couronne', false, { now: 6, goal: 20, fr: '6 membres sur 20' }],
  ['pointes', 'clan-elite', 'legendaire', 'Pointes', false, { now: 61, goal: 10, fr: 'le clan est 61e' }],
  ['rayons', 'five-am', 'legendaire', 'Rayons', false, { now: 7, goal: 30, fr: 'meilleur du clan : 7 jours sur 30' }],
  ['aura', 'clan-champion', 'mythique', 'Aura', false, null],
].map(([id, trophy, tier, fr, unlocked, progress]) => ({ id, trophy, tier, fr, unlocked, progress }));

const blasonLoups = {
  shape: 'cornes', color1: '#0d1a3a', color2: '#1d3270', color3: '#f2b544', pattern: 'rayons', emblem: 'loup', monogram: null, monoStyle: 1,
  decor: ['chaines'], metal: 'cobalt', custom: true,
};

const crest = {
  clan: 'loups',
  crest: blasonLoups,
  tier: 'rare',
  seasonRank: 61,
  photo: null,
  banner: null,
  canEdit: true,
  proRequired: false,
  options: {
    shapes: FORMES, patterns: MOTIFS, emblems: EMBLEMES, monoStyles: 8, swatches: NUANCIER, decors: decorsForge,
    metals: [['fer', 'commun', true], ['cobalt', 'rare', true], ['amethyste', 'epique', false], ['or', 'legendaire', false], ['prisme', 'mythique', false]]
      .map(([id, tier, unlocked]) => ({ id, tier, unlocked })),
    gif: false,
  },
};

const blason = (shape, color1, color2, color3, pattern, emblem, metal, decor = [], monogram = null, monoStyle = 0) =>
  ({ shape, color1, color2, color3, pattern, emblem: monogram ? null : emblem, monogram, monoStyle, decor, metal, custom: true });

const clans = [
  { id: 'aube', name: 'Les Veilleurs de l\'Aube', motto: 'Premiers debout, derniers couchés', banner: 'aube', rarity: 'myth', members: 24, seasonRank: 1,
    hoursPerMemberWeek: 171360, entry: 'ask', waiting: 7, myState: 'none',
    identity: { crest: blason('ecu', '#7c130c', '#f2b544', '#fff1d6', 'rayons', 'soleillevant', 'prisme', ['aura', 'ailes', 'couronne']), tier: 'mythique', seasonRank: 1,
      photo: { id: 'c1', url: 'scene:bureau', status: 'ok', crop: { x: 0, y: 0, zoom: 1, shape: 'rond' } } } },
  { id: 'forge', name: 'La Forge', motto: 'On tape tant que c\'est chaud', banner: 'bougies', rarity: 'leg', members: 19, seasonRank: 2,
    hoursPerMemberWeek: 165240, entry: 'open', waiting: 0, myState: 'none',
    identity: { crest: blason('insigne', '#2a2520', '#ff6a3d', '#f2b544', 'flammes', 'hache', 'or', ['flammes']), tier: 'legendaire', seasonRank: 2 } },
  { id: 'nuit', name: 'Nuit Blanche', motto: 'Le monde dort, on avance', banner: 'ville', rarity: 'leg', members: 15, seasonRank: 6,
    hoursPerMemberWeek: 158400, entry: 'inv', waiting: 0, myState: 'none',
    identity: { crest: blason('rond', '#0d1a3a', '#5aa9ff', '#e9ecef', 'etoiles', 'lune', 'or', ['rayons']), tier: 'legendaire', seasonRank: 6 } },
  { id: 'colis', name: 'Colis Express', motto: 'Livré avant midi', banner: 'colis', rarity: 'leg', members: 12, seasonRank: 9,
    hoursPerMemberWeek: null, hoursHidden: true, entry: 'open', waiting: 0, myState: 'none',
    identity: { crest: blason('carre', '#13573a', '#b6ff3b', '#f2b544', 'damier', 'coffre', 'or'), tier: 'legendaire', seasonRank: 9 } },
  { id: 'signal', name: 'Signal', motto: 'Moins de bruit, plus de travail', banner: 'ondes', rarity: 'epic', members: 9, seasonRank: 14,
    hoursPerMemberWeek: 151020, entry: 'ask', waiting: 2, myState: 'none',
    identity: { crest: blason('hex', '#3d1266', '#c58bff', '#e9ecef', 'circuit', 'eclair', 'amethyste', ['pointes']), tier: 'epique', seasonRank: 14 } },
  { id: 'sommets', name: 'Les Sommets', motto: 'Un pas après l\'autre', banner: 'topo', rarity: 'epic', members: 11, seasonRank: 37,
    hoursPerMemberWeek: 139860, entry: 'open', waiting: 0, myState: 'none',
    identity: { crest: blason('pointe', '#0e6b6b', '#e9ecef', '#f2b544', 'chevron', 'montagne', 'amethyste'), tier: 'epique', seasonRank: 37 } },
  { id: 'trame', name: 'Trame', motto: 'Tout se tient', banner: 'trame', rarity: 'rare', members: 7, seasonRank: 60,
    hoursPerMemberWeek: 152280, entry: 'ask', waiting: 1, myState: 'none',
    identity: { crest: blason('losange', '#1c4fb8', '#0d1a3a', '#e9ecef', 'losanges', null, 'cobalt', [], 'TR', 3), tier: 'rare', seasonRank: 60 } },
  { id: 'loups', name: 'Les Loups', motto: 'La meute avant tout', description: 'Un clan de closers qui travaillent tard et se tiennent.', banner: 'synthwave', rarity: 'rare', members: 6, seasonRank: 61,
    hoursPerMemberWeek: 148620, entry: 'ask', waiting: 0, myState: 'member',
    identity: { crest: blasonLoups, tier: 'rare', seasonRank: 61 } },
].map((c) => ({ maxMembers: 30, hoursHidden: false, description: '', ...c }));

const ctx = {
  clanId: 'loups',
  clanName: 'Les Loups',
  clanHours: 520,
  above: { rank: 60, name: 'Trame', hours: 590, identity: clans[6].identity },
  me: { name: 'Camille Martin', initials: 'CM', color: '#FF6A3D', job: 'Closer', seasonHours: '82 h 00', clanRank: 2, todayHours: '6 h 03' },
  banner: 'verre',
  clanIdentity: { crest: blasonLoups, tier: 'rare', seasonRank: 61 },
  seasonLine: 'Saison d\'automne · le cadre de chaque clan suit son rang et change le lundi',
};

const sortie = resolve(dirname(fileURLToPath(import.meta.url)), '../../pages/src/identite/exemple.json');
writeFileSync(sortie, JSON.stringify({ room, unlock, fiche, crest, clans, ctx }, null, 1) + '\n');
console.log(`${sortie}: ${room.trophies.length} trophies, ${room.earnedCount} won`);
