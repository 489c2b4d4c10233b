// The trophy list of api/trophies: names, progress, order, counts, the nearest and the rarest.
import { heuresDuServeur, isole } from '../../../shared/formats.js';
import { nombreOu, texteOu, liste } from '../../logique/progression/textes.js';
import { rareteFr } from '../../verdicts/verdict-jour.js';
import { tr, francais, languePage, selonLangue } from '../../../shared/traduction.js';

export const ORDRE_CONNU = ['intouchable', 'millier', 'machine', 'nolife', 'boss', 'monk', 'top30', 'recruiter', 'cleanweek', 'early', 'sniper', 'firstblood', 'centurion'];
export const RARETES = ['commun', 'rare', 'épique', 'légendaire', 'mythique'];

// Progress of an unearned trophy: round(value / target × 100) limited to 0–99.
export function progresPourcent(t) {
  const v = nombreOu(t?.progress?.value, 0);
  const c = nombreOu(t?.progress?.target, 0);
  if (!(c > 0)) return 0;
  return Math.max(0, Math.min(99, Math.round((v / c) * 100)));
}

// The server's description in the page language; in English without one, the page's own where it has
// one (a season trophy counts hours), else none rather than the French.
function descriptionDuTrophee(t) {
  if (francais) return texteOu(t.frDesc);
  if (typeof t.enDesc === 'string' && t.enDesc) return t.enDesc;
  const cible = t.progress?.target;
  return t.family === 'season' && typeof cible === 'number' ? tr('%@ hours in the season.', cible) : '';
}

// A trophy's name in another reply (a member's card, their room): the page's language, else the name
// the user's own trophy list (`catalogue`, api/trophies) gives that id in the page's language, else
// the other language, else its id.
export function nomDuTrophee(t, catalogue = []) {
  const propre = liste(catalogue).find((x) => x && typeof x === 'object' && x.id === t?.id)?.[languePage];
  return selonLangue(t, typeof propre === 'string' ? propre : '', texteOu(t?.name ?? t?.id));
}

export function vueTrophee(t) {
  return {
    id: texteOu(t.id), rarete: rareteFr(t.rarity), glyphe: texteOu(t.glyph),
    nom: selonLangue(t, '', texteOu(t.id)).toUpperCase(), description: descriptionDuTrophee(t),
    possede: nombreOu(t.ownedPercent, null), gagne: t.earned === true, gagneLe: texteOu(t.earnedAt),
    progres: t.earned === true ? 100 : progresPourcent(t), texteProgres: heuresDuServeur(selonLangue(t.progress)),
    secret: t.secret === true, famille: texteOu(t.family), heures: nombreOu(t.hours, null),
    groupe: texteOu(t.group), niveau: nombreOu(t.level, 0), numerote: t.numbered === true, enAttente: t.pending === true,
  };
}

// The known trophies first in their order, the others in reply order; the featured one in front.
export function ordonner(trophees, vedette = 'intouchable') {
  const tous = liste(trophees).filter((t) => t && typeof t === 'object' && t.id);
  const connus = ORDRE_CONNU.map((id) => tous.find((t) => t.id === id)).filter(Boolean);
  const autres = tous.filter((t) => !ORDRE_CONNU.includes(t.id));
  const ordre = [...connus, ...autres];
  const i = ordre.findIndex((t) => t.id === (vedette || 'intouchable'));
  if (i > 0) ordre.unshift(...ordre.splice(i, 1));
  return ordre;
}

export function modeleTrophees(raw) {
  const r = raw && typeof raw === 'object' && !Array.isArray(raw) ? raw : { trophies: raw };
  const vues = ordonner(r.trophies, texteOu(r.featured, 'intouchable')).map(vueTrophee);
  const gagnes = nombreOu(r.earned, vues.filter((t) => t.gagne).length);
  const total = nombreOu(r.total, vues.length);
  const gagnant = r.lastWinner && typeof r.lastWinner === 'object' && typeof r.lastWinner.season === 'number'
    ? tr('Season %@: %@', r.lastWinner.season, isole(texteOu(r.lastWinner.name))) : '';
  return { trophees: vues, gagnes, total, gagnant };
}

// Grouped by tier, in the order commun … mythique.
export const parRarete = (vues) => RARETES.map((r) => ({ rarete: r, trophees: vues.filter((t) => t.rarete === r) })).filter((g) => g.trophees.length);

// The nearest: unearned, not secret, not numbered, not pending, the highest progress below 100 %,
// and the lowest level of its group still unearned.
export function plusProche(vues) {
  const ouverts = vues.filter((t) => !t.gagne && !t.secret && !t.numerote && !t.enAttente && t.progres < 100);
  const premiersDuGroupe = ouverts.filter((t) => !t.groupe || !ouverts.some((x) => x.groupe === t.groupe && x.niveau < t.niveau));
  let m = null;
  for (const t of premiersDuGroupe) if (!m || t.progres > m.progres) m = t;
  return m;
}

// The rarest earned: the highest tier, the lower owned percentage on a tie.
export function plusRare(vues) {
  let m = null;
  for (const t of vues.filter((x) => x.gagne)) {
    const r = RARETES.indexOf(t.rarete);
    const rm = m ? RARETES.indexOf(m.rarete) : -1;
    if (!m || r > rm || (r === rm && nombreOu(t.possede, 100) < nombreOu(m.possede, 100))) m = t;
  }
  return m;
}
