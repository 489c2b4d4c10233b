// The trophy display rules every trophy screen shares: hidden trophies, tiers
// and metals, ladder names, ownership texts, normalised thresholds and
// progress, the items of a family, and the choices the screens make (the next
// three, the side panel's trophy, pinning, the trophy celebrated).
import { DECOR, TIER, TIERS } from './art.js';
import { NBSP, isole, milliers as milliersDe, dateLongue as dateLongueDe } from '../shared/formats.js';

// The trophy room speaks French only, whatever the language of the main page.
const milliers = (n) => milliersDe(n, true);
const dateLongue = (d) => dateLongueDe(d, true);

// ---------------------------------------------------------------- tiers

// A tier the page does not know is drawn and ranked as commun.
export const tierSur = (tier) => (Object.hasOwn(TIER, tier) ? tier : 'commun');
export const rangTier = (tier) => TIERS.indexOf(tierSur(tier));
export const estSpecial = (t) => t?.special === 'ambassadeur';

export const nomTier = (tier) => TIER[tierSur(tier)].nom;
export const metal = (t) => (estSpecial(t) ? 'Émeraude' : TIER[tierSur(t?.tier)].metal);

// The glow of a trophy (its light on the detail, the celebration, the cards).
const LUEUR = { commun: '#A8B0B8', rare: '#5AA9FF', epique: '#B07CFF', legendaire: '#F5C451', mythique: '#c58bff' };
export const lueur = (t) => (estSpecial(t) ? '#2EE59D' : LUEUR[tierSur(t?.tier)]);

// "Rareté = part des joueurs".
export const LEGENDE_RARETE = [
  ['commun', 'plus de 40 %'], ['rare', '10 à 40 %'], ['epique', '2 à 10 %'], ['legendaire', '0,3 à 2 %'], ['mythique', 'moins de 0,3 %'],
].map(([tier, texte]) => ({ tier, nom: TIER[tier].nom, texte: texte.replace(' %', `${NBSP}%`) }));

// A medal not won, where a screen greys it (the special medal also stays still).
const GRIS = { legendaire: [1.02, 1.06, 0.8], mythique: [0.98, 1.12, 0.78] };
export function filtreGris(t) {
  const [b, c, o] = GRIS[tierSur(t?.tier)] ?? [0.78, 1.05, 0.74];
  return { filter: `grayscale(1) brightness(${b}) contrast(${c})`, opacity: o };
}

// ---------------------------------------------------------------- one trophy

export const cache = (t) => !!t?.secret && !t?.earned;
export const frais = (t) => !!t?.earned && !!t?.fresh;
export const estPalier = (t) => typeof t?.group === 'string' && t.group !== '';

export function nom(t) {
  return cache(t) ? '? ? ?' : String(t?.fr ?? '');
}

// A ladder level's name carries its threshold ("Compteur 100 H").
export function nomComplet(t) {
  if (cache(t)) return '? ? ?';
  return t?.valueFr ? `${t.fr} ${t.valueFr}` : String(t?.fr ?? '');
}

export function indice(t) {
  return `« ${t?.hintFr || 'un indice viendra'} »`;
}

// A progress that is a place in a ranking ("tu es dans les 23 % du haut",
// "tu es 8 740e", "ton clan est 61e", a decor's "meilleur du clan : dans les
// 23 % du haut"): the lower the better, the goal is met once the place is at
// or under it.
const B = '[\\s\\u00a0\\u202f]';
const PLACE = new RegExp(`^(?:[^:]*:${B}*)?(?:(?:(?:tu es|ton clan est|le clan est)${B}+)?dans les${B}+[\\d.,]+${B}*%${B}+du haut`
  + `|(?:tu es|ton clan est|le clan est)${B}+\\d[\\d\\s\\u00a0\\u202f]*(?:e|er))(?:,|$)`);
export const estPlace = (t) => PLACE.test(String(t?.progress?.fr ?? '').trim());

export function ratio(t) {
  const p = t?.progress;
  const goal = Number(p?.goal);
  if (!p || !(goal > 0)) return 0;
  const now = Number(p.now) || 0;
  if (estPlace(t)) return now > 0 ? Math.min(1, goal / now) : 0;
  return Math.min(1, Math.max(0, now / goal));
}

const aPart = (t) => t?.ownedPercent !== null && t?.ownedPercent !== undefined && Number.isFinite(Number(t.ownedPercent));
export const part = (t) => (aPart(t) ? Number(t.ownedPercent) : null);

export function pourcent(x) {
  return `${String(Math.round(Number(x) * 10) / 10).replace('.', ',')}${NBSP}%`;
}

// The share as each place says it. Forms: court (under a medal), survol (the
// hover card), palier (a ladder block's level), carte (a trophy card: the part
// after "·"), panneau (the side panel).
export function texteParts(t, forme = 'court') {
  const p = part(t);
  if (p === null) return '';
  const zero = p <= 0;
  const gagne = !!t.earned;
  switch (forme) {
    case 'survol': return zero ? (gagne ? `moins de 0,1${NBSP}%` : 'personne encore') : pourcent(p);
    case 'palier': return zero ? (gagne ? `<0,1${NBSP}%` : 'personne ne l\'a') : pourcent(p);
    case 'carte': return zero ? (gagne ? `<0,1${NBSP}%` : 'personne ne l\'a encore') : `${pourcent(p)} l'ont`;
    case 'panneau': {
      if (zero && !gagne) return 'Personne ne l\'a encore';
      const debut = zero ? `Moins de 0,1${NBSP}% des joueurs l'ont` : `${pourcent(p)} des joueurs l'ont`;
      return !zero && Number.isFinite(Number(t.owners)) && t.owners !== null ? `${debut}, soit ${milliers(t.owners)} joueurs` : debut;
    }
    default: return zero ? (gagne ? `<0,1${NBSP}%` : `0${NBSP}%`) : pourcent(p);
  }
}

// ---------------------------------------------------------------- texts of hours and days

// Hours with their minutes ("9 h 12", "263 h 40", "9 h"): minutes rounded and
// carried into the hour, never "2 h 60".
export function dureeHeures(heures) {
  const minutes = Math.round(Math.max(0, Number(heures) || 0) * 60);
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m ? `${milliers(h)}${NBSP}h${NBSP}${String(m).padStart(2, '0')}` : `${milliers(h)}${NBSP}h`;
}

const NOMBRE = '(\\d[\\d \\u00a0\\u202f]*(?:,\\d+)?)';
const AVANT_UNITE = '[ \\u00a0\\u202f]*';
const UNITE_HEURES = new RegExp(`${NOMBRE}${AVANT_UNITE}H(?![\\p{L}\\d])`, 'gu');
const UNITE_JOURS = new RegExp(`${NOMBRE}${AVANT_UNITE}J(?![\\p{L}\\d])`, 'gu');
const lireNombre = (texte) => Number(texte.replace(/[ \u00a0\u202f]/g, '').replace(',', '.'));

// Thresholds and progress as they are shown: "9,2 H" → "9 h 12", "104 H" →
// "104 h", "30 J" → "30 jours".
export function normaliser(texte) {
  if (typeof texte !== 'string') return '';
  return texte
    .replace(UNITE_HEURES, (_, n) => dureeHeures(lireNombre(n)))
    .replace(UNITE_JOURS, (_, n) => {
      const v = lireNombre(n);
      return `${milliers(v)}${NBSP}${v > 1 ? 'jours' : 'jour'}`;
    });
}

export const progresTexte = (t) => normaliser(t?.progress?.fr ?? '');
export const seuilTexte = (t) => normaliser(t?.valueFr ?? '');
export const majuscule = (texte) => (texte ? texte.charAt(0).toUpperCase() + texte.slice(1) : texte);

// What remains to do for a trophy not won, by the unit of its threshold.
export function resteTexte(t) {
  const p = t?.progress;
  const reste = Math.max(0, Number(p?.goal) - Number(p?.now) || 0);
  const seuil = String(t?.valueFr ?? '');
  if (seuil.includes('H')) return `Encore ${dureeHeures(reste)}`;
  const n = Math.ceil(reste);
  if (seuil.includes('J')) return `Encore ${n} ${n > 1 ? 'jours' : 'jour'} d'affilée`;
  return `Encore ${milliers(n)}`;
}

// ---------------------------------------------------------------- dates

const MOIS_COURTS = ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'];

// A day key ("2025-10-13…"), read at noon local time.
export function jourDe(cle) {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(String(cle ?? ''));
  if (!m) return null;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12);
  return Number.isNaN(d.getTime()) ? null : d;
}

export function dateCourte(cle) {
  const d = cle instanceof Date ? cle : jourDe(cle);
  if (!d) return '';
  return `${d.getDate() === 1 ? '1er' : d.getDate()} ${MOIS_COURTS[d.getMonth()]}`;
}

// "lundi 13 octobre"
export function dateDuJour(cle) {
  const d = cle instanceof Date ? cle : jourDe(cle);
  if (!d) return '';
  const texte = dateLongue(d, true);
  return texte.charAt(0).toLowerCase() + texte.slice(1);
}

export const ordinal = (n) => (Number(n) === 1 ? '1er' : `${milliers(n)}e`);

// ---------------------------------------------------------------- the room

export const trophees = (room) => (Array.isArray(room?.trophies) ? room.trophies.filter((t) => t && typeof t === 'object') : []);
export const familles = (room) => (Array.isArray(room?.families) ? room.families.filter((f) => f && typeof f === 'object') : []);
export const parId = (room, id) => trophees(room).find((t) => t.id === id) ?? null;
export const familleDe = (room, t) => familles(room).find((f) => f.id === t?.family) ?? null;

export function compte(room) {
  const liste = trophees(room);
  const gagnes = Number.isFinite(Number(room?.earnedCount)) && room?.earnedCount !== null ? Number(room.earnedCount) : liste.filter((t) => t.earned).length;
  const total = Number.isFinite(Number(room?.total)) && room?.total !== null ? Number(room.total) : liste.length;
  return { gagnes, total };
}

// The items of a family, in the room's order: a ladder (its levels, by level)
// counts as one item, a single trophy as itself.
export function items(room, famille) {
  const sortie = [];
  const echelles = new Map();
  for (const t of trophees(room).filter((x) => x.family === famille)) {
    if (estPalier(t)) {
      let item = echelles.get(t.group);
      if (!item) {
        item = { groupe: t.group, niveaux: [] };
        echelles.set(t.group, item);
        sortie.push(item);
      }
      item.niveaux.push(t);
    } else {
      sortie.push({ groupe: null, niveaux: [t] });
    }
  }
  for (const item of echelles.values()) item.niveaux.sort((a, b) => (Number(a.level) || 0) - (Number(b.level) || 0));
  return sortie;
}

// The trophy an item stands for while it is to be won: a ladder's first level not won.
export const prochainNiveau = (item) => item.niveaux.find((t) => !t.earned) ?? null;
export const itemDe = (room, t) => items(room, t?.family).find((i) => i.niveaux.includes(t)) ?? null;

// "Les prochains à débloquer": the three closest, family order on ties.
export function prochains(room, combien = 3) {
  const candidats = [];
  for (const f of familles(room)) {
    for (const item of items(room, f.id)) {
      const t = prochainNiveau(item);
      if (!t || cache(t) || t.pending || t.numbered) continue;
      if (!(Number(t.progress?.goal) > 0)) continue;
      candidats.push(t);
    }
  }
  return candidats
    .map((t, i) => ({ t, i, r: ratio(t) }))
    .sort((a, b) => b.r - a.r || a.i - b.i)
    .slice(0, combien)
    .map((x) => x.t);
}

export const FILTRES = [['tous', 'Tous'], ['gagnes', 'Gagnés'], ['agagner', 'À gagner'], ['secrets', 'Secrets']];

export function passeFiltre(t, filtre) {
  if (filtre === 'gagnes') return !!t.earned;
  if (filtre === 'agagner') return !t.earned;
  if (filtre === 'secrets') return !!t.secret;
  return true;
}

// One line per family with trophies passing the filter; with "Tous", a gap
// before each ladder that does not open its line.
export function lignes(room, filtre = 'tous') {
  const sortie = [];
  for (const f of familles(room)) {
    const tous = trophees(room).filter((t) => t.family === f.id);
    const passes = tous.filter((t) => passeFiltre(t, filtre));
    if (!passes.length) continue;
    const vus = new Set();
    const medailles = passes.map((t, i) => {
      const ouvre = estPalier(t) && !vus.has(t.group);
      if (estPalier(t)) vus.add(t.group);
      return { t, ecart: filtre === 'tous' && ouvre && i > 0 };
    });
    const gagnes = tous.filter((t) => t.earned).length;
    sortie.push({ famille: f, medailles, compte: `${gagnes} sur ${tous.length}${f.id === 'argent' ? ', déclaré' : ''}` });
  }
  return sortie;
}

export const nombreNeufs = (room) => trophees(room).filter(frais).length;

// The order of the panel's fallback: highest tier, then the rarest.
function plusFort(liste, partManquante) {
  return liste
    .map((t, i) => ({ t, i }))
    .sort((a, b) => rangTier(b.t.tier) - rangTier(a.t.tier) || (part(a.t) ?? partManquante) - (part(b.t) ?? partManquante) || a.i - b.i)[0]?.t ?? null;
}

// The trophy the side panel shows.
export function tropheePanneau(room, selection) {
  const liste = trophees(room);
  return (selection && liste.find((t) => t.id === selection))
    ?? plusFort(liste.filter(frais), 100)
    ?? plusFort(liste.filter((t) => t.earned), 100)
    ?? liste.find((t) => !cache(t))
    ?? null;
}

// ---------------------------------------------------------------- pinning

export const TOAST_EPINGLES_PLEINES = 'Ta carte a déjà 3 trophées : retires-en un dans « Ta carte ».';

export function epingles(room) {
  const p = Array.isArray(room?.pinned) ? room.pinned : [];
  return [0, 1, 2].map((i) => (typeof p[i] === 'string' && p[i] ? p[i] : null));
}

// Pins or unpins one trophy (side panel, detail): a fourth is refused.
export function basculerEpingle(room, id) {
  const slots = epingles(room);
  const ici = slots.indexOf(id);
  if (ici >= 0) {
    slots[ici] = null;
    return { pinned: slots };
  }
  const libre = slots.indexOf(null);
  if (libre < 0) return { refus: TOAST_EPINGLES_PLEINES };
  slots[libre] = id;
  return { pinned: slots };
}

// The player card's pin mode: a pinned trophy frees its slot; another takes the
// first free slot, or, all three taken, the first pinned drops off.
export function choisirEpingle(room, id) {
  const slots = epingles(room);
  const ici = slots.indexOf(id);
  if (ici >= 0) slots[ici] = null;
  else if (slots.includes(null)) slots[slots.indexOf(null)] = id;
  else return [slots[1], slots[2], id];
  return slots;
}

// The room with new slots, written into each trophy too.
export function avecEpingles(room, pinned) {
  return {
    ...room,
    pinned,
    trophies: trophees(room).map((t) => ({ ...t, pinned: pinned.includes(t.id) ? pinned.indexOf(t.id) + 1 : null })),
  };
}

// ---------------------------------------------------------------- the celebration

// The trophy celebrated: the one on screen while still unseen, else the
// strongest unseen one (tier, then rarest, a missing share counting 101, then
// the unseen order); ids the room lacks are skipped.
export function tropheeCelebre(room, unseen, surEcran) {
  const liste = (Array.isArray(unseen) ? unseen : []).map((id) => parId(room, id)).filter(Boolean);
  if (surEcran && liste.some((t) => t.id === surEcran)) return liste.find((t) => t.id === surEcran);
  return plusFort(liste, 101);
}

// What the celebration tells the host once its trophy is on screen: the
// trophy seen, the other unseen trophies put away (each said once).
export function annonceCelebration(room, unseen, t, dits) {
  const deja = new Set(dits);
  const autres = (unseen ?? []).filter((id) => id !== t.id && !deja.has(id) && parId(room, id));
  if (deja.has(t.id) && !autres.length) return null;
  return { message: { type: 'seen', ids: [t.id], ...(autres.length ? { later: autres } : {}) }, dits: [...deja, t.id, ...autres], ranges: autres };
}

export function texteAutresRanges(n) {
  if (n <= 0) return '';
  return n === 1 ? 'Un autre trophée t\'attend dans ta salle, marqué « Neuf ».' : `${n} autres trophées t'attendent dans ta salle, marqués « Neuf ».`;
}

const SANS_VOLEURS = ['clean-week', 'ghost', 'monk'];

export function descriptionCelebration(t) {
  if (!t?.frDesc) return '';
  return `${t.frDesc}${SANS_VOLEURS.includes(t.id) ? ', sans une minute sur les voleurs de temps' : ''}.`;
}

export function rangJoueur(t) {
  return `${ordinal(t.serial)} joueur de Kavro à l'avoir`;
}

// The chips under the celebrated trophy's name.
export function pucesCelebration(t) {
  const puces = [];
  const p = part(t);
  const aNumero = Number.isFinite(Number(t.serial)) && t.serial !== null && t.serial !== undefined;
  const sansTotal = !(Number(t.serialOf) > 0);
  let rangDit = false;
  let detail;
  if (p === null) detail = metal(t);
  else if (p > 0) detail = `${pourcent(p)} des joueurs l'ont`;
  else if (aNumero && sansTotal) {
    detail = rangJoueur(t);
    rangDit = true;
  } else detail = `Moins de 0,1${NBSP}% des joueurs l'ont`;
  puces.push(`${nomTier(t.tier)} · ${detail}`);
  if (aNumero && !rangDit) puces.push(sansTotal ? rangJoueur(t) : `N° ${milliers(t.serial)} sur ${milliers(t.serialOf)}`);
  if (jourDe(t.earnedOn)) puces.push(`Gagné le ${dateCourte(t.earnedOn)}`);
  return puces;
}

export const nomDecor = (cle) => (Object.hasOwn(DECOR, cle) ? DECOR[cle].nom : String(cle ?? ''));

// "Une pièce …": the tier agrees with "pièce" ("commune"; the others stay as they are).
const unePiece = (t) => `Une pièce ${estSpecial(t) ? 'émeraude' : tierSur(t?.tier) === 'commun' ? 'commune' : nomTier(t?.tier).toLowerCase()} dans ta salle`;

// The gifts a trophy brings, as the celebration says them.
export function cadeauxCelebration(t) {
  if (t?.reward?.decor) {
    const n = nomDecor(t.reward.decor);
    return [`Débloque : décor ${n} pour le blason`, `Débloque : cadre ${n} pour ta photo`];
  }
  if (t?.reward?.orb) return ['Débloque : l\'orbe émeraude autour de ta photo', 'Une pièce émeraude à épingler sur ta carte de joueur'];
  return [unePiece(t), 'À épingler sur ta carte de joueur'];
}

// The sparks of the celebration: 40, placed with the generator seeded 9.
const COULEURS_ETINCELLES = ['#fff', '#ffd36a', '#8ff5cf', '#c58bff', '#69a6ff'];
const COULEURS_ETINCELLES_SPECIAL = ['#fff', '#8ff5cf', '#2ee59d', '#ffd36a', '#b9ffe3'];

export function etincelles(alea, special = false) {
  const couleurs = special ? COULEURS_ETINCELLES_SPECIAL : COULEURS_ETINCELLES;
  return Array.from({ length: 40 }, (_, i) => {
    const angle = alea() * Math.PI * 2;
    const distance = 160 + alea() * 360;
    const opacite = 0.2 + alea() * 0.8;
    const echelle = 0.5 + alea() * 1.5;
    return { dx: Math.cos(angle) * distance, dy: Math.sin(angle) * distance * 0.8, opacite, echelle, couleur: couleurs[i % couleurs.length] };
  });
}

// ---------------------------------------------------------------- the detail

// The unit of a progress: the word between its number and " sur".
export function unite(t, n = 2) {
  if (estSpecial(t)) return n > 1 ? 'amis' : 'ami';
  const m = /\d(?:[\d \u00a0\u202f]*\d)?(?:,\d+)?[ \u00a0\u202f]*([^\s\d]+)[ \u00a0\u202f]+sur(?![\p{L}])/u.exec(String(t?.progress?.fr ?? ''));
  return m && m[1] !== 'sur' ? m[1] : '';
}

export function reste(t) {
  const p = t?.progress;
  if (!p || estPlace(t)) return null;
  const goal = Number(p.goal);
  const now = Number(p.now) || 0;
  return goal > now ? goal - now : null;
}

export const nombreFr = (x) => {
  const v = Math.round(Number(x) * 10) / 10;
  const entier = Math.trunc(v);
  const decimales = Math.round(Math.abs(v - entier) * 10);
  return decimales ? `${milliers(entier)},${decimales}` : milliers(entier);
};

// A day trophy with a goal of at most 45: the days, done and today.
export function grilleJours(t, aujourdhui = new Date()) {
  const u = unite(t);
  const goal = Number(t?.progress?.goal);
  if (!t?.progress || !/jour/i.test(u) || !(goal > 0) || goal > 45 || !Number.isInteger(goal)) return null;
  const k = Math.max(0, Math.min(Math.floor(Number(t.progress.now) || 0), goal));
  const jours = Array.from({ length: goal }, (_, i) => ({ n: i + 1, fait: i < k, aujourdhui: i + 1 === k }));
  const restant = goal - k;
  let texte = `Encore ${restant} ${restant > 1 ? u : u.replace(/s$/, '')}.`;
  if (restant > 0 && restant < 60) {
    const jour = new Date(aujourdhui.getFullYear(), aujourdhui.getMonth(), aujourdhui.getDate() + restant, 12);
    texte += ` Si tu tiens chaque jour, tu l'as le ${dateDuJour(jour)}.`;
  }
  return { jours, texte };
}

// The items of x's family shown on its detail: nine at most, x's one kept.
export function rangeeFamille(room, x) {
  const liste = items(room, x?.family);
  const p = liste.findIndex((i) => i.niveaux.includes(x));
  const choisis = p < 9 ? liste.slice(0, 9) : [...liste.slice(0, 8), liste[p]];
  return choisis.map((item) => ({
    t: item.niveaux.includes(x) ? x : prochainNiveau(item) ?? item.niveaux[item.niveaux.length - 1],
    courant: item.niveaux.includes(x),
  }));
}

export function positionDansFamille(room, x) {
  const liste = items(room, x?.family);
  return { position: liste.findIndex((i) => i.niveaux.includes(x)) + 1, nombre: liste.length };
}

// "La suite": a ladder's next level; else the single, not secret trophy of the
// family with the lowest tier above x's.
export function laSuite(room, x) {
  if (estPalier(x)) {
    const item = itemDe(room, x);
    const i = item ? item.niveaux.indexOf(x) : -1;
    return item && i >= 0 ? item.niveaux[i + 1] ?? null : null;
  }
  const r = rangTier(x?.tier);
  const plusHauts = trophees(room).filter((t) => t.family === x?.family && !estPalier(t) && !t.secret && rangTier(t.tier) > r);
  if (!plusHauts.length) return null;
  const bas = Math.min(...plusHauts.map((t) => rangTier(t.tier)));
  return plusHauts.find((t) => rangTier(t.tier) === bas);
}

export function phraseSuite(s) {
  const desc = s.frDesc ? `, ${s.frDesc.charAt(0).toLowerCase()}${s.frDesc.slice(1)}` : '';
  const p = part(s);
  const partie = p !== null && p > 0 ? `, ${pourcent(p)} des joueurs` : '';
  let texte = `La suite : ${s.fr}${s.valueFr ? ` ${s.valueFr}` : ''}${desc}, ${nomTier(s.tier)}${partie}.`;
  if (s.progress?.fr) texte += ` Où tu en es : ${progresTexte(s)}.`;
  return texte;
}

// The lone medal's size in a frame of W × H.
export function tailleMedailleSeule(W, H) {
  const w = Number(W);
  const h = Number(H);
  if (!(w > 0) || !(h > 0)) return 60;
  return Math.max(24, Math.min(w, h));
}

// ---------------------------------------------------------------- the player's frame

export const CADRES = [
  { tier: 'commun', de: 1, a: 9 }, { tier: 'rare', de: 10, a: 19 }, { tier: 'epique', de: 20, a: 34 },
  { tier: 'legendaire', de: 35, a: 49 }, { tier: 'mythique', de: 50, a: null },
];

export function tierDuNiveau(niveau) {
  const n = Number(niveau) || 1;
  return [...CADRES].reverse().find((c) => n >= c.de)?.tier ?? 'commun';
}

export const niveauxTexte = (c) => (c.a === null ? `niveaux ${c.de} et plus` : `niveaux ${c.de} à ${c.a}`);

// ---------------------------------------------------------------- drawing a trophy

// The kit's options of a trophy's medal. Locked when not won ("?" when
// hidden); greyed instead where a screen greys it (a full medal under a grey
// filter, see filtreGris); an unknown tier is drawn as commun.
export function optionsMedaille(t, w, { gris = false } = {}) {
  const gagne = !!t?.earned;
  const base = { tier: tierSur(t?.tier), ic: t?.icon, sp: t?.special, w };
  if (gris && !gagne && !cache(t)) return { ...base, locked: false, secret: false, fixe: true };
  return { ...base, locked: !gagne, secret: cache(t), fixe: !gagne };
}

// ---------------------------------------------------------------- the trophies screen's texts

// The hover card of a medal.
export function survol(t) {
  const c = cache(t);
  const lignes = [['Rareté', nomTier(t.tier).toUpperCase(), tierSur(t.tier)]];
  if (part(t) !== null) lignes.push(['Joueurs qui l\'ont', texteParts(t, 'survol')]);
  lignes.push(['Pour le gagner', c ? 'secret' : t.valueFr ? seuilTexte(t) : 'voir la fiche']);
  if (t.reward?.orb && !c) lignes.push(['Il débloque', 'l\'orbe émeraude']);
  if (t.earned) lignes.push(['Gagné', 'oui']);
  else if (t.pending) lignes.push(['Où tu en es', 'compté bientôt']);
  else if (t.progress?.fr) lignes.push(['Où tu en es', progresTexte(t)]);
  return { nom: nomComplet(t), description: c ? indice(t) : t.frDesc ?? '', lignes };
}

// The side panel's key lines.
export function lignesPanneau(t) {
  const c = cache(t);
  const lignes = [['Pour l\'avoir', c ? 'caché jusqu\'au déblocage' : `${t.frDesc ?? ''}${t.valueFr ? ` : ${seuilTexte(t)}` : ''}`]];
  if (t.reward?.orb) lignes.push(['Il débloque', 'l\'orbe émeraude autour de ta photo']);
  if (t.earned) {
    const numero = Number.isFinite(Number(t.serial)) && t.serial !== null && t.serial !== undefined ? `, n° ${milliers(t.serial)}` : '';
    lignes.push(['Gagné', `le ${dateDuJour(t.earnedOn)}${numero}`]);
  } else if (t.pending) lignes.push(['Où tu en es', 'compté bientôt']);
  else if (t.progress?.fr) lignes.push(['Où tu en es', progresTexte(t)]);
  return lignes;
}

export function ligneTier(t) {
  if (cache(t)) return 'secret';
  return `${nomTier(t.tier)} · ${metal(t)}`;
}

// "Le suivant : …" for a ladder level: the first higher level not won.
export function phraseSuivant(room, t) {
  const item = itemDe(room, t);
  if (!item || !estPalier(t)) return '';
  const s = item.niveaux.slice(item.niveaux.indexOf(t) + 1).find((x) => !x.earned);
  if (!s) return '';
  const p = part(s);
  const partie = p === null ? '' : p > 0 ? `, ${pourcent(p)} des joueurs` : ', personne ne l\'a encore';
  const progres = s.progress?.fr ? ` ${majuscule(progresTexte(s))}` : '';
  return `Le suivant : ${nomComplet(s)}, ${nomTier(s.tier).toLowerCase()}${partie}.${progres}`;
}

// ---------------------------------------------------------------- the detail's texts

export function pucesFiche(room, t) {
  const puces = [];
  if (t.earned) puces.push(`Gagné le ${dateCourte(t.earnedOn)}`);
  else if (t.pending) puces.push('Compté dès la prochaine version');
  else if (t.progress?.fr) puces.push(`À prendre · ${progresTexte(t)}`);
  puces.push(`${nomTier(t.tier)} · ${metal(t)}`);
  const p = part(t);
  if (p !== null) {
    if (p <= 0) puces.push(t.earned ? `Moins de 0,1${NBSP}% des joueurs l'ont` : 'Personne ne l\'a encore');
    else {
      const sur = Number(room?.activePlayers) > 0 && Number.isFinite(Number(t.owners)) ? ` : ${milliers(t.owners)} sur ${milliers(room.activePlayers)}` : '';
      puces.push(`${pourcent(p)} des joueurs l'ont${sur}`);
    }
  }
  return puces;
}

export function surtitreFiche(room, t) {
  const f = familleDe(room, t);
  return `Trophée · ${f?.fr ?? ''}${t.declared ? ' · déclaré' : ''}${t.numbered ? ' · numéroté' : ''}`;
}

const JOURNEE_PROPRE = ['ghost', 'monk', 'clean-week'];

export function descriptionFiche(t) {
  if (cache(t)) return indice(t);
  let d = t.frDesc ?? '';
  if (t.declared) d += '. Compté sur l\'argent que tu notes toi-même, donc jamais plus haut qu\'Épique';
  if (JOURNEE_PROPRE.includes(t.id)) d += '. Une journée propre, c\'est 3 H de travail ou plus, sans une minute sur les voleurs de temps que tu as choisis';
  return d ? `${d}.` : '';
}

// Up to three figures: the number, what remains, the owners.
export function figures(t) {
  const f = [];
  const a = (v) => v !== null && v !== undefined && Number.isFinite(Number(v));
  if (t.earned && a(t.serial)) f.push([`N° ${milliers(t.serial)}`, Number(t.serialOf) > 0 ? `sur ${milliers(t.serialOf)}` : 'ton numéro, à vie']);
  else if (!t.earned && a(t.nextSerial)) f.push([`N° ${milliers(t.nextSerial)}`, 'le numéro qui t\'attend si tu le gagnes']);
  const r = t.earned ? null : reste(t);
  if (r !== null) f.push([`${nombreFr(r)} ${unite(t, r).toUpperCase()}`.trim(), estSpecial(t) ? 'encore à amener avec ton lien' : 'encore, si tu tiens']);
  // Nobody yet is said by the chips ("Personne ne l'a encore"), never as "0 joueurs l'ont".
  if (a(t.owners) && Number(t.owners) > 0) f.push([milliers(t.owners), Number(t.owners) === 1 ? 'joueur l\'a' : 'joueurs l\'ont']);
  return f.slice(0, 3);
}

// "Où tu en es": the figure at the right, and what the block shows.
export function ouTuEnEs(t, aujourdhui = new Date()) {
  const p = t.progress;
  const aDroite = !t.earned && p && !estPlace(t) ? `${nombreFr(Math.min(Number(p.now) || 0, Number(p.goal) || 0))} SUR ${nombreFr(p.goal)} ${unite(t, Number(p.goal)).toUpperCase()}`.trim() : '';
  if (t.earned) {
    const date = dateCourte(t.earnedOn);
    return { aDroite, texte: `Gagné le ${date}${date.endsWith('.') ? '' : '.'} Il reste dans ta salle à vie, même s'il devient plus courant.` };
  }
  if (t.pending) {
    return {
      aDroite,
      texte: t.id === 'reflex'
        ? 'Kavro ne compte pas encore ce trophée. Tes retours après une alarme compteront dès la prochaine version.'
        : 'Kavro ne compte pas encore ce trophée. Tes sessions avec l\'iPhone verrouillé compteront dès la prochaine version.',
    };
  }
  if (p) {
    const grille = grilleJours(t, aujourdhui);
    if (grille) return { aDroite, grille: grille.jours, texte: grille.texte };
    return { aDroite, barre: ratio(t), texte: p.fr ? `${progresTexte(t)}.` : '' };
  }
  if (t.numbered) return { aDroite, texte: 'Remis à la fin de la saison, d\'après le classement final, avec son numéro.' };
  if (cache(t)) return { aDroite, texte: 'Secret : l\'indice suffit. Le nom se révèle le jour où tu le gagnes.' };
  return { aDroite, texte: 'Pas encore commencé.' };
}

// "Ce qu'il te donne": the kind of gift and its texts.
export function cadeauFiche(t, { clan = '', orbePortee = false } = {}) {
  if (t.reward?.decor) {
    const n = nomDecor(t.reward.decor);
    return {
      genre: 'decor',
      decor: t.reward.decor,
      blason: [`Décor ${n} pour le blason`, `autour du blason de ${isole(clan) || 'ton clan'}, si ton clan le choisit`],
      photo: [`Cadre ${n} pour ta photo`, 'dans la salle, le clan et sur ta carte de joueur'],
    };
  }
  if (t.reward?.orb) {
    return {
      genre: 'orbe',
      photo: ['L\'orbe émeraude autour de ta photo', `${t.earned && orbePortee ? 'tu la portes en ce moment, ' : ''}partout où ta photo s'affiche : le clan, le lobby, ta carte de joueur`],
      piece: ['Une pièce émeraude dans ta salle', 'la seule à ce dessin, à épingler sur ta carte de joueur'],
    };
  }
  return {
    genre: 'piece',
    piece: [unePiece(t), 'à épingler sur ta carte de joueur, 3 au plus'],
  };
}

// ---------------------------------------------------------------- the rail layout

export const FILTRES_RAIL = [['tous', 'Tous'], ['gagnes', 'Gagnés'], ['presque', 'Presque']];

const replie = (texte) => String(texte ?? '').normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();

function itemPasse(item, filtre, requete) {
  const t = item.niveaux[0];
  if (filtre === 'gagnes' && !item.niveaux.some((x) => x.earned)) return false;
  if (filtre === 'presque') {
    const n = item.groupe ? prochainNiveau(item) : t.earned ? null : t;
    if (!n || ratio(n) < 0.5) return false;
  }
  const q = replie(requete).trim();
  if (!q) return true;
  return item.niveaux.some((x) => !cache(x) && (replie(x.fr).includes(q) || replie(x.frDesc).includes(q)));
}

// One section per family with its items that pass the filter and the search.
export function sectionsRail(room, filtre = 'tous', requete = '') {
  return familles(room)
    .map((f) => {
      const tous = trophees(room).filter((t) => t.family === f.id);
      return { famille: f, items: items(room, f.id).filter((i) => itemPasse(i, filtre, requete)), gagnes: tous.filter((t) => t.earned).length, nombre: tous.length };
    })
    .filter((s) => s.items.length);
}

// The family a scroll position selects: the last whose section top stands
// within 40 px of the top.
export function familleAuDefilement(hauts, defilement) {
  let choisie = null;
  for (const [id, haut] of hauts) if (haut - defilement <= 40) choisie = id;
  return choisie ?? hauts[0]?.[0] ?? null;
}

// ---------------------------------------------------------------- the season column

// The season family's items; a progress text two single trophies not won
// share is said once, in the heading, and left out of their cards.
export function colonneSaison(room) {
  const liste = items(room, 'saison');
  const seuls = liste.filter((i) => !i.groupe).map((i) => i.niveaux[0]).filter((t) => !t.earned && t.progress?.fr);
  const compteTextes = new Map();
  for (const t of seuls) compteTextes.set(t.progress.fr, (compteTextes.get(t.progress.fr) ?? 0) + 1);
  const dits = [...compteTextes].filter(([, n]) => n >= 2).map(([texte]) => texte);
  const tous = trophees(room).filter((t) => t.family === 'saison');
  const gagnes = tous.filter((t) => t.earned).length;
  return {
    items: liste,
    dits,
    ligne: dits.map((d) => majuscule(normaliser(d))).join(' · '),
    compte: `${gagnes} ${gagnes > 1 ? 'gagnés' : 'gagné'} sur ${tous.length}`,
  };
}

export function cadreJoueur(room) {
  const f = room?.frame && typeof room.frame === 'object' ? room.frame : {};
  const level = Number(f.level) > 0 ? Number(f.level) : 1;
  return { ...f, level, tier: Object.hasOwn(TIER, f.tier) ? f.tier : tierDuNiveau(level), decors: Array.isArray(f.decors) ? f.decors : [] };
}

export function ligneNiveau(cadre) {
  const suite = cadre.nextTier && Object.hasOwn(TIER, cadre.nextTier)
    ? ` · encore ${nombreFr(cadre.hoursToNext ?? 0)} h de travail pour le cadre ${TIER[cadre.nextTier].metal}`
    : ' · le cadre le plus haut';
  return `Niveau ${cadre.level}${suite}`;
}

// The five frames of the player card and where the player stands.
export function cadresNiveaux(cadre) {
  const mien = rangTier(cadre.tier);
  const suivant = cadre.nextTier && Object.hasOwn(TIER, cadre.nextTier) ? rangTier(cadre.nextTier) : mien + 1;
  return CADRES.map((c, i) => {
    let statut = `niveau ${c.de}`;
    if (i === mien) statut = 'le tien';
    else if (i < mien) statut = '✓ passé';
    else if (i === suivant && Number.isFinite(Number(cadre.hoursToNext)) && cadre.hoursToNext !== null) statut = `${nombreFr(cadre.hoursToNext)} h de plus`;
    const decor = c.tier === 'mythique' ? ['aura', 'ailes'] : c.tier === 'legendaire' ? ['lauriers'] : [];
    return { ...c, metal: TIER[c.tier].metal, niveaux: niveauxTexte(c), statut, decor, mien: i === mien };
  });
}

// Season hours such as "82 h 00" written "{h} h {mm}".
export function heuresSaison(texte) {
  const m = /^\s*(\d[\d\s\u00a0\u202f]*)\s*h\s*(\d{1,2})?\s*$/i.exec(String(texte ?? ''));
  if (!m) return texte ? String(texte) : '';
  const h = Number(m[1].replace(/[\s\u00a0\u202f]/g, ''));
  return `${milliers(h)}${NBSP}h${NBSP}${String(Number(m[2] ?? 0)).padStart(2, '0')}`;
}
