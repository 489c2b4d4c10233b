// The fixtures' own small language, read the same way by the pages (vitest,
// preview mode, Chromium checks) and by the end-to-end fake server (Python):
// - a whole-string value "$jour", "$jour-3", "$lundi", "$lundi+2", "$t-600", "$ms-600"
//   is a day key (today, three days ago, this week's Monday, its Wednesday) or a
//   Unix time relative to now (s or ms);
// - a reply {"$variantes": [{"si": {query subset}, "reponse": …}], "$defaut": …}
//   picks its first variant whose "si" matches the query (values compared as text);
// - a whole-string value "$requete.<key>" is that key of the request (the query
//   of a GET, the body of a POST), null when it has none: a reply that echoes
//   what was sent, as the server's crest record after a save.
const deux = (n) => String(n).padStart(2, '0');
const cle = (d) => `${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;

function jourDecale(maintenant, n) {
  const d = new Date(maintenant);
  d.setHours(12, 0, 0, 0);
  d.setDate(d.getDate() + n);
  return cle(d);
}

export function resoudreValeur(texte, maintenantMs) {
  const m = /^\$(jour|lundi|t|ms)([+-]\d+)?$/.exec(texte);
  if (!m) return texte;
  const n = m[2] ? Number(m[2]) : 0;
  switch (m[1]) {
    case 'jour': return jourDecale(maintenantMs, n);
    case 'lundi': {
      const d = new Date(maintenantMs);
      return jourDecale(maintenantMs, -((d.getDay() + 6) % 7) + n);
    }
    case 't': return Math.floor(maintenantMs / 1000) + n;
    default: return maintenantMs + n;
  }
}

export function resoudre(valeur, maintenantMs = Date.now()) {
  if (typeof valeur === 'string') return resoudreValeur(valeur, maintenantMs);
  if (Array.isArray(valeur)) return valeur.map((v) => resoudre(v, maintenantMs));
  if (valeur && typeof valeur === 'object') {
    return Object.fromEntries(Object.entries(valeur).map(([k, v]) => [k, resoudre(v, maintenantMs)]));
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
