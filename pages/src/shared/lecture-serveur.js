// Values that come from the server and end up in markup are read one way
// everywhere: colours by a strict pattern, image addresses by scheme.

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa", any case; the short forms are
// expanded. Anything else gives `defaut`.
export function lireCouleur(valeur, defaut) {
  if (typeof valeur !== 'string') return defaut;
  const m = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(valeur.trim());
  if (!m) return defaut;
  const h = m[1].toLowerCase();
  return '#' + (h.length <= 4 ? [...h].map((c) => c + c).join('') : h);
}

// An image address from the server: kept when it is https: or data:image/
// (and the drawn samples "scene:<name>"), joined to the server base when it is
// a path; any other scheme (http:, file:, javascript:…) gives "".
export function adresseImage(adresse, base = '') {
  if (typeof adresse !== 'string') return '';
  const a = adresse.trim();
  if (!a) return '';
  if (/^https:\/\//i.test(a) || /^data:image\//i.test(a) || /^scene:[a-z]+$/i.test(a)) return a;
  if (/^[a-z][a-z0-9+.-]*:/i.test(a) || a.startsWith('//') || a.startsWith('\\')) return '';
  const b = typeof base === 'string' ? base.trim().replace(/\/+$/, '') : '';
  return b ? b + '/' + a.replace(/^\/+/, '') : '';
}

// A server address without its trailing "/" and blanks.
export function baseServeur(adresse) {
  return typeof adresse === 'string' ? adresse.trim().replace(/\/+$/, '') : '';
}

// The WCAG relative luminance of "#rrggbb".
function luminance(c) {
  const lin = (i) => { const v = parseInt(c.slice(i, i + 2), 16) / 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * lin(1) + 0.7152 * lin(3) + 0.0722 * lin(5);
}

// The text colour that reads on a solid background (initials on a brand-coloured tile):
// black or white, whichever contrasts more.
export function texteSurFond(fond, sombre = '#000000', clair = '#ffffff') {
  const c = lireCouleur(fond, null);
  if (!c || c.length !== 7) return clair;
  const l = luminance(c);
  return (l + 0.05) / (luminance(sombre) + 0.05) > (luminance(clair) + 0.05) / (l + 0.05) ? sombre : clair;
}

// A clan crest record ({clan, crest: {…}, tier, options…}) as the crest
// replies carry it.
export const estBlasonClan = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)
  && v.crest !== null && typeof v.crest === 'object' && !Array.isArray(v.crest);

// The crest record after a save: the server's reply when it is a crest record;
// any other reply ({"ok": true}, null…) keeps the record held with the crest
// that was sent (letters in place of the emblem, as the record writes them).
export function blasonEnregistre(reponse, tenu, envoye) {
  if (estBlasonClan(reponse)) return reponse;
  const base = estBlasonClan(tenu) ? tenu : { crest: {} };
  const corps = envoye && typeof envoye === 'object' ? { ...envoye } : {};
  delete corps.clan;
  const crest = { ...base.crest, ...corps };
  if (corps.monogram) crest.emblem = null;
  else crest.monogram = null;
  return { ...base, crest };
}
