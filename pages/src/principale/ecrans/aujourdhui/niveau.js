// Level and trophies on the today screen.
import { dureeBas, isole } from '../../../shared/formats.js';
import { cadreOuvertAu } from '../../logique/progression/niveaux.js';
import { modeleTrophees, plusProche } from '../progression/trophees.js';
import { tr, languePage } from '../../../shared/traduction.js';

// "Niveau <n+1> dans <time>" with " : cadre <name>" when that level opens a frame.
export function ligneNiveau(niveau, avantSecondes, { escouades = false } = {}) {
  if (typeof niveau !== 'number') return null;
  const suivant = niveau + 1;
  if (niveau === 9 && escouades) return tr('At level %@, you start your squad in the lobby', suivant);
  const cadre = cadreOuvertAu(suivant);
  const niveauDans = typeof avantSecondes === 'number' ? tr('Level %@ in %@', suivant, dureeBas(Math.max(60, avantSecondes))) : tr('Level %@', suivant);
  return cadre ? tr('%@: %@ frame', niveauDans, isole(cadre.nom)) : niveauDans;
}

export const TROPHEES_PAR_DEFAUT = 76;

// The earned count, the total (the reply's, else 76) and the nearest trophy with its progress.
export function tropheesDuJour(raw) {
  const m = modeleTrophees(raw ?? []);
  const total = typeof raw?.total === 'number' ? raw.total : TROPHEES_PAR_DEFAUT;
  const p = plusProche(m.trophees);
  // Its name as written (the list shows names in capitals).
  const brut = p ? (Array.isArray(raw) ? raw : raw?.trophies ?? []).find((t) => t?.id === p.id) : null;
  const nom = brut ? String(brut[languePage] ?? brut.fr ?? brut.en ?? brut.id) : p?.nom;
  return { gagnes: m.gagnes, total, proche: p ? { nom, texte: p.texteProgres || `${p.progres} %` } : null };
}
