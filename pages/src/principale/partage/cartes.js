// Share cards: the five kinds, their blocks, formats, backgrounds and taglines,
// the choices kept in local storage, the text copied with a card and the
// picture's file name.
import { lireStockage, ecrireStockage, lireStockageJson } from '../../shared/stockage.js';
import { texteInvitation } from './liens.js';
import { tr, trCle, traducteurDe, languePage } from '../../shared/traduction.js';
import { couperA, ordinal, isole } from '../../shared/formats.js';
import { MOIS } from '../logique/progression/textes.js';
import { dossierDeLImage } from '../../shared/image-carte.js';

export const GENRES = ['me', 'clan', 'week', 'day', 'room'];
export const MOTS_DES_GENRES = { me: 'card', clan: 'clan', week: 'week', day: 'day', room: 'room' };
export const FORMATS = { story: { largeur: 360, hauteur: 640, max: 3, mot: 'story' }, square: { largeur: 360, hauteur: 360, max: 2, mot: 'square' } };
export const FONDS = [{ cle: 'dark', texte: tr('Dark') }, { cle: 'light', texte: tr('Light') }, { cle: 'clan', texte: 'Clan' }];
const HORS_CARRE = ['med', 'bars', 'pod', 'vis'];

export function titreDeCarte(genre, nomClan = '') {
  switch (genre) {
    case 'clan': return tr('Invite to %@', nomClan || tr('your clan'));
    case 'week': return tr('Share my week');
    case 'day': return tr('Share my day');
    case 'room': return tr('Share my rank');
    default: return tr('Share my card');
  }
}

// The blocks a kind offers, each with its label, in order, from the card's data `d`.
export function blocsOfferts(genre, d = {}) {
  const n = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  const rangClan = d.clan && n(d.membresClan) > 1 && n(d.rangClan) > 0 && d.rangClan <= Math.floor((d.membresClan + 1) / 2)
    ? { id: 'rang', texte: tr('%@ of %@ in %@', ordinal(d.rangClan), d.membresClan, d.clan) } : null;
  const trophees = n(d.tropheesTotal) > 0 ? { id: 'tro', texte: tr('%@ trophies out of %@', n(d.trophees), d.tropheesTotal) } : null;
  const liste = {
    week: [
      rangClan,
      n(d.joursTravailles) >= 1 ? { id: 'jours', texte: trCle('%lld days of %@', d.joursTravailles, n(d.joursEcoules)) } : null,
      n(d.meilleurJour) >= 60 ? { id: 'best', texte: tr('Best day %@', d.meilleurJourTexte ?? '').trim() } : null,
      trophees,
    ],
    clan: [
      n(d.classes) >= 1 ? { id: 'pod', texte: tr('Podium of the week') } : null,
      n(d.membresClan) > 1 ? { id: 'per', texte: tr('Hours per member') } : null,
      n(d.membresClan) > 1 ? { id: 'vis', texte: tr('Members’ faces') } : null,
      d.records ? { id: 'rec', texte: tr('Clan records') } : null,
    ],
    me: [
      d.medaillesRares ? { id: 'med', texte: tr('Rare medals') } : null,
      trophees,
      n(d.rangSaison) > 0 ? { id: 'arc', texte: tr('%@ of %@ %@', ordinal(d.rangSaison), n(d.joueursSaison), d.saison ?? '').trim() } : null,
      n(d.meilleureSemaine) >= 3600 ? { id: 'sem', texte: tr('Best week %@', d.meilleureSemaineTexte ?? '').trim() } : null,
      rangClan,
    ],
    day: [
      n(d.objectif) > 0 && n(d.jourSecondes) > n(d.objectif) ? { id: 'obj', texte: tr('+%@ above the goal', d.auDessusTexte ?? '') } : null,
      n(d.joursSemaine) >= 1 ? { id: 'jours', texte: trCle('%lld days of %@', d.joursSemaine, 7) } : null,
      d.barres ? { id: 'bars', texte: tr('Bars of the week') } : null,
    ],
    room: [
      n(d.jourSecondes) >= 60 ? { id: 'min', texte: tr('My hours of the day %@', d.jourTexte ?? '').trim() } : null,
      typeof d.pourcentSalle === 'number' ? { id: 'top', texte: tr('Top %@% of the lobby', d.pourcentSalle) } : null,
    ],
  }[genre] ?? [];
  return liste.filter(Boolean);
}

const DEFAUTS = { me: ['med', 'tro', 'arc'], clan: ['pod', 'per', 'vis'], week: ['rang', 'jours', 'best'], day: ['obj', 'bars'], room: ['min', 'top'] };
const EXTRAS = { me: ['sem', 'rang'], clan: ['rec'], week: ['tro'], day: ['jours'], room: [] };

// The blocks offered in this format (a square card offers fewer).
export function blocsDuFormat(genre, format, d) {
  return blocsOfferts(genre, d).filter((b) => format !== 'square' || !HORS_CARRE.includes(b.id));
}

// The chosen blocks: the stored choice among those offered, else the defaults
// completed with the extras, never more than the format holds.
export function blocsChoisis(genre, format, d, stockes = null) {
  const offerts = blocsDuFormat(genre, format, d).map((b) => b.id);
  const max = FORMATS[format]?.max ?? 3;
  if (Array.isArray(stockes)) return stockes.filter((id) => offerts.includes(id)).slice(0, max);
  const choix = [...DEFAUTS[genre] ?? [], ...EXTRAS[genre] ?? []].filter((id) => offerts.includes(id));
  return choix.slice(0, max);
}

// Ticking adds a block when there is room; unticking removes it.
export function basculerBloc(choisis, id, format) {
  if (choisis.includes(id)) return choisis.filter((x) => x !== id);
  return choisis.length < (FORMATS[format]?.max ?? 3) ? [...choisis, id] : choisis;
}

const cle = (genre, quoi) => `kavro.f339.${genre}.${quoi}`;

export function choixStockes(genre, { avecClan = false } = {}) {
  const format = lireStockage(cle(genre, 'format'));
  const fond = lireStockage(cle(genre, 'fond'));
  const stats = lireStockageJson(cle(genre, 'stats'));
  const fondDefaut = genre === 'clan' && avecClan ? 'clan' : 'dark';
  return {
    format: format === 'square' ? 'square' : 'story',
    fond: fond === 'dark' || fond === 'light' || (fond === 'clan' && avecClan) ? fond : fondDefaut,
    blocs: Array.isArray(stats) && stats.every((s) => typeof s === 'string') ? stats : null,
  };
}

export function garderChoix(genre, { format, fond, blocs }) {
  if (format) ecrireStockage(cle(genre, 'format'), format);
  if (fond) ecrireStockage(cle(genre, 'fond'), fond);
  if (blocs) ecrireStockage(cle(genre, 'stats'), JSON.stringify(blocs));
}

// The three taglines of a kind, shown in turn.
export function accroches(genre, d = {}) {
  switch (genre) {
    case 'week': return [tr('We finish the week strong.'), tr('Every hour counted on screen.'), tr('Week done, the next one is coming.')];
    case 'clan': return [tr('We’re looking for people who really work.'), tr('Here, hours are counted on screen.'), tr('Come and work with us.')];
    case 'day': return [d.record ? tr('Record broken. Tomorrow, we go again.') : tr('Day done. Tomorrow, we go again.'), tr('A big day, counted on screen.'), tr('Today’s grind is done.')];
    case 'room': return [tr('Every day, a place to take.'), tr('Tomorrow, I aim higher.'), tr('Ranked among those who do my job.')];
    default: {
      const mois = typeof d.depuisMois === 'number' ? MOIS[d.depuisMois] : null;
      return [mois ? tr('Since %@, every hour counts.', mois) : tr('Every hour counts, since day one.'), tr('Hours nobody can make up.'), tr('Work shows; here, it is counted.')];
    }
  }
}

export const MAX_ACCROCHE = 60;
export const accrochePropre = (t) => couperA(String(t ?? '').replace(/\s+/g, ' '), MAX_ACCROCHE);

// The text copied with a card.
export function texteDePartage(genre, d, { accroche = '', lien = '' } = {}) {
  if (genre === 'clan' && lien) return texteInvitation(d.clan, lien);
  const debut = {
    week: tr('My week: %@ of work, counted by Kavro.', d.temps),
    day: tr('My day: %@ of work, counted by Kavro.', d.temps),
    room: tr('%@ of %@ %@ today, counted by Kavro.', d.rang, d.sur, d.salle),
    me: tr('My Kavro card: %@ of work in all, counted on screen.', d.temps),
    clan: tr('%@: %@ of work by %@ this week, counted by Kavro.', d.clan, d.temps, d.membresClan),
  }[genre] ?? '';
  return `${debut}${accroche ? ` ${tr('“%@”', accroche)}` : ''} Can't fake the kavro.${lien ? ` ${lien}` : ''}`;
}

// Runs of characters that are not letters or digits become "-".
const morceaux = (t) => String(t ?? '').split(/[^\p{L}\p{N}]+/u).filter(Boolean).join('-');

// A word of a picture's name in the language given (the page's by default).
const motDuNom = (mot, langue) => traducteurDe(langue).trDe('PictureFileName', mot);
const motDuGenre = (genre, langue) => motDuNom(MOTS_DES_GENRES[genre] ?? 'card', langue);
const motDuFormat = (format, langue) => motDuNom(FORMATS[format]?.mot ?? 'story', langue);

export function nomDeFichier(genre, format, nom, langue = languePage) {
  return `Kavro-${morceaux(nom) || motDuNom('card', langue)}-${motDuGenre(genre, langue)}-${motDuFormat(format, langue)}`;
}

export const sansAccents = (t) => String(t ?? '').normalize('NFD').replace(/\p{M}/gu, '');

export function nomDInvitation(format, nom, langue = languePage) {
  return `Kavro-${morceaux(sansAccents(nom)) || motDuNom('card', langue)}-${motDuFormat(format, langue)}`;
}

// The core keeps the first 64 ASCII letters, digits and "-" of a name.
export const LONGUEUR_NOM_IMAGE = 64;

// The name the core gets: accents folded, anything but ASCII letters, digits
// and "-" made "-"; a name too long is cut before `fin` (the kind and format
// words), which always stays whole.
export function nomPourLeCoeur(nom, fin = '') {
  const plier = (t) => sansAccents(t).replace(/[^A-Za-z0-9-]+/g, '-').replace(/-+/g, '-').replace(/^-|-$/g, '');
  const queue = plier(fin);
  const place = LONGUEUR_NOM_IMAGE - (queue ? queue.length + 1 : 0);
  const tete = plier(nom).slice(0, place).replace(/-+$/, '');
  return [tete, queue].filter(Boolean).join('-');
}

// The name a card's picture is saved under (an invitation card has no kind word).
export function nomDImage(genre, format, nom, { invitation = false, langue = languePage } = {}) {
  const mot = motDuFormat(format, langue);
  const fin = invitation ? mot : `${motDuGenre(genre, langue)}-${mot}`;
  return nomPourLeCoeur(`Kavro-${nomPourLeCoeur(morceaux(nom)) || motDuNom('card', langue)}`, fin);
}

export const TEXTES_IMAGE = {
  copiee: tr('✓ Picture copied. Paste it wherever you like.'),
  copieePost: tr('✓ Picture copied. Paste it into your post.'),
  copieeStory: (service) => tr('✓ Picture copied. Paste it into your %@ story.', service),
  pasCopiee: tr('The picture couldn’t be copied. Try again.'),
  enregistree: (chemin) => (dossierDeLImage(chemin) ? tr('Saved in %@.', isole(dossierDeLImage(chemin))) : tr('Picture saved.')),
  pasEnregistree: tr('The picture couldn’t be saved. Try again.'),
  envoyee: (clan) => tr('✓ Sent to %@’s chat.', isole(clan)),
};
