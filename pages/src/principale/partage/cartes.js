// Share cards: the five kinds, their blocks, formats, backgrounds and taglines,
// the choices kept in local storage, the text copied with a card and the
// picture's file name.
import { lireStockage, ecrireStockage, lireStockageJson } from '../../shared/stockage.js';
import { texteInvitation } from './liens.js';

export const GENRES = ['me', 'clan', 'week', 'day', 'room'];
export const MOTS_DES_GENRES = { me: 'carte', clan: 'clan', week: 'semaine', day: 'journee', room: 'salle' };
export const FORMATS = { story: { largeur: 360, hauteur: 640, max: 3, mot: 'story' }, square: { largeur: 360, hauteur: 360, max: 2, mot: 'carre' } };
export const FONDS = [{ cle: 'dark', texte: 'Sombre' }, { cle: 'light', texte: 'Clair' }, { cle: 'clan', texte: 'Clan' }];
const HORS_CARRE = ['med', 'bars', 'pod', 'vis'];

export function titreDeCarte(genre, nomClan = '') {
  switch (genre) {
    case 'clan': return `Inviter dans ${nomClan || 'ton clan'}`;
    case 'week': return 'Partager ma semaine';
    case 'day': return 'Partager ma journée';
    case 'room': return 'Partager mon rang';
    default: return 'Partager ma carte';
  }
}

// The blocks a kind offers, each with its label, in order, from the card's data `d`.
export function blocsOfferts(genre, d = {}) {
  const n = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  const rangClan = d.clan && n(d.membresClan) > 1 && n(d.rangClan) > 0 && d.rangClan <= Math.floor((d.membresClan + 1) / 2)
    ? { id: 'rang', texte: `${d.rangClan === 1 ? '1er' : `${d.rangClan}e`} sur ${d.membresClan} dans ${d.clan}` } : null;
  const trophees = n(d.tropheesTotal) > 0 ? { id: 'tro', texte: `${n(d.trophees)} trophées sur ${d.tropheesTotal}` } : null;
  const liste = {
    week: [
      rangClan,
      n(d.joursTravailles) >= 1 ? { id: 'jours', texte: `${d.joursTravailles} jour${d.joursTravailles > 1 ? 's' : ''} sur ${n(d.joursEcoules)}` } : null,
      n(d.meilleurJour) >= 60 ? { id: 'best', texte: `Meilleure journée ${d.meilleurJourTexte ?? ''}`.trim() } : null,
      trophees,
    ],
    clan: [
      n(d.classes) >= 1 ? { id: 'pod', texte: 'Podium de la semaine' } : null,
      n(d.membresClan) > 1 ? { id: 'per', texte: 'Heures par membre' } : null,
      n(d.membresClan) > 1 ? { id: 'vis', texte: 'Visages des membres' } : null,
      d.records ? { id: 'rec', texte: 'Records du clan' } : null,
    ],
    me: [
      d.medaillesRares ? { id: 'med', texte: 'Médailles rares' } : null,
      trophees,
      n(d.rangSaison) > 0 ? { id: 'arc', texte: `${d.rangSaison === 1 ? '1er' : `${d.rangSaison}e`} sur ${n(d.joueursSaison)} ${d.saison ?? ''}`.trim() } : null,
      n(d.meilleureSemaine) >= 3600 ? { id: 'sem', texte: `Meilleure semaine ${d.meilleureSemaineTexte ?? ''}`.trim() } : null,
      rangClan,
    ],
    day: [
      n(d.objectif) > 0 && n(d.jourSecondes) > n(d.objectif) ? { id: 'obj', texte: `+${d.auDessusTexte ?? ''} au-dessus de l'objectif` } : null,
      n(d.joursSemaine) >= 1 ? { id: 'jours', texte: `${d.joursSemaine} jour${d.joursSemaine > 1 ? 's' : ''} sur 7` } : null,
      d.barres ? { id: 'bars', texte: 'Barres de la semaine' } : null,
    ],
    room: [
      n(d.jourSecondes) >= 60 ? { id: 'min', texte: `Mes heures du jour ${d.jourTexte ?? ''}`.trim() } : null,
      typeof d.pourcentSalle === 'number' ? { id: 'top', texte: `Top ${d.pourcentSalle} % de la salle` } : null,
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

const MOIS = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'];

// The three taglines of a kind, shown in turn.
export function accroches(genre, d = {}) {
  switch (genre) {
    case 'week': return ['On finit la semaine fort.', 'Chaque heure comptée à l\'écran.', 'Semaine bouclée, la suivante arrive.'];
    case 'clan': return ['On cherche des gens qui bossent vraiment.', 'Ici, les heures se comptent à l\'écran.', 'Viens bosser avec nous.'];
    case 'day': return [d.record ? 'Record battu. Demain, on recommence.' : 'Journée bouclée. Demain, on recommence.', 'Une grosse journée, comptée à l\'écran.', 'Le charbon du jour est fait.'];
    case 'room': return ['Chaque jour, une place à prendre.', 'Demain, je vise plus haut.', 'Classé parmi ceux qui font mon métier.'];
    default: {
      const mois = typeof d.depuisMois === 'number' ? MOIS[d.depuisMois] : null;
      return [mois ? `Depuis ${mois}, chaque heure compte.` : 'Chaque heure compte, depuis le premier jour.', 'Des heures que personne ne peut inventer.', 'Le travail se voit, ici il se compte.'];
    }
  }
}

export const MAX_ACCROCHE = 60;
export const accrochePropre = (t) => [...String(t ?? '').replace(/\s+/g, ' ')].slice(0, MAX_ACCROCHE).join('');

// The text copied with a card.
export function texteDePartage(genre, d, { accroche = '', lien = '' } = {}) {
  if (genre === 'clan' && lien) return texteInvitation(d.clan, lien);
  const debut = {
    week: `Ma semaine : ${d.temps} de travail, comptées par Kavro.`,
    day: `Ma journée : ${d.temps} de travail, comptées par Kavro.`,
    room: `${d.rang} sur ${d.sur} ${d.salle} aujourd'hui, compté par Kavro.`,
    me: `Ma carte Kavro : ${d.temps} de travail au total, comptées à l'écran.`,
    clan: `${d.clan} : ${d.temps} de travail à ${d.membresClan} cette semaine, comptées par Kavro.`,
  }[genre] ?? '';
  return `${debut}${accroche ? ` « ${accroche} »` : ''} Can't fake the kavro.${lien ? ` ${lien}` : ''}`;
}

// Runs of characters that are not letters or digits become "-".
const morceaux = (t) => String(t ?? '').split(/[^\p{L}\p{N}]+/u).filter(Boolean).join('-');

export function nomDeFichier(genre, format, nom) {
  return `Kavro-${morceaux(nom) || 'carte'}-${MOTS_DES_GENRES[genre] ?? 'carte'}-${FORMATS[format]?.mot ?? 'story'}`;
}

export const sansAccents = (t) => String(t ?? '').normalize('NFD').replace(/\p{M}/gu, '');

export function nomDInvitation(format, nom) {
  return `Kavro-${morceaux(sansAccents(nom)) || 'carte'}-${FORMATS[format]?.mot ?? 'story'}`;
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
export function nomDImage(genre, format, nom, { invitation = false } = {}) {
  const mot = FORMATS[format]?.mot ?? 'story';
  const fin = invitation ? mot : `${MOTS_DES_GENRES[genre] ?? 'carte'}-${mot}`;
  return nomPourLeCoeur(`Kavro-${nomPourLeCoeur(morceaux(nom)) || 'carte'}`, fin);
}

export const TEXTES_IMAGE = {
  copiee: '✓ Image copiée. Colle-la où tu veux.',
  copieePost: '✓ Image copiée. Colle-la dans ton post.',
  copieeStory: (service) => `✓ Image copiée. Colle-la dans ta story ${service}.`,
  pasCopiee: 'L\'image n\'a pas pu être copiée. Réessaie.',
  enregistree: 'Enregistrée dans Images › Kavro.',
  pasEnregistree: 'L\'image n\'a pas pu être enregistrée. Réessaie.',
  envoyee: (clan) => `✓ Envoyée dans le chat de ${clan}.`,
};
