// The local day records of this PC and their reader: one read at a time; a full
// read (jours_recents) when the last one is more than 300 s old, today is missing
// or it is asked for, else today's live record (journee_en_direct); then today's
// quarter tokens.
import { essayer } from '../services/canal.js';
import { cleDuJour } from '../../shared/jours.js';
import { memesDonnees } from '../../shared/egalite.js';

// The records and tokens are replaced whole on each reading, never changed in place: they
// are kept raw, so that the screens read them as plain objects (a long day holds thousands
// of spans, each of which a deep state would wrap).
class JoursLus {
  fichiers = $state.raw({});
  jetons = $state.raw({});
  lu = $state(0);
  tic = $state(0);
  decalage = $state(0);
}

export const jours = new JoursLus();

// [[quarter, [claude, codex]], …] or { quarter: [claude, codex] } → { quarter: { claude, codex } }.
export function lireQuarts(reponse) {
  const paires = Array.isArray(reponse) ? reponse : reponse && typeof reponse === 'object' ? Object.entries(reponse) : [];
  const sortie = {};
  for (const p of paires) {
    if (!Array.isArray(p) || !Array.isArray(p[1])) continue;
    const q = Number(p[0]);
    if (!Number.isInteger(q) || q < 0 || q > 95) continue;
    sortie[q] = { claude: Number(p[1][0]) || 0, codex: Number(p[1][1]) || 0 };
  }
  return sortie;
}

let enCours = null;
// The last live record read, as text, for each store.
const derniersEnDirect = new WeakMap();

export function lireJours({ forcer = false, maintenant = () => Date.now(), cible = jours } = {}) {
  if (enCours) return enCours;
  enCours = (async () => {
    const aujourdhui = cleDuJour(new Date(maintenant()));
    const complet = forcer || !cible.fichiers[aujourdhui] || maintenant() - cible.lu > 300000;
    let change = false;
    if (complet) {
      const liste = await essayer('jours_recents', { date: aujourdhui }, null);
      if (Array.isArray(liste)) {
        cible.fichiers = Object.fromEntries(liste.filter((r) => r && typeof r.date === 'string').map((r) => [r.date, r]));
        cible.lu = maintenant();
        derniersEnDirect.delete(cible);
        change = true;
      }
    } else {
      const r = await essayer('journee_en_direct', {}, null);
      // Read every 20 s: the same record leaves the screens as they are.
      const texte = r && typeof r === 'object' && r.date ? JSON.stringify(r) : null;
      if (texte !== null && texte !== derniersEnDirect.get(cible)) {
        derniersEnDirect.set(cible, texte);
        cible.fichiers = { ...cible.fichiers, [r.date]: r };
        change = true;
      }
    }
    const quarts = await essayer('tokens_quarts', { date: aujourdhui }, null);
    const lus = quarts === null ? null : lireQuarts(quarts);
    if (lus !== null && !memesDonnees(lus, cible.jetons[aujourdhui])) {
      cible.jetons = { ...cible.jetons, [aujourdhui]: lus };
      change = true;
    }
    if (change) cible.tic += 1;
  })().finally(() => {
    enCours = null;
  });
  return enCours;
}

// The records are read again (in full) by the next screen that needs them.
export function oublierJours(cible = jours) {
  derniersEnDirect.delete(cible);
  cible.fichiers = {};
  cible.jetons = {};
  cible.lu = 0;
}

// A past day's quarter tokens, read once per day shown.
export async function lireJetonsDuJour(cle, cible = jours) {
  if (cible.jetons[cle]) return cible.jetons[cle];
  const quarts = await essayer('tokens_quarts', { date: cle }, null);
  if (quarts !== null) cible.jetons = { ...cible.jetons, [cle]: lireQuarts(quarts) };
  return cible.jetons[cle] ?? null;
}

// Every 20 s while the today screen shows (and at once); returns the stop.
export function suivreJours(minuterie = globalThis) {
  lireJours();
  const id = minuterie.setInterval(() => lireJours(), 20000);
  return () => minuterie.clearInterval(id);
}
