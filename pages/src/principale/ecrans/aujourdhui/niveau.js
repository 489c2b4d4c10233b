// Level and trophies on the today screen.
import { dureeBas } from '../../../shared/formats.js';

// Photo frames by level.
export const CADRES = [
  { niveau: 0, nom: 'Fer', couleur: '#8d949b' },
  { niveau: 10, nom: 'Cobalt', couleur: '#5AA9FF' },
  { niveau: 20, nom: 'Améthyste', couleur: '#B07CFF' },
  { niveau: 35, nom: 'Or', couleur: '#F5C451' },
  { niveau: 50, nom: 'Prisme', couleur: '#ff8a5c' },
];

export function cadreDuNiveau(niveau) {
  let c = CADRES[0];
  for (const x of CADRES) if (niveau >= x.niveau) c = x;
  return c;
}

// "Niveau <n+1> dans <time>" with " : cadre <name>" when that level opens a frame.
export function ligneNiveau(niveau, avantSecondes, { escouades = false } = {}) {
  if (typeof niveau !== 'number') return null;
  const suivant = niveau + 1;
  if (niveau === 9 && escouades) return `Au niveau ${suivant}, tu lances ton escouade dans le lobby`;
  const cadre = CADRES.find((c) => c.niveau === suivant && c.niveau > 0);
  const dans = typeof avantSecondes === 'number' ? ` dans ${dureeBas(Math.max(60, avantSecondes))}` : '';
  return `Niveau ${suivant}${dans}${cadre ? ` : cadre ${cadre.nom}` : ''}`;
}

export const TROPHEES_PAR_DEFAUT = 76;

const nomTrophee = (t) => String(t.fr ?? t.en ?? t.name ?? t.id ?? '');

// The earned count, the total (from the reply, else the default) and the nearest trophy:
// the unearned, non-secret trophy with the highest progress below 100 %.
export function tropheesDuJour(liste, raw) {
  const trophees = Array.isArray(liste) ? liste.filter((t) => t && typeof t === 'object') : [];
  const gagnes = typeof raw?.earned === 'number' ? raw.earned : trophees.filter((t) => t.earned === true).length;
  const total = typeof raw?.total === 'number' ? raw.total : TROPHEES_PAR_DEFAUT;
  let proche = null;
  for (const t of trophees) {
    if (t.earned || t.secret || t.pending) continue;
    const p = t.progress ?? {};
    const fait = p.value ?? p.now;
    const but = p.target ?? p.goal;
    if (!(typeof fait === 'number' && typeof but === 'number' && but > 0)) continue;
    const part = Math.min(99, Math.max(0, Math.round((fait / but) * 100)));
    if (!proche || part > proche.part) proche = { nom: nomTrophee(t), part, texte: typeof p.fr === 'string' && p.fr ? p.fr : `${part} %` };
  }
  return { gagnes, total, proche };
}
