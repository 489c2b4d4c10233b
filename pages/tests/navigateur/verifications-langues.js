// One language at a time: every screen, view, overlay and moment of the main page's preview,
// and the bar's, menu's and red screen's previews, opened in English then in French; a visible
// text (or a text drawn on a canvas, or a label a screen reader reads: aria-label, title, alt,
// placeholder) that holds a word or a letter of the other language, or that is the table's text
// of the other language alone, fails, naming the screen and the text. Sample names from the fixtures, the trophy room's frames
// (French only, in their own documents) and the product's own words are left out.
import { readdir, readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { enJournee } from './navigateur.js';
import { VISITES } from './visites-langues.js';

const RACINE = resolve(import.meta.dirname, '../../src');

// Frequent words and letters of each language; a text is checked once the other language's
// words that both share (sample names, product words) are taken out.
const FRANCAIS = /[àâçéèêëîïôûùœ]|(?<!\p{L})(le|la|les|des|du|une|et|est|pour|avec|sans|pas|sur|dans|aux|ce|cette|ces|ton|ta|tes|tu|toi|mon|mes|jour|jours|semaine|heures|aujourd|hier|demain|encore|rien|ici|mais|ou|qui|que|niveau|série|fermer|annuler|réglages|partager|voir)(?!\p{L})/iu;
const ANGLAIS = /(?<!\p{L})(the|you|your|and|with|this|that|today|yesterday|tomorrow|week|weeks|day|days|hours|not|from|have|has|are|is|was|of|to|for|see|open|close|settings|share|save|level|since|until|ago|left|back|start|members|won|lost)(?!\p{L})/iu;

// The product's own words, said the same in both languages.
const MOTS_DU_PRODUIT = [
  'Kavro', 'K/D', 'FLAWLESS', 'BOSS', 'BROKIE', 'brokie', 'Brokie', 'BrokieOS', 'Lobby', 'lobby', 'Clan', 'LOCK-IN', 'Lock-in', 'lock-in',
  'Off', 'off', 'Claude Code', 'Claude', 'Codex', 'Can’t fake the kavro.', "Can't fake the kavro.", 'Can’t fake the kavro', 'QG', 'Progression',
  'Prisme', 'Cobalt', 'Améthyste', 'Fer', 'Or', 'Windows', 'Linux', 'Instagram', 'LinkedIn', 'WhatsApp', 'YouTube', 'TikTok', 'X',
  'BROKIE STARTER PACK', 'SPECIAL SOUND', 'Focus', 'Deep', 'Lo-fi', 'Jazz',
  // Each language's name is written in that language.
  'Français', 'English',
];

// Every text of the samples: the fixtures, the preview scenarios and the pages' own sample data.
// Values under a key "fr" or "en" are the server's two wordings of one name: the page must pick
// the one of its language, so they stay checked.
async function textesDesEchantillons() {
  const textes = new Set();
  const ajouter = (v, cle = '') => {
    if (typeof v === 'string') {
      if (!['fr', 'en'].includes(cle) && !/Fr$|En$/.test(cle) && v.trim().length >= 2) textes.add(v.trim());
    } else if (Array.isArray(v)) v.forEach((x) => ajouter(x));
    else if (v && typeof v === 'object') Object.entries(v).forEach(([k, x]) => ajouter(x, k));
  };
  async function dossier(d) {
    for (const e of await readdir(d, { withFileTypes: true })) {
      const chemin = join(d, e.name);
      if (e.isDirectory()) await dossier(chemin);
      else if (e.name.endsWith('.json')) ajouter(JSON.parse(await readFile(chemin, 'utf8')));
    }
  }
  await dossier(join(RACINE, 'principale/echantillons'));
  // Sample data written in the preview modules: every quoted text of theirs.
  for (const f of ['principale/echantillons/apercu.js', 'principale/echantillons/index.js', 'shared/demo.js', 'shared/demo-journee.js', 'barre/apercu.js']) {
    const source = await readFile(join(RACINE, f), 'utf8');
    for (const m of source.matchAll(/(['"`])((?:(?!\1)[^\\\n]|\\.)+)\1/g)) {
      if (m[2].trim().length >= 2 && !m[2].includes('${')) textes.add(m[2].trim());
    }
  }
  return [...textes].sort((a, b) => b.length - a.length);
}

// Visible text nodes, the labels of visible elements, input placeholders and the texts the page
// drew on a canvas.
function textesVisibles() {
  const sortie = [];
  const marcheur = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  while (marcheur.nextNode()) {
    const n = marcheur.currentNode;
    const t = n.data.replace(/\s+/g, ' ').trim();
    const el = n.parentElement;
    if (!t || !el || el.closest('script, style, noscript, [data-langue-libre]')) continue;
    if (!el.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
    const r = document.createRange();
    r.selectNodeContents(n);
    const b = r.getBoundingClientRect();
    if (b.width > 0 && b.height > 0) sortie.push(t);
  }
  for (const c of document.querySelectorAll('input[placeholder], textarea[placeholder]')) {
    if (c.checkVisibility() && !c.value && c.placeholder.trim()) sortie.push(c.placeholder.trim());
  }
  for (const el of document.body.querySelectorAll('[aria-label], [title], img[alt]')) {
    if (el.closest('[data-langue-libre]') || !el.checkVisibility({ visibilityProperty: true })) continue;
    for (const nom of ['aria-label', 'title', 'alt']) {
      const t = el.getAttribute(nom)?.replace(/\s+/g, ' ').trim();
      if (t) sortie.push(t);
    }
  }
  return [...sortie, ...(window.__textesDessines ?? [])];
}

function enregistrerLesDessins() {
  window.__textesDessines = [];
  for (const nom of ['fillText', 'strokeText']) {
    const avant = CanvasRenderingContext2D.prototype[nom];
    CanvasRenderingContext2D.prototype[nom] = function (texte, ...reste) {
      window.__textesDessines.push(String(texte));
      return avant.call(this, texte, ...reste);
    };
  }
}

// The text without each whole-word occurrence of `mot` (a sample "or" leaves "longest" whole).
const lettre = /\p{L}/u;
function sansLeMot(texte, mot) {
  let sortie = '';
  let depuis = 0;
  for (let i = texte.indexOf(mot); i >= 0; i = texte.indexOf(mot, i + 1)) {
    if (i < depuis) continue;
    const avant = texte[i - 1] ?? '';
    const apres = texte[i + mot.length] ?? '';
    if ((avant && lettre.test(avant) && lettre.test(mot[0])) || (apres && lettre.test(apres) && lettre.test(mot.at(-1)))) continue;
    sortie += `${texte.slice(depuis, i)} `;
    depuis = i + mot.length;
  }
  return sortie + texte.slice(depuis);
}

// The table's texts of one language that the other never writes ("Fond", "Vibe"): a word no
// frequent-word list holds is still caught when it is the other language's text as a whole.
async function textesPropres() {
  const tables = await Promise.all([join(RACINE, 'shared/traductions.json'), join(RACINE, '../../src/state/traductions.json')]
    .map(async (f) => JSON.parse(await readFile(f, 'utf8'))));
  const textes = (v) => (typeof v === 'string' ? [v] : v && typeof v === 'object' ? Object.values(v).flatMap(textes) : []);
  const en = new Set();
  const fr = new Set();
  for (const t of tables) {
    Object.keys(t.code ?? {}).forEach((k) => en.add(k));
    textes(t.en).forEach((v) => en.add(v));
    for (const s of ['fr', 'code', 'codeParFichier', 'codeVariantes']) textes(t[s]).forEach((v) => fr.add(v));
  }
  const seuls = (a, b) => new Set([...a].filter((x) => !b.has(x) && /\p{L}{2}/u.test(x)));
  return { en: seuls(en, fr), fr: seuls(fr, en) };
}

export function fautesDeLangue(textes, langue, echantillons, propres = { en: new Set(), fr: new Set() }) {
  const motif = langue === 'en' ? FRANCAIS : ANGLAIS;
  const autre = langue === 'en' ? propres.fr : propres.en;
  const fautes = [];
  for (const t of textes) {
    if (autre.has(t) && !echantillons.includes(t) && !MOTS_DU_PRODUIT.includes(t)) { fautes.push(t); continue; }
    // Initials ("LM", "TO") are names.
    if (/^[\p{Lu}\d+]{1,3}$/u.test(t)) continue;
    // A sample cut short ("Refonte du tableau…") is still the sample.
    const coupe = t.replace(/…$/, '');
    if (coupe.length >= 4 && echantillons.some((e) => e.includes(coupe))) continue;
    // A link is no text of either language.
    let reste = t.replace(/(?:https?:\/\/)?[\w.-]+\.[a-z]{2,}\/\S*/g, ' ');
    for (const e of echantillons) if (reste.includes(e)) reste = sansLeMot(reste, e);
    // Monday's English short name before its date ("Mon 7", "MON 14") is no French "mon".
    if (langue === 'en') reste = reste.replace(/(?<!\p{L})(Mon|MON)(?= \d)/gu, ' ');
    for (const m of MOTS_DU_PRODUIT) reste = reste.replace(new RegExp(`(^|[^\\p{L}])${m.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}(?=$|[^\\p{L}])`, 'gu'), '$1 ');
    if (motif.test(reste)) fautes.push(t);
  }
  return [...new Set(fautes)];
}

async function visiter(page, adresse, visite, langue) {
  const [fichier, requete = ''] = visite.adresse.split('?');
  const separateur = requete ? '&' : '';
  await page.setViewportSize(visite.taille ?? { width: 1200, height: 760 });
  await page.goto(`${adresse}/${fichier}?${requete}${separateur}lang=${langue}`);
  if (visite.attendre) await page.locator(visite.attendre).first().waitFor({ timeout: 15000 });
  else await page.waitForLoadState('networkidle');
  if (visite.puis) await visite.puis(page);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForTimeout(visite.pause ?? 150);
  return page.evaluate(textesVisibles);
}

function verificationDeLangue(groupe, langue) {
  return async ({ page, adresse }) => {
    const echantillons = await textesDesEchantillons();
    const propres = await textesPropres();
    await page.addInitScript(enregistrerLesDessins);
    await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: 'dark' });
    const fautes = [];
    for (const visite of VISITES.filter((v) => v.groupe === groupe)) {
      let textes;
      try {
        textes = await visiter(page, adresse, visite, langue);
      } catch (e) {
        fautes.push(`${visite.nom}: the screen did not open (${String(e.message ?? e).split('\n')[0]})`);
        continue;
      }
      for (const t of fautesDeLangue(textes, langue, echantillons, propres)) fautes.push(`${visite.nom}: ${JSON.stringify(t)}`);
    }
    if (fautes.length) throw new Error(`${fautes.length} texts not in ${langue === 'en' ? 'English' : 'French'}:\n     ${fautes.join('\n     ')}`);
  };
}

const GROUPES = ['main page', 'bar', 'menu', 'red screen'];

export const verifications = enJournee(GROUPES.flatMap((g) => [
  [`language: ${g} in English, no French`, verificationDeLangue(g, 'en')],
  [`language: ${g} in French, no English`, verificationDeLangue(g, 'fr')],
]));
