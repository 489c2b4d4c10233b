// Translation lookups over the page copy of the translation table.
// creerTraducteur is pure (table and language given) so it can be tested;
// the page-wide functions below are bound to the page language.
import textesDesPages from './traductions.json';
import textesNatifs from '../../../src/state/traductions.json';
import { languePage } from './langue.js';

export { languePage, francais } from './langue.js';

// One copy for the pages: the core's table with the pages' own texts added,
// so a key the core translates reads the same in a page.
export function fusionnerTables(...tables) {
  const sortie = { en: {}, fr: {}, code: {}, codeParFichier: {}, codeVariantes: {} };
  for (const t of tables) {
    for (const section of ['en', 'fr', 'code', 'codeVariantes']) Object.assign(sortie[section], t?.[section] ?? {});
    for (const [groupe, textes] of Object.entries(t?.codeParFichier ?? {})) {
      sortie.codeParFichier[groupe] = { ...(sortie.codeParFichier[groupe] ?? {}), ...textes };
    }
  }
  return sortie;
}

// The one table of the program's texts: the core's texts and the pages' own, each key in one of them.
export const tableDesTextes = fusionnerTables(textesNatifs, textesDesPages);

const MOTIF = /%(?:(\d+)\$)?(?:\.(\d+))?(lld|ld|d|@|f|%)/g;

export function remplir(texte, args) {
  let suivant = 0;
  return String(texte).replace(MOTIF, (_, position, precision, genre) => {
    if (genre === '%') return '%';
    const valeur = position ? args[Number(position) - 1] : args[suivant++];
    if (valeur === undefined || valeur === null) return '';
    if (genre === 'f' && typeof valeur === 'number') return valeur.toFixed(precision ? Number(precision) : 6);
    return String(valeur);
  });
}

// The argument that counts for a sub-form of a format entry: the one its own placeholder names
// ("%2$lld idle breaks" counts with the second), else the one in the marker's order.
function argumentDuCompte(sousForme, ordre) {
  const position = /%(\d+)\$/.exec(String(sousForme.other ?? sousForme.one ?? ''));
  return position ? Number(position[1]) - 1 : ordre;
}

function formePlurielle(entree, compte, langue) {
  const n = Number(compte ?? 0);
  const forme = n === 1 || (langue === 'fr' && n === 0) ? 'one' : 'other';
  return entree[forme] ?? entree.other ?? '';
}

export function creerTraducteur(t, langue) {
  const fr = langue === 'fr';

  function trCle(cle, ...args) {
    const entree = t[langue]?.[cle] ?? t.en?.[cle];
    if (entree === undefined || entree === null) return remplir(cle, args);
    if (typeof entree === 'string') return remplir(entree, args);
    if (entree.format !== undefined) {
      let ordre = 0;
      const texte = entree.format.replace(/%#@([^@]*)@/g, (_, nom) => {
        const sousForme = entree.subs?.[nom];
        const rang = ordre++;
        return sousForme ? formePlurielle(sousForme, args[argumentDuCompte(sousForme, rang)] ?? 0, langue) : '';
      });
      return remplir(texte, args);
    }
    return remplir(formePlurielle(entree, args[0], langue), args);
  }

  function tr(texte, ...args) {
    if (!fr) return remplir(texte, args);
    return remplir(t.code?.[texte] ?? texte, args);
  }

  function trDe(groupe, texte, ...args) {
    const propre = fr ? t.codeParFichier?.[groupe]?.[texte] : undefined;
    return propre !== undefined ? remplir(propre, args) : tr(texte, ...args);
  }

  function trVariante(texte, index, ...args) {
    const variante = fr ? t.codeVariantes?.[texte]?.[index] : undefined;
    return variante !== undefined ? remplir(variante, args) : tr(texte, ...args);
  }

  function trDeux(texte, francaisDeSecours, ...args) {
    if (!fr) return remplir(texte, args);
    return remplir(t.code?.[texte] ?? francaisDeSecours, args);
  }

  // A text the core sent already translated into its own language (an error,
  // a step): found by its English or French form, given in the page's.
  function trDuCoeur(texte) {
    const t0 = String(texte ?? '');
    for (const section of ['en', 'fr']) {
      for (const [cle, valeur] of Object.entries(t[section] ?? {})) {
        if (valeur === t0) return trCle(cle);
      }
    }
    return t0;
  }

  // The English key of such a text, or null.
  function cleDuCoeur(texte) {
    const t0 = String(texte ?? '');
    for (const section of ['en', 'fr']) {
      for (const [cle, valeur] of Object.entries(t[section] ?? {})) {
        if (valeur === t0) return cle;
      }
    }
    return null;
  }

  return { trCle, tr, trDe, trVariante, trDeux, trDuCoeur, cleDuCoeur };
}

const page = creerTraducteur(tableDesTextes, languePage);

// A translator of a given language ("fr", "en", or true for French), for the pure functions
// that take the language as an argument.
const parLangue = {};
export function traducteurDe(langue) {
  const l = langue === true || langue === 'fr' ? 'fr' : 'en';
  return (parLangue[l] ??= creerTraducteur(tableDesTextes, l));
}
export const { trCle, tr, trDe, trVariante, trDeux, trDuCoeur, cleDuCoeur } = page;

// A server text given in both languages ({ fr, en }) read in `langue`: that language, else the
// page's own text for it (`propre`), else the other language, else `repli`; a plain text as it is.
export function texteSelonLangue(v, langue, propre = '', repli = '') {
  if (typeof v === 'string') return v;
  const objet = v && typeof v === 'object' ? v : {};
  const autre = langue === 'fr' ? 'en' : 'fr';
  const t = [objet[langue], propre, objet[autre]].find((x) => typeof x === 'string' && x.trim());
  return t ?? repli;
}

export const selonLangue = (v, propre = '', repli = '') => texteSelonLangue(v, languePage, propre, repli);

// A server text given in both languages ({ fr, en }) where the page has its own text for it: the
// server's in the page language, else the page's own (never the other language).
export function selonLangueOuLocal(v, local) {
  const propre = v && typeof v === 'object' ? v[languePage] : null;
  return typeof propre === 'string' && propre.trim() ? propre : local;
}

export function sansMac(texte) {
  return String(texte).replace(/\bMacs\b/g, 'PC').replace(/\bMac\b/g, 'PC');
}
