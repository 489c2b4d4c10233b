// The trophy-room host's rules as plain functions: failure and error texts,
// the join toast, the context the frames get, the trophy of a day, and the
// decisions of image preparation.
import { TEXTE_ORBE } from '../partage/parrainage.js';
import { initiales, ordinal } from '../../shared/formats.js';
import { tr } from '../../shared/traduction.js';
import { baseServeur } from '../../shared/lecture-serveur.js';
import { nomDuMetier } from '../arrivee/metiers.js';

// ---------------------------------------------------------------- loading

// The failure text of a load, by the status of the failed call (null: no answer).
export function texteEchecChargement(statut) {
  if (statut === null || statut === undefined) return 'Le serveur n\'a pas répondu. Vérifie ta connexion, puis réessaie.';
  if (statut === 401) return 'Ta connexion a expiré : reconnecte-toi dans Réglages, puis réessaie.';
  if (statut >= 500) return `Le serveur a eu un problème (erreur ${statut}). Réessaie dans un moment.`;
  if (statut === 200) return 'Le serveur a répondu sans tes trophées. Réessaie dans un moment.';
  return `Tes trophées n'ont pas chargé (erreur ${statut}). Réessaie dans un moment.`;
}

export const TEXTE_SANS_COMPTE = 'Tu n\'es pas connecté : connecte-toi dans Réglages, puis réessaie.';

// A trophy room the pages can draw: an object with its lists. Anything else
// (null, a list, an object without trophies) is an unusable reply.
export function salleUtilisable(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v) && Array.isArray(v.trophies) && Array.isArray(v.families);
}

// ---------------------------------------------------------------- save errors

// The main page's texts by server error code, tried first.
export const TEXTES_PAR_CODE = {
  orb_locked: TEXTE_ORBE,
};

// A server error {erreur, statut, raison} of a failed pin, crest, image or join.
export function texteErreurEnregistrement(e) {
  const erreur = e && typeof e === 'object' ? e : {};
  for (const code of [erreur.raison, erreur.erreur]) {
    if (typeof code === 'string' && Object.hasOwn(TEXTES_PAR_CODE, code)) return TEXTES_PAR_CODE[code];
  }
  const statut = erreur.statut;
  if (statut === null || statut === undefined) return 'Pas de connexion. Réessaie dans un moment.';
  const mots = `${erreur.erreur ?? ''} ${erreur.raison ?? ''}`.toLowerCase();
  if (statut === 413) return 'Image trop lourde : 8 Mo au plus.';
  if (statut === 415) return 'Format non reconnu : PNG, JPG, WebP ou GIF.';
  if (statut === 403) return mots.includes('animated') ? 'Les GIF animés sont pour les clans Légendaires et au-dessus.' : 'Seul le chef du clan peut changer ça.';
  if (statut === 409) {
    if (mots.includes('decor')) return 'Ce décor n\'est pas encore débloqué : le trophée d\'abord.';
    if (mots.includes('metal')) return 'Ce métal vient avec le rang du clan dans la saison.';
    if (mots.includes('monogram')) return 'Ces lettres ne sont pas autorisées.';
    if (mots.includes('pinned')) return 'Seul un trophée gagné va sur ta carte.';
  }
  return 'Ça n\'a pas marché. Réessaie.';
}

// The main page's toast after a join (in the page's language, unlike the room's texts): [template, values].
// The waiting position is shown only when it is a whole number above 0.
export function toastAdhesion(reponse) {
  const etat = reponse?.myState;
  if (etat === 'member') return [tr('Welcome to the clan.')];
  if (etat === 'waiting') {
    const p = reponse?.position;
    return Number.isInteger(p) && p > 0 ? [tr('You’re <b>{position}</b> on the waiting list.'), { position: ordinal(p) }] : [tr('You’re on the waiting list.')];
  }
  return [tr('Application sent. They see your last 4 weeks.')];
}

// ---------------------------------------------------------------- context

export const BANNIERES_CLAN = ['braise', 'nuit', 'or', 'acier', 'sang', 'foret'];

// "6 h 03" from seconds.
export function dureeTexte(secondes) {
  const m = Math.max(0, Math.floor((Number(secondes) || 0) / 60));
  return `${Math.floor(m / 60)} h ${String(m % 60).padStart(2, '0')}`;
}

// The context every frame gets, built anew at each call.
export function contexteHote({ compte, club, look, crest, profil, secondesJour, heuresSaison, horsLigne, garde }) {
  const ctx = { host: true, base: baseServeur(compte?.serveur) };
  const clanId = club?.id || compte?.clanId || null;
  if (clanId) {
    ctx.clanId = clanId;
    const nom = club?.nom || compte?.clan;
    if (nom) ctx.clanName = nom;
    if (Number.isInteger(look?.banner) && BANNIERES_CLAN[look.banner]) ctx.banner = BANNIERES_CLAN[look.banner];
    // The clan's own look read back (or its copy): its name, motto and entry mode for the forge.
    if (look && typeof look === 'object') {
      const texte = (v) => (typeof v === 'string' ? v : '');
      ctx.clanLook = { name: texte(look.name), motto: texte(look.motto), entry: texte(look.entry) };
    }
  }
  if (crest && typeof crest === 'object' && crest.crest) {
    ctx.crest = crest.crest;
    ctx.clanTier = crest.tier;
    const identite = { crest: crest.crest };
    for (const cle of ['tier', 'seasonRank', 'photo', 'banner']) if (crest[cle] !== undefined && crest[cle] !== null) identite[cle] = crest[cle];
    ctx.clanIdentity = identite;
  }
  const nom = typeof compte?.nom === 'string' && compte.nom.trim() ? compte.nom.trim() : 'Toi';
  const ini = initiales(nom);
  const me = { name: nom, initials: /\p{L}/u.test(ini) ? ini : '?', color: '#FF6A3D', job: nomDuMetier(profil), todayHours: dureeTexte(secondesJour) };
  if (heuresSaison) me.seasonHours = heuresSaison;
  if (Number.isInteger(compte?.rang) && compte.rang > 0) me.clanRank = compte.rang;
  ctx.me = me;
  ctx.offline = !!horsLigne;
  ctx.kept = horsLigne ? garde ?? '' : '';
  return ctx;
}

// ---------------------------------------------------------------- for other screens

const ORDRE_RARETE = ['mythique', 'legendaire', 'epique', 'rare', 'commun'];

// The trophy won on a day: the highest tier among the room's won trophies of
// that day, the first in the room's order among equals.
export function tropheeDuJour(room, jour) {
  if (!room || !Array.isArray(room.trophies) || typeof jour !== 'string' || !jour) return null;
  const rangDe = (t) => (ORDRE_RARETE.includes(t.tier) ? ORDRE_RARETE.indexOf(t.tier) : ORDRE_RARETE.length);
  let meilleur = null;
  for (const t of room.trophies) {
    if (!t?.earned || typeof t.earnedOn !== 'string' || !t.earnedOn.startsWith(jour)) continue;
    if (!meilleur || rangDe(t) < rangDe(meilleur)) meilleur = t;
  }
  return meilleur;
}

const CODES_RARETE = { commun: 'com', rare: 'rare', epique: 'epic', legendaire: 'leg', mythique: 'myth' };
export const codeRarete = (tier) => CODES_RARETE[tier] ?? null;

// ---------------------------------------------------------------- images

export const GIF_MAX = 4194304;
export const TEXTE_GIF_LOURD = 'GIF trop lourd : 4 Mo au plus.';
export const TEXTE_IMAGE_ILLISIBLE = 'Cette image ne s\'ouvre pas. Essaie une photo JPG, PNG ou WebP.';
const AVEC_TRANSPARENCE = ['image/png', 'image/webp', 'image/gif', 'image/avif'];

// What to do with a picked file of `type` and `taille` bytes, decoded at
// largeur × hauteur: keep a clan GIF as it is, refuse a heavy one, or redraw
// it at a size, then (once the probe pixels are known) encode it.
export function decisionImage({ kind, type, taille, largeur, hauteur }) {
  if (!(largeur > 0) || !(hauteur > 0)) return { echec: TEXTE_IMAGE_ILLISIBLE };
  if (type === 'image/gif' && kind !== 'me') return taille <= GIF_MAX ? { garder: true } : { echec: TEXTE_GIF_LOURD };
  const max = kind === 'banner' ? 2400 : 1024;
  const k = Math.min(1, max / Math.max(largeur, hauteur));
  return { largeur: Math.max(1, Math.round(largeur * k)), hauteur: Math.max(1, Math.round(hauteur * k)) };
}

// The encoding: PNG when the file type can hold transparency and a probe
// pixel (the four corners and the centre) is not fully opaque, else JPEG .88.
export function formatSortie(type, alphasSondes) {
  const transparent = AVEC_TRANSPARENCE.includes(type) && alphasSondes.some((a) => a < 255);
  return transparent ? { type: 'image/png' } : { type: 'image/jpeg', qualite: 0.88 };
}

// The kind of a pickImage message.
export const sorteImage = (kind) => (kind === 'me' || kind === 'banner' ? kind : 'photo');
