// The profile's rules: the pinned trophies, the next unlock, the lines of the
// player's path.
import { dureeBas, isole } from '../../../shared/formats.js';
import { dateDeCle } from '../../../shared/jours.js';
import { prochainCadre, secondesAvantCadre } from '../../logique/progression/niveaux.js';
import { MOIS } from '../../logique/progression/textes.js';
import { tr, trCle, francais } from '../../../shared/traduction.js';

const RANGS = ['mythique', 'legendaire', 'epique', 'rare', 'commun'];
const COURTS = { myth: 'mythique', leg: 'legendaire', epic: 'epique', com: 'commun' };
const rangDe = (t) => {
  const r = RANGS.indexOf(COURTS[t?.tier] ?? t?.tier);
  return r < 0 ? RANGS.length : r;
};

// The pinned ids among the earned ones, else the three highest tiers.
export function tropheesEpingles(liste, epingles = []) {
  const gagnes = (Array.isArray(liste) ? liste : []).filter((t) => t && typeof t === 'object' && t.earned === true);
  const choisis = (Array.isArray(epingles) ? epingles : []).map((id) => gagnes.find((t) => t.id === id)).filter(Boolean);
  if (choisis.length) return choisis.slice(0, 3);
  return gagnes.map((t, i) => ({ t, i })).sort((a, b) => rangDe(a.t) - rangDe(b.t) || a.i - b.i).slice(0, 3).map((x) => x.t);
}

// "Prochain déblocage au niveau <n> : cadre <name>", with the lobby squad at level 10,
// and "Dans <time> de travail." (the time left to the next level, then the level curve).
export function prochainDeblocage(niveau, secondesAvantSuivant = null, { escouades = false } = {}) {
  if (typeof niveau !== 'number') return null;
  const cadre = prochainCadre(niveau);
  if (!cadre) return null;
  const titre = cadre.niveau === 10 && escouades ? tr('Next unlock at level %@: %@ frame and your squad in the lobby', cadre.niveau, isole(cadre.nom))
    : tr('Next unlock at level %@: %@ frame', cadre.niveau, isole(cadre.nom));
  const secondes = typeof secondesAvantSuivant === 'number' ? secondesAvantCadre(niveau, secondesAvantSuivant) : null;
  return { titre, dans: secondes ? tr('In %@ of work.', dureeBas(secondes)) : null };
}


// "comptées depuis le <date>" from the profile's first day.
export function depuisLe(profil) {
  const brut = profil?.onboardedAt ?? profil?.accountCreatedAt;
  if (typeof brut !== 'string' || !/^\d{4}-\d{2}-\d{2}/.test(brut)) return null;
  const d = dateDeCle(brut.slice(0, 10));
  const date = francais ? `le ${d.getDate() === 1 ? '1er' : d.getDate()} ${MOIS[d.getMonth()]} ${d.getFullYear()}` : `${MOIS[d.getMonth()]} ${d.getDate()}, ${d.getFullYear()}`;
  return tr('counted since %@', date);
}

export const texteSerie = (n) => trCle('%lld won weeks in a row', n);
export const texteTrophees = (n, total) => tr('%@ of %@ trophies won', n, total || 76);
