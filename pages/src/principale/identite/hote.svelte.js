// The trophy-room host: attaches the frames of /identite/identite.html, loads
// the player's trophy room, the clan crest and the clans showcase through the
// core, pushes them to every attached frame, answers every message a frame
// sends, and turns server failures into French texts.
import { untrack } from 'svelte';
import { page } from '../magasin.svelte.js';
import { canal, essayer, lire, poster } from '../services/canal.js';
import { lireCompte } from '../services/compte.js';
import { ageDeCopie, derniereCopie, ecrireCopie, lireCopie } from '../services/copies.js';
import { poserBase, poserLook, poserVitrine } from '../blasons/pont-dessin.svelte.js';
import { ouvrirEcran, quandUnEcranSOuvre, toast } from '../navigation.js';
import { chaque } from '../services/brancher.js';
import { parametresApercu } from '../../shared/api.js';
import { blasonEnregistre } from '../../shared/lecture-serveur.js';
import {
  contexteHote, salleUtilisable, sorteImage, TEXTE_SANS_COMPTE, texteEchecChargement, texteErreurEnregistrement, toastAdhesion,
} from './textes.js';
import { ouvrirSelecteur, preparerImage } from './images.js';
import { partagerCarte, TEXTE_CARTE_COPIEE, TEXTE_CARTE_RATEE } from './partage.js';

export { codeRarete, tropheeDuJour } from './textes.js';

// The last trophy-room record (SALLE.room), shared with the main page's screens.
export const SALLE = $state({ room: null });

// The host's view flags.
export const I = $state({
  deblocage: false, saisonClassique: false, clanClassique: false, texte: false, clan: '', fiche: '', joueur: false,
});

const tenu = { crest: null, clans: null, compte: null, echec: null };
let enCours = false;
let abandon = false;
const cadres = new Set();

export const DELAI_ABANDON_MS = 9000;

// ---------------------------------------------------------------- data for the frames

function contexte() {
  return contexteHote({
    compte: tenu.compte ?? page.compte,
    club: page.club,
    look: page.look,
    crest: tenu.crest,
    profil: page.profil,
    secondesJour: page.statut?.secondesJour,
    heuresSaison: null,
    horsLigne: page.horsLigne,
    garde: page.garde281 ? ageDeCopie(page.garde281) : derniereCopie() ? ageDeCopie(derniereCopie()) : '',
  });
}

function donnees(plus = {}) {
  const d = { ctx: contexte() };
  if (SALLE.room) d.room = SALLE.room;
  if (tenu.crest) d.crest = tenu.crest;
  if (tenu.clans) d.clans = tenu.clans;
  return { ...d, ...plus };
}

function appelerPage(cadre, operation, ...args) {
  try {
    cadre.fenetre.G?.[operation]?.(...args);
  } catch {
    /* a frame that fails is left alone */
  }
}

export function pousser() {
  const d = donnees();
  for (const c of cadres) {
    appelerPage(c, 'update', d);
    if (tenu.echec) appelerPage(c, 'fail', tenu.echec);
  }
}

// ---------------------------------------------------------------- the celebration

function ouvrirCelebration() {
  I.deblocage = true;
  page.nouveauTrophee = SALLE.room?.unseen ?? true;
}

export function fermerCelebration() {
  I.deblocage = false;
  page.nouveauTrophee = null;
}

// ---------------------------------------------------------------- loading

export async function chargerIdentite() {
  if (!canal().enDirect || !page.fonctions.trophyRoom || enCours) return;
  enCours = true;
  try {
    tenu.echec = null;
    const compte = await lireCompte();
    tenu.compte = compte;
    if (compte?.serveur) poserBase(compte.serveur);
    if (compte?.connecte !== true) {
      tenu.echec = TEXTE_SANS_COMPTE;
      return;
    }
    // Three reads that need nothing of each other: the forge, the room and the
    // showcase each wait only for their own.
    await Promise.all([chargerSalle(), chargerBlason(compte), chargerVitrine()]);
  } finally {
    enCours = false;
    pousser();
  }
}

async function chargerSalle() {
  const r = await lire('api/trophy-room');
  if (r.ok && salleUtilisable(r.v)) {
    SALLE.room = r.v;
    ecrireCopie('salle', '', r.v);
    if (Array.isArray(r.v.unseen) && r.v.unseen.length && !I.deblocage && !abandon) ouvrirCelebration();
  } else {
    tenu.echec = texteEchecChargement(r.ok ? 200 : r.erreur?.statut ?? null);
  }
  if (!SALLE.room) {
    const copie = lireCopie('salle', '');
    if (salleUtilisable(copie?.raw)) SALLE.room = copie.raw;
  }
}

function identiteDuBlason(b) {
  return { crest: b.crest, tier: b.tier, seasonRank: b.seasonRank, photo: b.photo, banner: b.banner };
}

async function chargerBlason(compte) {
  const clan = page.club?.id || compte?.clanId || '';
  if (!page.fonctions.clanCrest || !clan) {
    tenu.crest = null;
    return;
  }
  const r = await lire('api/clan/crest', { clan });
  if (r.ok && r.v && typeof r.v === 'object' && !Array.isArray(r.v)) {
    tenu.crest = r.v;
    poserLook(clan, identiteDuBlason(r.v));
  }
}

async function chargerVitrine() {
  const r = await lire('api/clans/showcase', { entry: 'all' });
  if (r.ok && Array.isArray(r.v?.clans)) {
    tenu.clans = r.v.clans;
    poserVitrine(r.v.clans);
    ecrireCopie('vitrine', '', r.v.clans);
  } else if (!tenu.clans) {
    const copie = lireCopie('vitrine', '');
    if (Array.isArray(copie?.raw)) tenu.clans = copie.raw;
  }
}

// ---------------------------------------------------------------- frames

// The screen each place shows.
export const ECRAN_DU_LIEU = { season: 'salle', clan: 'vitrine', forge: 'forge', unlock: 'deblocage', seasonTrophies: 'saison', medal: 'medaille' };

// Attaches a frame window: its messages come to the host, its queue is read.
export function brancherPage({ lieu, fenetre, medaille = null }) {
  const cadre = { lieu, fenetre, medaille, minuterie: null };
  if (lieu !== 'medal') for (const c of [...cadres]) if (c.lieu === lieu) debrancherPage(c);
  cadres.add(cadre);
  marquer(`identite:branche:${lieu}`);
  try {
    fenetre.__kavroSend = (m) => traiter(cadre, m);
    if (page.fonctions.mastery) fenetre.OUTILS114 = true;
  } catch {
    cadres.delete(cadre);
    return null;
  }
  if (lieu === 'unlock') {
    cadre.minuterie = setTimeout(() => {
      cadre.minuterie = null;
      if (!cadres.has(cadre)) return;
      abandon = true;
      fermerCelebration();
    }, DELAI_ABANDON_MS);
  }
  let file = [];
  try {
    file = Array.isArray(fenetre.__kavroSent) ? fenetre.__kavroSent.splice(0) : [];
  } catch {
    file = [];
  }
  for (const m of file) traiter(cadre, m);
  return cadre;
}

export function debrancherPage(cadre) {
  if (!cadre) return;
  clearTimeout(cadre.minuterie);
  cadre.minuterie = null;
  cadres.delete(cadre);
  try {
    if (cadre.fenetre) cadre.fenetre.__kavroSend = undefined;
  } catch {
    /* the frame is gone */
  }
}

export const cadresBranches = () => [...cadres];

// Performance marks read by the measurements (frame attached, screen drawn).
function marquer(nom) {
  try {
    globalThis.performance?.mark?.(nom);
  } catch {
    /* no performance timeline */
  }
}

// ---------------------------------------------------------------- messages

const texteDe = (v) => (typeof v === 'string' && v !== '' ? v : null);

function pret(cadre) {
  // The room is drawn for its own dark ground: every frame but the medal inside a card paints it
  // (in the light theme a see-through frame left its light text on the page's light ground).
  if (cadre.lieu !== 'medal') {
    try {
      cadre.fenetre.document.body.classList.add('opaque');
    } catch {
      /* no body yet */
    }
  }
  if (cadre.lieu === 'medal') {
    appelerPage(cadre, 'show', 'medaille', donnees({ fiche: cadre.medaille }));
    return;
  }
  if (cadre.lieu === 'season' && I.joueur) {
    I.joueur = false;
    appelerPage(cadre, 'show', 'joueur', donnees());
  } else if (cadre.lieu === 'season' && I.fiche) {
    const fiche = I.fiche;
    I.fiche = '';
    appelerPage(cadre, 'show', 'fiche', donnees({ fiche }));
  } else {
    appelerPage(cadre, 'show', ECRAN_DU_LIEU[cadre.lieu] ?? 'salle', donnees(cadre.lieu === 'forge' ? { tab: 0 } : {}));
  }
  chargerIdentite();
}

function vu(m) {
  const ids = Array.isArray(m.ids) ? m.ids.filter((x) => typeof x === 'string') : [];
  const plusTard = Array.isArray(m.later) ? m.later.filter((x) => typeof x === 'string') : [];
  const ouverts = Array.isArray(m.opened) ? m.opened.filter((x) => typeof x === 'string') : [];
  const room = SALLE.room;
  if (room) {
    const retires = new Set([...ids, ...plusTard]);
    SALLE.room = {
      ...room,
      unseen: (room.unseen ?? []).filter((id) => !retires.has(id)),
      trophies: room.trophies.map((t) => (plusTard.includes(t.id) ? { ...t, fresh: true } : ouverts.includes(t.id) ? { ...t, fresh: false } : t)),
    };
  }
  const corps = { ids };
  if (plusTard.length) corps.later = plusTard;
  if (ouverts.length) corps.opened = ouverts;
  poster('api/trophy-room/seen', corps).catch(() => {});
}

async function enregistrer(cadre, chemin, corps, apres) {
  const r = await poster(chemin, corps);
  if (!r.ok) {
    appelerPage(cadre, 'error', texteErreurEnregistrement(r.erreur));
    return;
  }
  await apres(r.v);
}

function partager(cadre) {
  let promesse;
  try {
    promesse = partagerCarte(cadre.fenetre);
  } catch {
    promesse = Promise.reject(new Error('no clipboard'));
  }
  promesse.then(
    () => appelerPage(cadre, 'note', TEXTE_CARTE_COPIEE),
    () => appelerPage(cadre, 'error', TEXTE_CARTE_RATEE),
  );
}

function choisirImage(cadre, kind) {
  const sorte = sorteImage(kind);
  try {
    ouvrirSelecteur(cadre.fenetre, async (fichier) => {
      const r = await preparerImage(fichier, sorte, cadre.fenetre);
      if (r.echec) appelerPage(cadre, 'error', r.echec);
      else appelerPage(cadre, 'imagePicked', sorte, r.data, r.largeur, r.hauteur);
    });
  } catch {
    appelerPage(cadre, 'error', 'Cette image ne s\'ouvre pas. Essaie une photo JPG, PNG ou WebP.');
  }
}

function image(cadre, m, retirer) {
  const moi = m.kind === 'me';
  if (!moi && !texteDe(m.clan)) return;
  const corps = retirer
    ? { remove: true, ...(moi ? {} : { clan: m.clan, kind: m.kind }) }
    : { data: m.data, crop: m.crop, ...(moi ? {} : { clan: m.clan, kind: m.kind }) };
  enregistrer(cadre, moi ? 'api/me/photo' : 'api/clan/image', corps, async (v) => {
    if (moi && SALLE.room) SALLE.room = { ...SALLE.room, photo: v?.photo ?? v };
    appelerPage(cadre, 'saved', moi ? 'me' : 'image', v);
    await chargerIdentite();
  });
}

// Opens the week screen on a view of its own (the screen reads page.vueSemaine).
function ouvrirSemaine(vue) {
  page.vueSemaine = ['mois', 'heures', 'saison', 'outils', 'jour'].includes(vue) ? vue : 'barres';
  ouvrirEcran('week');
}

// One message of a frame. Runs at once, inside the frame's click when it
// comes from one (the clipboard and the file chooser need that gesture).
const PAR_LE_SERVEUR = ['seen', 'pin', 'saveCrest', 'saveImage', 'removeImage', 'join', 'retry'];

export function traiter(cadre, m) {
  if (!m || typeof m !== 'object' || !cadres.has(cadre)) return;
  // Outside the application the frames show samples: nothing goes to a server.
  if (!canal().enDirect && PAR_LE_SERVEUR.includes(m.type)) return;
  switch (m.type) {
    case 'ready': pret(cadre); break;
    case 'drawn':
      marquer(`identite:dessine:${cadre.lieu}:${m.screen}`);
      if (m.screen === 'deblocage') {
        clearTimeout(cadre.minuterie);
        cadre.minuterie = null;
      }
      break;
    case 'retry': chargerIdentite(); break;
    case 'late':
    case 'pageError':
      console.warn('identité', cadre.lieu, m.type, m.screen ?? '', m.message ?? '');
      break;
    case 'seen': vu(m); break;
    case 'pin':
      enregistrer(cadre, 'api/trophy-room/pin', { pinned: Array.isArray(m.pinned) ? m.pinned : [] }, () => chargerIdentite());
      break;
    case 'share': partager(cadre); break;
    case 'saveCrest':
      if (!m.crest || typeof m.crest !== 'object' || !texteDe(m.clan)) break;
      enregistrer(cadre, 'api/clan/crest', { ...m.crest, clan: m.clan }, async (v) => {
        // A reply that is not a crest record ({"ok": true}) keeps what was sent.
        const record = blasonEnregistre(v, tenu.crest, m.crest);
        tenu.crest = record;
        poserLook(m.clan, identiteDuBlason(record));
        appelerPage(cadre, 'saved', 'crest', record);
        pousser();
      });
      break;
    case 'pickImage': choisirImage(cadre, m.kind); break;
    case 'saveImage': image(cadre, m, false); break;
    case 'removeImage': image(cadre, m, true); break;
    case 'join':
      if (!texteDe(m.clan)) break;
      enregistrer(cadre, 'api/clans/showcase/apply', { clan: m.clan }, async (v) => {
        toast(...toastAdhesion(v));
        if (v?.myState === 'member') {
          await essayer('relire_clans');
          await lireCompte();
        }
        await chargerIdentite();
      });
      break;
    case 'openSeason':
      if (page.fonctions.trophyRoom) ouvrirSemaine('saison');
      else I.saisonClassique = true;
      break;
    case 'openWeek': ouvrirSemaine(m.view); break;
    case 'openRoom':
      I.fiche = texteDe(m.fiche) ?? '';
      I.saisonClassique = false;
      ouvrirEcran('season');
      break;
    case 'close':
      if (cadre.lieu === 'unlock') fermerCelebration();
      // Without a clan the showcase is the clan screen itself: closing it leads
      // to the classic list (create a clan, join one by its code).
      else if (cadre.lieu === 'clan') Object.assign(I, { clan: '', clanClassique: !page.aUnClan });
      else if (cadre.lieu === 'forge') Object.assign(I, { clan: '', texte: false });
      break;
    case 'searchClan':
    case 'createClan':
      Object.assign(I, { clanClassique: true, clan: '' });
      break;
    case 'editText': I.texte = true; break;
    case 'openMyClan': Object.assign(I, { clan: '', clanClassique: false, texte: false }); break;
    default: break;
  }
}

// The player card: opens the trophy room on it.
export function ouvrirMaCarte() {
  Object.assign(I, { clan: '', clanClassique: false, texte: false, saisonClassique: false, joueur: true });
  ouvrirEcran('season');
}

// ---------------------------------------------------------------- preview mode

// The frame's address: inside the application the page alone; in preview
// mode the samples of the place's screen (or of the one the main page's
// parameter `identite` names, when it belongs to that place).
const ECRANS_DES_LIEUX = {
  season: ['salle', 'trophees-salle', 'trophees-salle-2', 'trophees-salle-3', 'trophees-salle-4', 'fiche', 'trophee-fiche', 'joueur', 'joueur-clan'],
  clan: ['vitrine', 'page'],
  forge: ['forge', 'forge-nom', 'forge-forme', 'forge-motif', 'forge-marque', 'forge-couleurs', 'forge-decor', 'import'],
  unlock: ['deblocage'],
  seasonTrophies: ['saison', 'saison-seul'],
  medal: ['medaille'],
};

export function adresseCadre(lieu, { enDirect, identite = '', fige = false, joueur = false, sansClan = false, medaille = null }) {
  if (enDirect) return '/identite/identite.html';
  const defaut = { season: joueur ? 'joueur' : 'trophees-salle', clan: 'vitrine', forge: 'forge', unlock: 'deblocage', seasonTrophies: sansClan ? 'saison-seul' : 'saison', medal: 'medaille' }[lieu] ?? 'trophees-salle';
  const s = (ECRANS_DES_LIEUX[lieu] ?? []).includes(identite) ? identite : defaut;
  return `/identite/identite.html?s=${encodeURIComponent(s)}&host=1${fige ? '&still' : ''}${lieu === 'medal' && medaille ? `&m=${encodeURIComponent(medaille)}` : ''}`;
}

// ---------------------------------------------------------------- start

let installe = false;

// Once per page: load at start and when the window gains the focus; push
// again when the offline state or the last fetch changes; opening a screen
// forgets the clan views.
export function installerHote(fenetre = typeof window !== 'undefined' ? window : null) {
  if (installe) return;
  installe = true;
  chaque('demarrage', chargerIdentite);
  fenetre?.addEventListener?.('focus', () => chargerIdentite());
  quandUnEcranSOuvre(() => Object.assign(I, { clan: '', clanClassique: false, texte: false }));
  // Preview mode: the main page's parameter identite=deblocage raises the celebration.
  if (!canal().enDirect && parametresApercu.param?.('identite') === 'deblocage') ouvrirCelebration();
  $effect.root(() => {
    $effect(() => {
      void [page.horsLigne, page.garde281, page.look];
      // Only these (the clan's look, read at most each 5 min, names the forge's fields):
      // what pousser reads (the status line's seconds among them) would otherwise push
      // every second, and each push redraws the frames' medals.
      untrack(() => {
        if (cadres.size) pousser();
      });
    });
  });
}

// For tests: the host as it is when the main page loads.
export function _reinitialiserHote() {
  for (const c of [...cadres]) debrancherPage(c);
  SALLE.room = null;
  Object.assign(I, { deblocage: false, saisonClassique: false, clanClassique: false, texte: false, clan: '', fiche: '', joueur: false });
  Object.assign(tenu, { crest: null, clans: null, compte: null, echec: null });
  enCours = false;
  abandon = false;
}

if (typeof window !== 'undefined') installerHote(window);
