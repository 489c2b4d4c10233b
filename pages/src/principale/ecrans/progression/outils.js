// Tool mastery: tiers by verified hours on a tool, the list, the card's three, the ladder.
import { dureeBas, heures, isole } from '../../../shared/formats.js';
import { cleDuJour, dateDeCle, jourAvant } from '../../../shared/jours.js';
import { JOURS, nombreOu, texteOu, liste, s, jourMois, pourcentage } from '../../logique/progression/textes.js';
import { tr, trCle, francais } from '../../../shared/traduction.js';

export const PALIERS = [
  { nom: tr('Iron'), heures: 10 },
  { nom: tr('Cobalt'), heures: 50 },
  { nom: tr('Amethyst'), heures: 150 },
  { nom: tr('Gold'), heures: 300 },
  { nom: tr('Prism'), heures: 500 },
  { nom: tr('Hidden tier'), heures: null },
];

export const REGLE_PALIERS = tr('Each tool goes up with the verified hours spent on it: Iron at 10 h, Cobalt at 50 h, Amethyst at 150 h, Gold at 300 h, Prism at 500 h. After that, a hidden tier.');

// The tier index: `tierIndex` limited to −1…5 when given, else the highest tier whose hours are reached.
export function indexDuPalier(outil) {
  if (typeof outil?.tierIndex === 'number' && Number.isFinite(outil.tierIndex)) return Math.max(-1, Math.min(5, Math.trunc(outil.tierIndex)));
  const heures = nombreOu(outil?.seconds, 0) / 3600;
  let i = -1;
  PALIERS.forEach((p, k) => { if (p.heures !== null && heures >= p.heures) i = k; });
  return i;
}

export const nomDuPalier = (i) => (i < 0 ? tr('Not Iron yet') : PALIERS[i].nom);

// Seconds to the next tier: the reply's, else from the hours; null at the top.
export function resteAuSuivant(outil, i) {
  if (i >= 5) return null;
  const donne = nombreOu(outil?.next?.secondsLeft, null);
  if (donne !== null) return Math.max(0, donne);
  const suivant = PALIERS[i + 1];
  if (suivant.heures === null) return null;
  return Math.max(0, suivant.heures * 3600 - nombreOu(outil?.seconds, 0));
}

// The way from the tier's hours to the next tier's hours (0…1).
export function partDuPalier(outil, i) {
  const reste = resteAuSuivant(outil, i);
  if (reste === null) return 1;
  const de = i < 0 ? 0 : PALIERS[i].heures * 3600;
  const a = nombreOu(outil?.seconds, 0) + reste;
  return a > de ? Math.min(1, Math.max(0, (nombreOu(outil?.seconds, 0) - de) / (a - de))) : 0;
}

function vue(outil) {
  const i = indexDuPalier(outil);
  const reste = resteAuSuivant(outil, i);
  return {
    cle: texteOu(outil.key, texteOu(outil.name)), nom: texteOu(outil.name, texteOu(outil.key)), secondes: nombreOu(outil.seconds, 0),
    index: i, palier: nomDuPalier(i), reste,
    suivant: reste === null ? null : PALIERS[i + 1].nom,
    ligneSuivant: reste === null ? tr('at the top') : tr('%@ in %@', PALIERS[i + 1].nom, dureeBas(reste)),
    part: partDuPalier(outil, i),
    depuis: texteOu(outil.since), premier: texteOu(outil.firstDate), recent: nombreOu(outil.recentSeconds, 0),
    rarete: outil.rarity && typeof outil.rarity === 'object' ? outil.rarity : null,
  };
}

// The tools view's model from api/mastery.
export function modeleOutils(raw) {
  const r = raw && typeof raw === 'object' ? raw : {};
  const tous = liste(r.tools).filter((t) => typeof t === 'object' && !t.hidden).map(vue).sort((a, b) => b.secondes - a.secondes);
  const liste_ = tous.filter((t) => t.secondes >= 3600 || t.index >= 0);
  const petits = tous.filter((t) => !(t.secondes >= 3600 || t.index >= 0));
  const total = tous.reduce((t, x) => t + x.secondes, 0);
  const premier = tous.map((t) => t.premier).filter(Boolean).sort()[0] ?? '';
  const petitsSec = petits.reduce((t, x) => t + x.secondes, 0);
  return {
    outils: liste_,
    autres: petits.length ? trCle('+ %@ on %lld other apps, each under 1 h: they go up once they pass 10 h.', petits.length, dureeBas(petitsSec)) : '',
    tete: total > 0 ? (premier ? tr('%@ verified since %@', dureeBas(total), francais ? `le ${jourMois(premier)}` : jourMois(premier)) : tr('%@ verified', dureeBas(total))) : '',
    surLaCarte: tous.filter((t) => t.index >= 0).sort((a, b) => b.index - a.index || b.secondes - a.secondes).slice(0, 3),
    montrer: r.showTools !== false,
    cache: r.hiddenTier && typeof r.hiddenTier === 'object' ? { revele: r.hiddenTier.revealed === true, joueurs: nombreOu(r.hiddenTier.players, 0) } : null,
  };
}

// "depuis <weekday d month>" within the last 7 days, else "depuis le <d month>".
export function depuisLe(cle, maintenant) {
  if (!cle) return '';
  const d = dateDeCle(cle);
  if (cle >= jourAvant(6, maintenant) && cle <= cleDuJour(maintenant)) return tr('since %@', `${JOURS[d.getDay()]} ${jourMois(cle)}`);
  return tr('since %@', francais ? `le ${jourMois(cle)}` : jourMois(cle));
}

// "Au rythme de cette semaine, vers le <date>." from 10 minutes this week, left out beyond 365 days.
export function prevision(outil, maintenant) {
  if (outil.reste === null || outil.recent < 600) return '';
  const jours = Math.round((outil.reste / outil.recent) * 7);
  if (jours > 365) return '';
  return tr('At this week’s pace, around %@.', francais ? `le ${jourMois(jourAvant(-jours, maintenant))}` : jourMois(jourAvant(-jours, maintenant)));
}

// The ladder of the six tiers on a tool, with the lobby's share holding each.
export function echelleDePaliers(outil, lobby) {
  const parts = liste(outil.rarete?.atLeast);
  return PALIERS.map((p, k) => ({
    nom: k === 5 ? '?' : p.nom,
    heures: p.heures,
    etat: k === outil.index ? tr('your tier') : k < outil.index ? tr('passed') : '',
    moi: k === outil.index, passe: k < outil.index,
    part: typeof parts[k] === 'number' ? tr('%@ of the %@', pourcentage(parts[k]), lobby) : '',
    joueurs: k === 5 ? nombreOu(outil.rarete?.hiddenCount, null) : null,
  }));
}

export const joueursDuCache = (n) => trCle('%lld players have it', n);

// "Chez <clan>, le plus haut sur <tool> : <name>, <en <tier> | pas encore Fer>, <hours>." when a member is above the user.
export function meilleurDuClan(outil, membres, clan) {
  let m = null;
  for (const [nom, r] of membres) {
    const t = liste(r?.tools).find((x) => x?.key === outil.cle || x?.name === outil.nom);
    if (t && nombreOu(t.seconds, 0) > outil.secondes && (!m || t.seconds > m.t.seconds)) m = { nom, t };
  }
  if (!m) return '';
  const i = indexDuPalier(m.t);
  return tr('At %@, the highest on %@: %@, %@, %@.', isole(clan), isole(outil.nom), isole(m.nom), i < 0 ? tr('not Iron yet') : tr('at the %@ tier', PALIERS[i].nom), heures(Math.floor(m.t.seconds / 3600)));
}
