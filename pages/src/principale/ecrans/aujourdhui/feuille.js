// The day detail sheet of the today screen.
import { ordinal } from '../../../shared/formats.js';
import { nomDeMarque } from '../../../shared/marques.js';
import { appDAppel, siteDe } from './apps.js';
import { dureeBas as duree } from '../../../shared/formats.js';
import { tr } from '../../../shared/traduction.js';

const GENRES = { visit: 'Visit', call: 'Call', meeting: 'Meeting', other: 'Other' };
// Jobs that spend their day on calls.
const JOBS_D_APPEL = ['closer', 'rep'];
const METIERS_D_APPEL = ['setter', 'bizdev'];

export const estJobDAppel = (groupe, metier) => JOBS_D_APPEL.includes(groupe) || METIERS_D_APPEL.includes(metier);

// The first four apps with their minutes, the declared entries, and what is left of the counted minutes.
export function lignesApps(appsDuJour, { compteSecondes, declare, mainActive }) {
  const apps = appsDuJour.slice(0, 4).map((a) => ({ nom: a.nom, minutes: Math.floor(a.secondes / 60) }));
  const entrees = mainActive ? (declare?.entrees ?? []).map((e) => ({ nom: tr('%@, declared by hand', tr(GENRES[e.genre] ?? GENRES.other)), minutes: Math.floor(e.secondes / 60) })) : [];
  const declareMin = mainActive ? Math.floor((declare?.secondes ?? 0) / 60) : 0;
  const reste = Math.floor(compteSecondes / 60) - apps.reduce((t, a) => t + a.minutes, 0) - declareMin;
  return { apps, entrees, reste: reste > 0 ? reste : 0 };
}

export function ligneEtatFeuille(etat, { app, depuisSecondes }) {
  if (etat === 'run') return tr('Session running on %@ for %@', app || tr('your app'), duree(depuisSecondes));
  if (etat === 'meet') return tr('On a call for %@', duree(depuisSecondes));
  if (etat === 'pause') return tr('Paused, nothing counts');
  return null;
}

// "En appel aujourd'hui (<call apps> + <n> déclarées)" and its minutes.
export function ligneAppels(appsDuJour, declare, mainActive) {
  const appels = new Map();
  for (const a of appsDuJour) {
    const app = appDAppel(a.nom);
    if (app) appels.set(app, (appels.get(app) ?? 0) + a.secondes);
  }
  const declarees = mainActive ? (declare?.entrees ?? []).filter((e) => e.genre === 'call' || e.genre === 'meeting') : [];
  const declareMin = declarees.reduce((t, e) => t + Math.floor(e.secondes / 60), 0);
  const parts = [...appels.keys()];
  if (declareMin > 0) parts.push(tr('%@ declared', declareMin));
  const minutes = [...appels.values()].reduce((t, s) => t + Math.floor(s / 60), 0) + declareMin;
  return { texte: parts.length ? tr('On calls today (%@)', parts.join(' + ')) : tr('On calls today'), minutes };
}

// The lost line: the first two distracting sites of the day by time, by brand name.
export function lignePerdue(perduMinutes, sitesDuJour, distrayants, valeurHeure) {
  if (!(perduMinutes > 0)) return { texte: tr('Lost time today'), montant: '0 min', rouge: false };
  const liste = new Set(distrayants.map((d) => String(d).toLowerCase()));
  const sites = sitesDuJour
    .map((s) => ({ site: siteDe(s.nom), secondes: s.secondes }))
    .filter((s) => s.site && [...liste].some((d) => s.site === d || s.site.endsWith(`.${d}`)))
    .sort((a, b) => b.secondes - a.secondes)
    .slice(0, 2)
    .map((s) => nomDeMarque(s.site));
  const noms = [...new Set(sites)];
  const valeur = Math.round(valeurHeure);
  return {
    texte: noms.length
      ? tr('Lost time: %@ on %@, at %@ an hour', duree(perduMinutes * 60), noms.length > 1 ? tr('%@ and %@', noms[0], noms[1]) : noms[0], tr('€%@', valeur))
      : tr('Lost time: %@, at %@ an hour', duree(perduMinutes * 60), tr('€%@', valeur)),
    montant: `−${tr('€%@', Math.round((perduMinutes * valeurHeure) / 60))}`,
    rouge: true,
  };
}

// ", 1er du clan" / ", <n>e du clan" when the user has tokens and two members at least report some.
export function rangJetons(mesJetons, membres) {
  const avec = membres.filter((m) => typeof m.tokens === 'number' && m.tokens > 0);
  if (!(mesJetons > 0) || avec.length < 2) return '';
  const rang = 1 + avec.filter((m) => !m.moi && m.tokens > mesJetons).length;
  return tr(', %@ in the clan', ordinal(rang));
}
