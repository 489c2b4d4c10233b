// The fixtures' own small language, read the same way by the pages (vitest,
// preview mode, Chromium checks) and by the end-to-end fake server (Python):
// - a whole-string value "$jour", "$jour-3", "$lundi", "$lundi+2", "$t-600", "$ms-600"
//   is a day key (today, three days ago, this week's Monday, its Wednesday) or a
//   Unix time relative to now (s or ms);
// - a whole-string value "$compte.membres.LEA00002.jour" is that value of the account
//   (compte.json), itself in this language: a figure two replies show comes from there;
// - {"$semaine": [7 entries, Monday first], "aujourdhui": entry} is this week so far: the
//   entries of the days before today, then today's (an object entry gets its "date"; with
//   "cle": "realSeconds" a number entry n becomes {"realSeconds": n, "date": …});
// - {"$selon-jour": "$jour-3", "valeurs": [7 values, Monday first]} is the value of that
//   day's weekday;
// - {"$total": list, "de": "seconds"} is the sum of a list of numbers (or of that field);
//   {"$part": n, "sur": d} is n ÷ d rounded;
// - a reply {"$variantes": [{"si": {query subset}, "reponse": …}], "$defaut": …}
//   picks its first variant whose "si" matches the query (values compared as text);
// - a whole-string value "$requete.<key>" is that key of the request (the query
//   of a GET, the body of a POST), null when it has none: a reply that echoes
//   what was sent, as the server's crest record after a save.
// Day keys are the local dates of `jourMs`, Unix times come from `maintenantMs`: the same
// moment, unless the page reads its days in another time zone than this process.
import COMPTE from './compte.json' with { type: 'json' };

const deux = (n) => String(n).padStart(2, '0');
const cle = (d) => `${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;
const rangDansLaSemaine = (maintenantMs) => (new Date(maintenantMs).getDay() + 6) % 7;

function jourDecale(maintenant, n) {
  const d = new Date(maintenant);
  d.setHours(12, 0, 0, 0);
  d.setDate(d.getDate() + n);
  return cle(d);
}

export function resoudreValeur(texte, maintenantMs, compte = COMPTE, jourMs = maintenantMs) {
  if (texte.startsWith('$compte.')) {
    const v = texte.slice(8).split('.').reduce((o, k) => (o && typeof o === 'object' ? o[k] : undefined), compte);
    if (v === undefined) throw new Error(`fixtures: no ${texte} in compte.json`);
    return resoudre(v, maintenantMs, compte, jourMs);
  }
  const m = /^\$(jour|lundi|t|ms)([+-]\d+)?$/.exec(texte);
  if (!m) return texte;
  const n = m[2] ? Number(m[2]) : 0;
  switch (m[1]) {
    case 'jour': return jourDecale(jourMs, n);
    case 'lundi': return jourDecale(jourMs, -rangDansLaSemaine(jourMs) + n);
    case 't': return Math.floor(maintenantMs / 1000) + n;
    default: return maintenantMs + n;
  }
}

function date(entree, jour, cleNombre) {
  if (typeof entree === 'number' && cleNombre) return { [cleNombre]: entree, date: jour };
  return entree && typeof entree === 'object' && !Array.isArray(entree) ? { ...entree, date: jour } : entree;
}

function rangDuJour(cleJour) {
  const [a, m, j] = String(cleJour).split('-').map(Number);
  return (new Date(a, m - 1, j).getDay() + 6) % 7;
}

function calculer(o, jourMs) {
  if ('$semaine' in o) {
    const rang = rangDansLaSemaine(jourMs);
    const avant = (Array.isArray(o.$semaine) ? o.$semaine : []).slice(0, rang).map((e, i) => date(e, jourDecale(jourMs, i - rang), o.cle));
    return [...avant, date(o.aujourdhui, jourDecale(jourMs, 0), o.cle)];
  }
  if ('$selon-jour' in o) return (Array.isArray(o.valeurs) ? o.valeurs : [])[rangDuJour(o['$selon-jour'])];
  if ('$total' in o) {
    const liste = Array.isArray(o.$total) ? o.$total : [];
    return liste.reduce((t, e) => t + Number((o.de !== undefined && e && typeof e === 'object' ? e[o.de] : e) ?? 0), 0);
  }
  if ('$part' in o) return Math.round(Number(o.$part) / Number(o.sur));
  return o;
}

export function resoudre(valeur, maintenantMs = Date.now(), compte = COMPTE, jourMs = maintenantMs) {
  if (typeof valeur === 'string') return resoudreValeur(valeur, maintenantMs, compte, jourMs);
  if (Array.isArray(valeur)) return valeur.map((v) => resoudre(v, maintenantMs, compte, jourMs));
  if (valeur && typeof valeur === 'object') {
    return calculer(Object.fromEntries(Object.entries(valeur).map(([k, v]) => [k, resoudre(v, maintenantMs, compte, jourMs)])), jourMs);
  }
  return valeur;
}

// The "$requete.<key>" values of a reply, filled from the request (null for a key it lacks).
export function remplirRequete(valeur, requete) {
  if (typeof valeur === 'string') {
    const champ = /^\$requete\.(.+)$/.exec(valeur);
    if (!champ) return valeur;
    return requete && typeof requete === 'object' && Object.hasOwn(requete, champ[1]) ? requete[champ[1]] : null;
  }
  if (Array.isArray(valeur)) return valeur.map((v) => remplirRequete(v, requete));
  if (valeur && typeof valeur === 'object') {
    return Object.fromEntries(Object.entries(valeur).map(([k, v]) => [k, remplirRequete(v, requete)]));
  }
  return valeur;
}

export function choisirVariante(fixture, requete) {
  if (!fixture || typeof fixture !== 'object' || !Array.isArray(fixture.$variantes)) return fixture;
  const q = requete && typeof requete === 'object' ? requete : {};
  for (const v of fixture.$variantes) {
    const si = v?.si ?? {};
    if (Object.entries(si).every(([k, attendu]) => String(q[k]) === String(attendu))) return v.reponse;
  }
  return fixture.$defaut ?? null;
}

// The reply of one server fixture for a query, resolved at `maintenantMs`.
export function reponseDeFixture(fixture, requete, maintenantMs = Date.now()) {
  return remplirRequete(choisirVariante(resoudre(fixture, maintenantMs), requete), requete);
}

// Commands the core answers with a server read: their fixture is that read's.
export const LECTURES_DES_COMMANDES = { relire_clans: 'GET clans' };
