// The trophy room's own rules, as plain functions: the page state's first
// values, how data from the host is taken in, the season wording, the forge
// sections by old tab number, and the zoom that fits a screen in the frame.
import { adresseImage } from '../shared/lecture-serveur.js';

export const ECRANS_CONNUS = ['salle', 'saison', 'medaille', 'fiche', 'deblocage', 'forge', 'vitrine', 'page', 'joueur'];

export const SECTIONS_FORGE = ['nom', 'embleme', 'couleurs', 'forme', 'motif', 'metal', 'image'];
const ONGLETS = ['embleme', 'couleurs', 'metal', 'image'];

export function etatInitial() {
  return {
    screen: 'salle',
    room: null,
    crest: null,
    ctx: {},
    clans: [],
    clan: null,
    clanId: null,
    fiche: null,
    unseen: [],
    decorTrophy: {},
    img: {},
    toast: null,
    still: false,
    waiting: false,
    failed: null,
    drawn: null,
    // Shared by single screens.
    fam: null,
    filter: null,
    rub: 'embleme',
    draft: null,
    layer: 2,
    brand: false,
    from: null,
    celebre: null,
    // The trophies screen: the selected trophy and the filter.
    sel222: null,
    filter222: 'tous',
    // The rail layout's search, the player card's pin mode, the showcase filter.
    query: null,
    pinMode: false,
    vfilter: 'top',
    // The celebration: trophies said seen to the host, and put away.
    dits: [],
    ranges: [],
    // Bumped when the titles' face has loaded.
    polices: 0,
    // The zoom the current screen is drawn at.
    zoom: 1,
  };
}

// The screen a screen goes back to (its link "‹ …"); null at a place's own screen.
export function ecranPrecedent(e) {
  if (e?.screen === 'fiche') return 'salle';
  if (e?.screen === 'joueur') return e.from === 'forge' ? 'forge' : 'salle';
  if (e?.screen === 'page') return 'vitrine';
  return null;
}

// The old tab numbers still name forge sections.
export function sectionParOnglet(n) {
  return Number.isInteger(n) && n >= 0 && n < ONGLETS.length ? ONGLETS[n] : 'embleme';
}

export function sectionParNom(nom) {
  return SECTIONS_FORGE.includes(nom) ? nom : 'embleme';
}

// Season places count every player of the season: a season trophy whose
// progress reads "tu es dans les … % du haut" or "tu es <n>e" says so.
const BLANC = '[\\s\\u00a0\\u202f]';
const PLACE = new RegExp(`^tu es (dans les${BLANC}+[\\d.,]+${BLANC}*% du haut|\\d[\\d\\s\\u00a0\\u202f]*e)$`);

export function texteSaison(texte) {
  return typeof texte === 'string' && PLACE.test(texte) ? `${texte}, tous joueurs confondus` : texte;
}

export function appliquerRegleSaison(room) {
  if (!room || !Array.isArray(room.trophies)) return room;
  return {
    ...room,
    trophies: room.trophies.map((t) => {
      if (!t || t.family !== 'saison' || !t.progress || typeof t.progress.fr !== 'string') return t;
      const fr = texteSaison(t.progress.fr);
      return fr === t.progress.fr ? t : { ...t, progress: { ...t.progress, fr } };
    }),
  };
}

// decor id → the room's trophy whose reward is that decor.
export function trophesParDecor(room) {
  const table = {};
  for (const t of room?.trophies ?? []) {
    const d = t?.reward?.decor;
    if (typeof d === 'string' && !(d in table)) table[d] = t;
  }
  return table;
}

// Data from the host (or the samples), copied into this page's own objects.
export function copier(donnees) {
  if (donnees === null || typeof donnees !== 'object') return {};
  try {
    return JSON.parse(JSON.stringify(donnees));
  } catch {
    return {};
  }
}

// Takes `d` (already copied) into the state `e`.
export function prendre(e, d) {
  if (!d || typeof d !== 'object') return;
  if (d.room || d.crest) e.failed = null;
  if (d.room && typeof d.room === 'object' && !Array.isArray(d.room)) {
    const room = appliquerRegleSaison(d.room);
    const unseen = Array.isArray(room.unseen) ? room.unseen.filter((x) => typeof x === 'string') : [];
    if (e.screen === 'deblocage' && e.celebre && !unseen.includes(e.celebre)) unseen.unshift(e.celebre);
    e.room = room;
    e.unseen = unseen;
    e.decorTrophy = trophesParDecor(room);
  }
  // A crest record that changed drops the forge's draft; the same record
  // again (the host reloads whenever the window gains the focus) keeps it.
  if (d.crest && typeof d.crest === 'object') {
    if (JSON.stringify(d.crest) !== JSON.stringify(e.crest)) e.draft = null;
    e.crest = d.crest;
  }
  if (d.ctx && typeof d.ctx === 'object') e.ctx = { ...e.ctx, ...d.ctx };
  if (Array.isArray(d.clans)) e.clans = d.clans;
  if (d.clan && typeof d.clan === 'object') {
    e.clan = d.clan;
    e.clanId = d.clan.id ?? null;
  }
  for (const cle of ['fiche', 'fam', 'filter', 'from']) if (cle in d) e[cle] = d[cle];
  if (typeof d.tab === 'number') e.rub = sectionParOnglet(d.tab);
  if (typeof d.rub === 'string') e.rub = sectionParNom(d.rub);
  if (d.still === true) e.still = true;
}

// The zoom z that fits a screen laid out at its reference size into a frame of
// W × H, kept between .72 and 1, and the box the screen is given.
export function ajustement(reference, W, H) {
  if (!reference || reference.pleinCadre) return { zoom: 1, largeur: W, hauteur: H };
  const parLargeur = W / reference.largeur;
  const brut = reference.hauteur ? Math.min(parLargeur, H / reference.hauteur) : parLargeur;
  const zoom = Math.min(1, Math.max(0.72, brut));
  return { zoom, largeur: W / zoom, hauteur: H / zoom };
}

// An image address of the server, joined to the context's base.
export function adresseServeur(e, adresse) {
  return adresseImage(adresse, e?.ctx?.base ?? '');
}

// The toast texts of what the host saved.
export function texteEnregistre(quoi, corps) {
  const aAdresse = (x) => typeof x?.url === 'string' && x.url !== '';
  if (quoi === 'crest') return 'Blason enregistré. Il est visible partout.';
  if (quoi === 'image') {
    return aAdresse(corps?.photo) || aAdresse(corps?.banner)
      ? 'Image enregistrée. Elle est visible partout.'
      : 'Images envoyées. Elles sont vérifiées avant d\'être visibles.';
  }
  if (quoi === 'me') {
    const photo = corps?.photo ?? corps;
    return aAdresse(photo) ? 'Photo enregistrée. Elle est visible partout.' : 'Photo envoyée, vérifiée avant d\'être visible.';
  }
  return null;
}
