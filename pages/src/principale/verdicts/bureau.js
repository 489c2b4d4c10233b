// The desk summary behind the truth moments: how long the user was at the desk,
// what Kavro counted, and where the rest went, in whole minutes that add up.
import { nombreOu, liste } from '../logique/progression/textes.js';

const SITES_NOMMES = 2;

// One day of api/player/me/day and the pauses inside its sessions → its parts in seconds, or null.
export function partsDuJour(jour, pausesEnSession = 0) {
  if (!jour || typeof jour !== 'object') return null;
  const secondes = Math.max(0, nombreOu(jour.seconds, 0));
  const perdu = Math.max(0, nombreOu(jour.wasted, 0));
  const blocs = liste(jour.blocks).reduce((t, b) => t + Math.max(0, nombreOu(b.end, 0) - nombreOu(b.start, 0)), 0);
  const premier = nombreOu(jour.firstStart, null);
  const dernier = nombreOu(jour.lastEnd, null);
  const etendue = Math.max(premier !== null && dernier !== null ? dernier - premier : 0, secondes + perdu);
  const bureau = Math.min(etendue, Math.max(secondes + perdu, blocs));
  const compte = Math.min(secondes, nombreOu(jour.realSeconds, secondes));
  let absent = Math.max(0, bureau - secondes - perdu);
  const pausesDansAbsence = Math.min(absent, Math.max(0, nombreOu(pausesEnSession, 0)));
  absent -= pausesDansAbsence;
  const sites = {};
  let reste = perdu;
  const parSite = Object.entries(jour.wastedSites && typeof jour.wastedSites === 'object' ? jour.wastedSites : {})
    .map(([site, sec]) => [site, Math.max(0, nombreOu(sec, 0))]).filter(([, sec]) => sec > 0)
    .sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]));
  for (const [site, sec] of parSite) {
    const part = Math.min(sec, reste);
    if (part <= 0) break;
    sites[site] = part;
    reste -= part;
  }
  return {
    etendue, bureau, compte, secondes, absent, sites, autresSites: reste,
    pauses: pausesDansAbsence + (etendue - bureau),
    rouges: Math.max(0, nombreOu(jour.alarms, 0)),
    premier, dernier,
  };
}

// Parts of several days added up.
export function additionner(jours) {
  const total = { etendue: 0, bureau: 0, compte: 0, secondes: 0, absent: 0, sites: {}, autresSites: 0, pauses: 0, rouges: 0, premier: null, dernier: null };
  for (const j of jours.filter(Boolean)) {
    for (const k of ['etendue', 'bureau', 'compte', 'secondes', 'absent', 'autresSites', 'pauses', 'rouges']) total[k] += j[k];
    for (const [site, sec] of Object.entries(j.sites)) total.sites[site] = (total.sites[site] ?? 0) + sec;
    if (j.premier !== null && (total.premier === null || j.premier < total.premier)) total.premier = j.premier;
    if (j.dernier !== null && (total.dernier === null || j.dernier > total.dernier)) total.dernier = j.dernier;
  }
  return total;
}

// Whole numbers adding up to `total` by the largest-remainder method: each value floored,
// the missing units given one by one to the largest fractional remainders (cycling; the
// earlier value first on equal remainders), a surplus taken from the smallest remainders,
// never below 0.
export function plusGrandsRestes(valeurs, total) {
  const parts = valeurs.map((v, i) => ({ i, entier: Math.floor(Math.max(0, v)), reste: Math.max(0, v) - Math.floor(Math.max(0, v)) }));
  let ecart = total - parts.reduce((t, p) => t + p.entier, 0);
  if (!parts.length) return [];
  const parGrandReste = [...parts].sort((a, b) => b.reste - a.reste || a.i - b.i);
  for (let k = 0; ecart > 0; k = (k + 1) % parGrandReste.length, ecart--) parGrandReste[k].entier += 1;
  const parPetitReste = [...parts].sort((a, b) => a.reste - b.reste || b.i - a.i);
  while (ecart < 0 && parPetitReste.some((p) => p.entier > 0)) {
    for (const p of parPetitReste) {
      if (ecart >= 0) break;
      if (p.entier > 0) {
        p.entier -= 1;
        ecart += 1;
      }
    }
  }
  return parts.map((p) => p.entier);
}

// The summary: null below 7200 s of span or 1800 s counted. Its parts are
// [{genre: 'site' | 'absent' | 'autres' | 'pauses', nom, secondes, minutes, perdu}].
export function resumeBureau(p) {
  if (!p || p.etendue < 7200 || p.compte < 1800) return null;
  const sites = Object.entries(p.sites).sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]));
  const nommes = sites.slice(0, SITES_NOMMES);
  const autres = p.autresSites + sites.slice(SITES_NOMMES).reduce((t, [, sec]) => t + sec, 0);
  const parts = [
    ...nommes.map(([nom, secondes]) => ({ genre: 'site', nom, secondes, perdu: true })),
    { genre: 'absent', secondes: p.absent },
    { genre: 'autres', secondes: autres, perdu: true },
    { genre: 'pauses', secondes: p.pauses },
  ];
  const minutes = plusGrandsRestes(parts.map((x) => x.secondes / 60), Math.round(p.etendue / 60) - Math.round(p.compte / 60));
  parts.forEach((x, i) => { x.minutes = minutes[i]; });
  return {
    etendue: p.etendue, bureau: p.bureau, compte: p.compte, premier: p.premier, dernier: p.dernier, rouges: p.rouges,
    parts: parts.filter((x) => x.minutes > 0),
    cause: causePrincipale(nommes[0] ? { nom: nommes[0][0], secondes: nommes[0][1] } : null, autres, p.rouges),
  };
}

// The main cause: the top site, the other distractions, red screens (2 or more, valued
// max(600, n × 180) s), among those of at least 600 s; an equal value keeps the earlier.
export function causePrincipale(premierSite, autres, rouges) {
  const candidats = [
    premierSite ? { genre: 'site', nom: premierSite.nom, secondes: premierSite.secondes } : null,
    { genre: 'autres', secondes: autres },
    rouges >= 2 ? { genre: 'rouges', nombre: rouges, secondes: Math.max(600, rouges * 180) } : null,
  ].filter((c) => c && c.secondes >= 600);
  let c = null;
  for (const x of candidats) if (!c || x.secondes > c.secondes) c = x;
  return c;
}
