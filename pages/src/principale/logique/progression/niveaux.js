// Levels against counted hours, and the photo frames that levels open.
// The level itself, its progress and the time to the next level come from the
// today model; these rules only draw levels against hours.
import { tr } from '../../../shared/traduction.js';

export const NIVEAU_MAX = 200;

// `couleur` draws the frame; `texte` writes in its colour (a darker shade on light surfaces).
export const FER = { nom: tr('Iron'), niveau: 0, couleur: '#8d949b', texte: 'var(--texte-fer)' };
export const CADRES = [
  { nom: tr('Cobalt'), niveau: 10, couleur: '#5AA9FF', texte: 'var(--texte-cobalt)' },
  { nom: tr('Amethyst'), niveau: 20, couleur: '#B07CFF', texte: 'var(--texte-amethyste)' },
  { nom: tr('Gold'), niveau: 35, couleur: '#F5C451', texte: 'var(--texte-or)' },
  { nom: tr('Prism'), niveau: 50, couleur: '#ff8a5c', texte: 'var(--texte-prisme)' },
];

// Counted hours needed for level L: 0 up to level 1, then round(10 000 × ((L − 1) / 49)^2.2).
export function heuresDuNiveau(niveau) {
  const l = Math.floor(Number(niveau) || 0);
  if (l <= 1) return 0;
  return Math.round(10000 * ((l - 1) / 49) ** 2.2);
}

// The fractional level of H hours: the highest level reached (at most 200) plus the share of the way to the next.
export function niveauFractionnaire(heures) {
  const h = Math.max(0, Number(heures) || 0);
  let l = 1;
  while (l < NIVEAU_MAX && heuresDuNiveau(l + 1) <= h) l += 1;
  if (l >= NIVEAU_MAX) return NIVEAU_MAX;
  const de = heuresDuNiveau(l);
  const a = heuresDuNiveau(l + 1);
  return l + (a > de ? Math.min(1, (h - de) / (a - de)) : 0);
}

// The user's hours: the larger of the current level's hours and the next level's less the time left to it.
export function heuresEstimees(niveau, secondesAvantSuivant) {
  const l = Math.max(1, Math.floor(Number(niveau) || 1));
  const reste = Math.max(0, Number(secondesAvantSuivant) || 0) / 3600;
  return Math.max(heuresDuNiveau(l), heuresDuNiveau(l + 1) - reste);
}

// The frame a level wears (Fer below 10).
export function cadreDuNiveau(niveau) {
  let c = FER;
  for (const x of CADRES) if (niveau >= x.niveau) c = x;
  return c;
}

// The frame that opens exactly at this level, or null.
export const cadreOuvertAu = (niveau) => CADRES.find((c) => c.niveau === niveau) ?? null;

// The first frame above a level, or null past Prisme.
export const prochainCadre = (niveau) => CADRES.find((c) => c.niveau > niveau) ?? null;

// Seconds to the next frame: the hours from the next level to the frame's level, plus the time left to the next level.
export function secondesAvantCadre(niveau, secondesAvantSuivant) {
  const c = prochainCadre(niveau);
  if (!c) return null;
  const entre = Math.max(0, heuresDuNiveau(c.niveau) - heuresDuNiveau(niveau + 1)) * 3600;
  return entre + Math.max(0, Number(secondesAvantSuivant) || 0);
}

// The highest frame crossed between two levels: above `avant`, at or below `apres`.
export function cadreFranchi(avant, apres) {
  let c = null;
  for (const x of CADRES) if (x.niveau > avant && x.niveau <= apres) c = x;
  return c;
}
