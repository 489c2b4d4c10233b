import { describe, expect, it } from 'vitest';
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { parse as parseSvelte } from 'svelte/compiler';
import { parse as parseJs } from 'acorn';
import textesDesPages from '../../src/shared/traductions.json';
import textesNatifs from '../../../src/state/traductions.json';

// The pages write their texts in English and find the French in the translation table. This check reads
// every string literal, template part and markup text of pages/src and fails on one that is French.

const SOURCES = join(import.meta.dirname, '../../src');

// Folders and files left out, each for its reason.
const HORS_CONTROLE = [
  'identite/', // the trophy room: its pages are French in every language
  // Its host hands the room's frame texts that are the room's; the host's own frame and screen are the main page's.
  'principale/identite/hote.svelte.js',
  'principale/identite/partage.js',
  'principale/identite/textes.js',
  'principale/echantillons/', // fixtures standing in for the server's replies (other players' names, their words)
  'principale/ecrans/blasons/echantillons-blasons.js', // sample crests of the crest preview screen
  'shared/demo.js', // sample counter statuses of preview mode, standing in for the core's own lines
  'shared/demo-journee.js', // the sample day of preview mode
  'barre/apercu.js', // the bar's preview sample
];

// French texts that are not sentences shown in place of an English one.
const PERMIS = [
  ['*', 'Français', 'the language\'s own name, the same on English screens'],
  ['*', 'épique', 'a rarity id, as the server and the trophy room write it'],
  ['*', 'légendaire', 'a rarity id, as the server and the trophy room write it'],
  ['*', 'Mar', 'the English short name of March'],
  ['principale/arrivee/metiers.js', 'bras droit', 'a search word of the job catalogue, never shown'],
  ['principale/logique/clan/chat.js', 'à', 'the French « to <clan> » (à, au, aux), used only in French'],
  ['principale/ecrans/reglages/modele.js', 'du clan', 'the French « of <clan> », used only in French'],
  ['principale/verdicts/BilanDuJour.svelte', 'gagnée', 'the day\'s state as a class name and data-etat'],
];

// Markup attributes that hold names, never text for the reader.
const ATTRIBUTS_NOMS = /^(class|id|style|name|for|type|role|href|src|rel|autocomplete|inputmode|lang|dir|accept|method|data-.*)$/;

// Letters and marks that English never writes.
const LETTRES_FRANCAISES = /[àâçéèêëîïôûùüÿœæ«»]/i;

// Words of the table's French texts that none of its English texts uses ("les", "joueurs", "réessaie"…),
// with the few that a program's name could also be.
const mots = (t) => String(t).toLowerCase().match(/\p{L}+/gu) ?? [];
const textesDe = (v) => (typeof v === 'string' ? [v] : v && typeof v === 'object' ? Object.values(v).flatMap(textesDe) : []);
function motsFrancais(tables) {
  const anglais = new Set();
  const francais = new Set();
  for (const t of tables) {
    for (const section of ['en', 'code']) Object.keys(t[section] ?? {}).forEach((k) => mots(k).forEach((m) => anglais.add(m)));
    textesDe(t.en).forEach((v) => mots(v).forEach((m) => anglais.add(m)));
    for (const section of ['fr', 'code', 'codeParFichier', 'codeVariantes']) textesDe(t[section]).forEach((v) => mots(v).forEach((m) => francais.add(m)));
  }
  for (const m of ['agrandir', 'restaurer', 'réduire', 'fermer', 'autres', 'classer', 'joueurs', 'métier', 'saison', 'heures']) francais.add(m);
  return new Set([...francais].filter((m) => m.length > 1 && !anglais.has(m)));
}
const MOTS_FRANCAIS = motsFrancais([textesDesPages, textesNatifs]);

// A sentence or a label: two words, or a capital first. A lower-case single word ("salle", "compte") is a
// key, a command, an event or a screen's name.
const phrase = (t) => /\p{L}\s+\p{L}/u.test(t) || /^\s*\p{Lu}/u.test(t);
export const estFrancais = (t) => LETTRES_FRANCAISES.test(t) || (phrase(t) && mots(t).some((m) => MOTS_FRANCAIS.has(m)));

// A test on the page language: `francais ? … : …`, `fr ? …`, `langue === 'fr' ? …`.
function testeLeFrancais(test) {
  if (test?.type === 'Identifier') return /^(fr|francais|enFrancais|pageEnFrancais)$/.test(test.name);
  if (test?.type === 'BinaryExpression' && /^[!=]==?$/.test(test.operator)) {
    return [test.left, test.right].some((c) => c.type === 'Literal' && c.value === 'fr');
  }
  return false;
}

// Where a text is not shown, or is the French beside its English: a key, an import, a comparison, a log line,
// `{ fr: …, en: … }`, the branch of a test on the language, the French fallback of trDeux.
function place(noeud, parent, cle) {
  if (!parent) return 'texte';
  if (parent.type === 'Property' && cle === 'key') return 'nom';
  if (parent.type === 'Property' && cle === 'value' && !parent.computed && (parent.key?.name ?? parent.key?.value) === 'fr') return 'bilingue';
  if (parent.type === 'MemberExpression' && cle === 'property') return 'nom';
  if (parent.type === 'BinaryExpression' && /^([!=]==?|in)$/.test(parent.operator)) return 'nom';
  if (parent.type === 'SwitchCase' && cle === 'test') return 'nom';
  if (parent.type === 'ConditionalExpression' && cle === 'consequent' && testeLeFrancais(parent.test)) return 'bilingue';
  if (parent.type === 'IfStatement' && cle === 'consequent' && testeLeFrancais(parent.test)) return 'bilingue';
  if (parent.type === 'CallExpression' && parent.callee?.type === 'MemberExpression' && parent.callee.object?.name === 'console') return 'nom';
  if (parent.type === 'CallExpression' && parent.callee?.name === 'trDeux' && parent.arguments[1] === noeud) return 'bilingue';
  return 'texte';
}

function textesDuNoeud(noeud) {
  if (noeud.type === 'Literal' && typeof noeud.value === 'string') return noeud.value;
  if (noeud.type === 'TemplateElement') return noeud.value.cooked ?? '';
  if (noeud.type === 'Text') return noeud.data;
  return null;
}

// Every French text of one source shown outside the table: [line, text].
export function textesFrancais(source, svelte) {
  const arbre = svelte ? parseSvelte(source, { modern: true }) : parseJs(source, { ecmaVersion: 'latest', sourceType: 'module' });
  const trouves = [];
  const marcher = (noeud, parent, cle, dansLeBilingue) => {
    if (!noeud || typeof noeud !== 'object') return;
    if (Array.isArray(noeud)) { noeud.forEach((n) => marcher(n, parent, cle, dansLeBilingue)); return; }
    if (['ImportDeclaration', 'ExportAllDeclaration', 'Comment', 'ClassDirective', 'StyleDirective', 'StyleSheet'].includes(noeud.type)) return;
    if (noeud.type === 'ExportNamedDeclaration' && noeud.source) return;
    if (noeud.type === 'Attribute' && ATTRIBUTS_NOMS.test(noeud.name)) return;
    const ici = place(noeud, parent, cle);
    if (ici === 'nom') return;
    const bilingue = dansLeBilingue || ici === 'bilingue';
    const texte = textesDuNoeud(noeud);
    if (texte !== null && !bilingue && estFrancais(texte)) trouves.push([source.slice(0, noeud.start).split('\n').length, texte.trim()]);
    for (const [k, v] of Object.entries(noeud)) if (k !== 'css' && k !== 'parent' && k !== 'loc') marcher(v, noeud, k, bilingue);
  };
  marcher(arbre, null, null, false);
  return trouves;
}

// ---------- the mirror: texts shown outside the table, in either language ----------

// Markup attributes read to the user (a screen reader reads what is not on screen), and the
// text props of the pages' own components.
const ATTRIBUTS_TEXTES = /^(aria-label|aria-description|aria-roledescription|aria-valuetext|aria-placeholder|title|placeholder|alt|label)$/;
const PROPS_TEXTES = /^(titre|texte|detail|label|sousTitre|bulle)$/;
// The calls that show their text as it is.
const APPELS_MONTRES = /^(toast|dire)$/;

// The product's own words, said the same in both languages, and units.
const MOTS_DU_PRODUIT = ['Kavro', 'KAVRO', 'OK', 'E-mail', 'Format', 'Story', 'BROKIE', 'BOSS', 'STARTER PACK', 'SPECIAL SOUND',
  "Can't fake the kavro.", 'WhatsApp', 'LinkedIn', 'Cash', 'Flow', 'Tokens', 'Claude', 'Codex', 'Linux', 'min'];
const MOTIF_DU_PRODUIT = new RegExp(`(?<!\\p{L})(${MOTS_DU_PRODUIT.map((m) => m.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|')})(?!\\p{L})`, 'gu');
// Tags and named placeholders ("<b>{qui}</b>") are no words.
const estUnTexte = (t) => /\p{L}{2}/u.test(String(t).replace(MOTIF_DU_PRODUIT, ' ').replace(/<[^>]*>|\{[\w.]+\}/g, ' '));

// The literals an expression shows as they are: itself, the branches of ?:, ||, ?? and +, a
// template's parts. What a call gives (tr, trCle…) comes from the table. The two branches of a
// test on the language are each language's own text.
function litterauxMontres(e, sortie = []) {
  if (!e) return sortie;
  if (e.type === 'Literal' && typeof e.value === 'string') sortie.push(e);
  else if (e.type === 'TemplateLiteral') sortie.push(...e.quasis);
  else if (e.type === 'ConditionalExpression' && !testeLeFrancais(e.test)) { litterauxMontres(e.consequent, sortie); litterauxMontres(e.alternate, sortie); }
  else if (e.type === 'LogicalExpression' || (e.type === 'BinaryExpression' && e.operator === '+')) { litterauxMontres(e.left, sortie); litterauxMontres(e.right, sortie); }
  return sortie;
}

// Every text of one source shown without the translation table: [line, text].
export function textesHorsTable(source, svelte) {
  const trouves = [];
  const noter = (noeud) => {
    const t = textesDuNoeud(noeud);
    if (t !== null && estUnTexte(t)) trouves.push([source.slice(0, noeud.start).split('\n').length, t.trim()]);
  };
  const js = (noeud) => {
    if (!noeud || typeof noeud !== 'object') return;
    if (Array.isArray(noeud)) { noeud.forEach(js); return; }
    if (noeud.type === 'CallExpression' && APPELS_MONTRES.test(noeud.callee?.name ?? '')) noeud.arguments.forEach((a) => litterauxMontres(a).forEach(noter));
    for (const [k, v] of Object.entries(noeud)) if (k !== 'parent' && k !== 'loc') js(v);
  };
  if (!svelte) {
    js(parseJs(source, { ecmaVersion: 'latest', sourceType: 'module' }));
    return trouves;
  }
  const arbre = parseSvelte(source, { modern: true });
  js(arbre.instance?.content);
  js(arbre.module?.content);
  const valeurs = (v) => (v === true ? [] : Array.isArray(v) ? v : [v]);
  const balisage = (noeud, composant) => {
    if (!noeud || typeof noeud !== 'object') return;
    if (Array.isArray(noeud)) { noeud.forEach((n) => balisage(n, composant)); return; }
    if (['Script', 'StyleSheet', 'StyleDirective', 'ClassDirective', 'Comment'].includes(noeud.type)) return;
    if (noeud.type === 'Text') { noter(noeud); return; }
    if (noeud.type === 'ExpressionTag') { litterauxMontres(noeud.expression).forEach(noter); js(noeud.expression); return; }
    if (noeud.type === 'Attribute') {
      const lu = ATTRIBUTS_TEXTES.test(noeud.name) || (composant && PROPS_TEXTES.test(noeud.name));
      for (const v of valeurs(noeud.value)) {
        if (v.type === 'Text' && lu) noter(v);
        else if (v.type === 'ExpressionTag') { if (lu) litterauxMontres(v.expression).forEach(noter); js(v.expression); }
      }
      return;
    }
    if (/Block$|Tag$/.test(noeud.type) && noeud.type !== 'RegularElement') js(noeud.expression);
    for (const [k, v] of Object.entries(noeud)) {
      if (k === 'parent' || k === 'loc' || k === 'expression') continue;
      balisage(v, k === 'attributes' ? noeud.type === 'Component' : composant);
    }
  };
  balisage(arbre.fragment, false);
  return trouves;
}

// The requests whose `lang` is written by hand: [line, value]. Every request asks in the page's language.
export function languesFixes(source, svelte) {
  const trouves = [];
  const marcher = (noeud) => {
    if (!noeud || typeof noeud !== 'object') return;
    if (Array.isArray(noeud)) { noeud.forEach(marcher); return; }
    if (noeud.type === 'Property' && (noeud.key?.name ?? noeud.key?.value) === 'lang' && noeud.value?.type === 'Literal') {
      trouves.push([source.slice(0, noeud.start).split('\n').length, noeud.value.value]);
    }
    for (const [k, v] of Object.entries(noeud)) if (k !== 'parent' && k !== 'loc') marcher(v);
  };
  marcher(svelte ? parseSvelte(source, { modern: true }) : parseJs(source, { ecmaVersion: 'latest', sourceType: 'module' }));
  return trouves;
}

function sourcesDesPages() {
  const fichiers = [];
  const parcourir = (dossier) => {
    for (const e of readdirSync(dossier, { withFileTypes: true })) {
      const chemin = join(dossier, e.name);
      const nom = relative(SOURCES, chemin) + (e.isDirectory() ? '/' : '');
      if (HORS_CONTROLE.some((h) => nom === h || (h.endsWith('/') && nom.startsWith(h)))) continue;
      if (e.isDirectory()) parcourir(chemin);
      else if (/\.(js|svelte)$/.test(e.name)) fichiers.push(nom);
    }
  };
  parcourir(SOURCES);
  return fichiers;
}

describe('the check for French texts', () => {
  it.each([
    ["toast('Cette demande a déjà été décidée.');", true],
    ["const titre = maximisee ? 'Restaurer' : 'Agrandir';", true],
    ["const nom = salle?.lobby ?? 'Une autre phrase';", true],
    ["const autres = { name: 'Autres' };", true],
    ['const t = `${n} joueurs en ligne`;', true],
    ["toast(tr('Already decided.'));", false],
    ["invoke('changer_reglage_compteur', { nom: 'distractingSites' });", false],
    ["if (ecran === 'salle des trophées') ouvrir('salle');", false],
    ["const mois = francais ? 'décembre' : 'December';", false],
    ["const mois = { fr: ['août'], en: ['August'] };", false],
    ["const t = trDeux('Not sent', 'Pas parti');", false],
    ["function f() { if (langue === 'fr') { return `Rejoins mon clan ${nom}`; } }", false],
    ["console.warn('identité', e);", false],
    ["import { x } from './ecrans/réglages.js';", false],
  ])('%s → %s', (source, attendu) => {
    expect(textesFrancais(source, false).length > 0).toBe(attendu);
  });

  it.each([
    ['<button title="Classer par">x</button>', true],
    ['<p>Une autre phrase</p>', true],
    ['<p aria-label={ouvert ? \'Fermer\' : \'Close\'}>x</p>', true],
    ['<div class="heures chiffres" data-test="ligne jour">{tr(\'Hours\')}</div>', false],
    ['<p>{francais ? \'Pas encore\' : \'Not yet\'}</p>', false],
    ['<p>Kavro</p><style>.jour { color: red; }</style>', false],
  ])('%s → %s', (source, attendu) => {
    expect(textesFrancais(source, true).length > 0).toBe(attendu);
  });
});

describe('French texts in the pages', () => {
  it('writes none outside the translation table', () => {
    const fichiers = sourcesDesPages();
    expect(fichiers.length).toBeGreaterThan(100);
    const trouves = [];
    for (const f of fichiers) {
      for (const [ligne, texte] of textesFrancais(readFileSync(join(SOURCES, f), 'utf8'), f.endsWith('.svelte'))) {
        if (PERMIS.some(([fichier, t]) => (fichier === '*' || fichier === f) && t === texte)) continue;
        trouves.push(`${f}:${ligne}: ${texte}`);
      }
    }
    expect(trouves).toEqual([]);
  });
});

describe('the check for texts shown outside the table', () => {
  it.each([
    ['<div role="group" aria-label="Fond">x</div>', ['Fond']],
    ['<button aria-label="previous">⏮</button><button title="Vibe">x</button>', ['previous', 'Vibe']],
    ['<input placeholder="Your name" />', ['Your name']],
    ['<p>Not yet</p>', ['Not yet']],
    ['<p>{nom ?? \'Nobody\'}</p>', ['Nobody']],
    ['<p>{`${n} left`}</p>', [' left']],
    ['<Ligne titre="Sounds" />', ['Sounds']],
    ['<img alt={ok ? tr(\'Photo\') : \'Photo\'} />', ['Photo']],
    ['<p aria-label={tr(\'Previous track\')}>{tr(\'Not yet\')}</p>', []],
    ['<p>{francais ? \'Pas encore\' : \'Not yet\'}</p>', []],
    ['<p class="jour" data-test="ligne jour" style:width="{n}px">{n} min · Kavro ✓</p>', []],
    ['<script>toast(\'Code inconnu.\');</script>', ['Code inconnu.']],
  ])('%s shows %j outside the table', (source, attendus) => {
    expect(textesHorsTable(source, true).map(([, t]) => t)).toEqual(attendus.map((t) => t.trim()));
  });

  it.each([
    ["lireGarde('clan-chat', { id, since: 0, lang: 'fr' });", ['fr']],
    ["poster('api/account/reset/request', { email, lang: 'en' }, true);", ['en']],
    ["poster('api/account/verify/send', { lang: languePage });", []],
    ["const l = { fr: 'Pas encore', en: 'Not yet' };", []],
  ])('%s asks in %j by hand', (source, attendus) => {
    expect(languesFixes(source, false).map(([, v]) => v)).toEqual(attendus);
  });
});

describe('texts shown outside the table', () => {
  const parFichier = (lire) => {
    const trouves = [];
    for (const f of sourcesDesPages()) {
      for (const [ligne, texte] of lire(readFileSync(join(SOURCES, f), 'utf8'), f.endsWith('.svelte'))) trouves.push(`${f}:${ligne}: ${texte}`);
    }
    return trouves;
  };
  it('shows none in either language', () => expect(parFichier(textesHorsTable)).toEqual([]));
  it('writes no request language by hand', () => expect(parFichier(languesFixes)).toEqual([]));
});
