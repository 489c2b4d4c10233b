// Helpers of the main page's browser checks: a stand-in for the shell's bridge that
// answers from the same fixtures as vitest and preview mode (with overrides), and a
// few page helpers.
import { readdir, readFile } from 'node:fs/promises';
import { join, relative, resolve } from 'node:path';
import { PNG } from 'pngjs';
import { choisirVariante, remplirRequete, resoudre, LECTURES_DES_COMMANDES } from '../../../src/principale/echantillons/resoudre.js';

import { maintenant, momentDeLaPage } from '../navigateur.js';

export { enJournee, maintenant } from '../navigateur.js';

const DOSSIER = resolve(import.meta.dirname, '../../../src/principale/echantillons');

async function lireDossier(dossier) {
  const sortie = [];
  for (const e of await readdir(dossier, { withFileTypes: true })) {
    const chemin = join(dossier, e.name);
    if (e.isDirectory()) sortie.push(...await lireDossier(chemin));
    else if (e.name.endsWith('.json')) sortie.push(chemin);
  }
  return sortie;
}

export async function fixtures() {
  const serveur = {};
  for (const f of await lireDossier(join(DOSSIER, 'serveur'))) {
    const rel = relative(join(DOSSIER, 'serveur'), f).replace(/\.json$/, '');
    const post = rel.endsWith('.post');
    serveur[`${post ? 'POST' : 'GET'} ${post ? rel.slice(0, -5) : rel}`] = JSON.parse(await readFile(f, 'utf8'));
  }
  const commandes = {};
  for (const f of await lireDossier(join(DOSSIER, 'commandes'))) {
    commandes[relative(join(DOSSIER, 'commandes'), f).replace(/\.json$/, '')] = JSON.parse(await readFile(f, 'utf8'));
  }
  return { serveur, commandes };
}

// The page's bridge: commands and server paths from the fixtures, overridden by
// `commandes` / `serveur` ({ $refus } rejects). Calls are kept in window.__appels;
// window.__emettre(name, payload) plays an event; window.__fenetre counts window operations.
export async function installerPontPrincipal(page, { commandes = {}, serveur = {}, label = 'principale' } = {}) {
  const f = await fixtures();
  const t = maintenant();
  const jour = momentDeLaPage();
  const table = {
    serveur: resoudre({ ...f.serveur, ...serveur }, t, undefined, jour),
    commandes: resoudre({ ...f.commandes, ...commandes }, t, undefined, jour),
  };
  const contenu = `(() => {
    const choisirVariante = ${choisirVariante.toString()};
    const remplirRequete = ${remplirRequete.toString()};
    const table = ${JSON.stringify(table)};
    const lectures = ${JSON.stringify(LECTURES_DES_COMMANDES)};
    const ecouteurs = {};
    window.__appels = [];
    window.__fenetre = [];
    // A check may change what a command answers, as the core's state changes.
    window.__reponses = table.commandes;
    window.__emettre = (nom, charge) => (ecouteurs[nom] ?? []).slice().forEach((cb) => cb(charge));
    const repondre = (v) => (v && typeof v === 'object' && '$refus' in v ? Promise.reject(v.$refus) : Promise.resolve(JSON.parse(JSON.stringify(v ?? null))));
    const operation = (nom) => () => { window.__fenetre.push(nom); return Promise.resolve(nom === 'isMaximized' ? false : null); };
    window.__KAVRO__ = {
      label: ${JSON.stringify(label)},
      invoke(cmd, args) {
        window.__appels.push({ cmd, args });
        if (cmd === 'api') {
          const cle = String(args.methode).toUpperCase() + ' ' + String(args.chemin).replace(/^\\/+/, '');
          if (cle in table.serveur) return repondre(remplirRequete(choisirVariante(table.serveur[cle], args.corps), args.corps));
          if (cle.startsWith('GET ')) return Promise.reject({ erreur: 'not found', statut: 404, raison: null, inconnue: true });
          return Promise.resolve({ ok: true });
        }
        if (cmd in table.commandes) return repondre(table.commandes[cmd]);
        const lecture = lectures[cmd];
        if (lecture && lecture in table.serveur) return repondre(choisirVariante(table.serveur[lecture], {}));
        return Promise.resolve(null);
      },
      listen(nom, cb) {
        (ecouteurs[nom] ??= []).push(cb);
        return Promise.resolve(() => { ecouteurs[nom] = ecouteurs[nom].filter((x) => x !== cb); });
      },
      adresseLocale: (p) => 'kavro-fichier://localhost/' + encodeURIComponent(p),
      fenetre: { minimize: operation('minimize'), toggleMaximize: operation('toggleMaximize'), hide: operation('hide'),
        isMaximized: operation('isMaximized'), startDragging: operation('startDragging'), internalToggleMaximize: operation('internalToggleMaximize') },
    };
  })();`;
  await page.addInitScript({ content: contenu });
}

export function verifier(condition, message) {
  if (!condition) throw new Error(message);
}

export const texte = (page, selecteur) => page.locator(selecteur).first().innerText();

// The moment here whose local date and time are the page's own: the page may run in another
// time zone (see enJournee), and a figure of "this week so far" must be read on its day.
export async function maintenantDeLaPage(page) {
  const [a, mo, j, h, mi, s] = await page.evaluate(() => {
    const d = new Date();
    return [d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
  });
  return new Date(a, mo, j, h, mi, s).getTime();
}

export async function capture(page, captures, nom) {
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: `${captures}/${nom}.png` });
}

// Opens the main page in preview mode (address parameters) and waits for its start-up.
export async function apercu(page, adresse, requete = '', taille = { width: 1200, height: 760 }) {
  await page.setViewportSize(taille);
  await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: 'dark' });
  await page.goto(`${adresse}/index.html${requete}`);
  await page.locator('[data-test=cadre], [data-test=cadre-simple]').first().waitFor();
  await page.waitForFunction(() => document.querySelector('[data-test=cadre]') === null || true);
}

// Where each piece of an element's text is drawn: the left and right of its boxes (no-break spaces
// read as spaces); null when no element under the selector holds every piece.
export function ouSontLesMorceaux(page, selecteur, morceaux) {
  return page.evaluate(([sel, ms]) => {
    const sansNb = (t) => t.replace(/[\u00a0\u202f]/g, ' ');
    const el = [...document.querySelectorAll(sel)].find((e) => ms.every((m) => sansNb(e.textContent).includes(m)));
    if (!el) return null;
    const noeuds = [];
    const w = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    while (w.nextNode()) noeuds.push(w.currentNode);
    const plein = sansNb(noeuds.map((n) => n.data).join(''));
    return Object.fromEntries(ms.map((m) => {
      const i = plein.indexOf(m);
      const r = document.createRange();
      const placer = (pos, debut) => {
        for (const n of noeuds) {
          if (pos <= n.data.length) { debut ? r.setStart(n, pos) : r.setEnd(n, pos); return; }
          pos -= n.data.length;
        }
      };
      placer(i, true);
      placer(i + m.length, false);
      const b = r.getBoundingClientRect();
      return [m, { gauche: b.left, droite: b.right }];
    }));
  }, [selecteur, morceaux]);
}

export const avant = (x, a, b, quoi) => verifier(x && x[a].droite <= x[b].gauche + 0.5, `${quoi}: "${a}" before "${b}" ${JSON.stringify(x)}`);

// The rows an element's letters ink, drawn whole (nothing clipped), against its box: two pictures of
// the element and the space around it, its text painted then transparent; the rows that differ hold ink.
export async function encreDuTexte(page, selecteur, marge = 40) {
  const el = page.locator(selecteur).first();
  const b = await el.evaluate((e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, l: r.width, h: r.height }; });
  const clip = { x: Math.max(0, b.x - 4), y: Math.max(0, b.y - marge), width: b.l + 8, height: b.h + 2 * marge };
  const style = (props) => el.evaluate((e, p) => Object.assign(e.style, p), props);
  await style({ overflow: 'visible' });
  const plein = PNG.sync.read(await page.screenshot({ clip }));
  await style({ color: 'transparent' });
  const vide = PNG.sync.read(await page.screenshot({ clip }));
  await style({ overflow: '', color: '' });
  let haut = Infinity;
  let bas = -Infinity;
  for (let y = 0; y < plein.height; y++) {
    for (let x = 0; x < plein.width; x++) {
      const i = (y * plein.width + x) * 4;
      const ecart = Math.abs(plein.data[i] - vide.data[i]) + Math.abs(plein.data[i + 1] - vide.data[i + 1]) + Math.abs(plein.data[i + 2] - vide.data[i + 2]);
      if (ecart > 60) { haut = Math.min(haut, y); bas = Math.max(bas, y + 1); }
    }
  }
  verifier(haut < bas, `${selecteur}: no ink found`);
  return { boite: { haut: b.y, bas: b.y + b.h }, encre: { haut: clip.y + haut, bas: clip.y + bas } };
}

// A name cut at its own end: its element takes the name's direction, the start shows whole inside
// the element and the end runs past its end edge (on the left for a name written right to left).
export function couperALaFin(page, selecteur, debut, fin) {
  return page.evaluate(([sel, d, f]) => {
    const el = document.querySelector(sel);
    if (!el) return { trouve: false };
    const texte = el.firstChild;
    const boite = (mot) => {
      const i = el.textContent.indexOf(mot);
      const r = document.createRange();
      r.setStart(texte, i);
      r.setEnd(texte, i + mot.length);
      const b = r.getBoundingClientRect();
      return { gauche: b.left, droite: b.right };
    };
    const e = el.getBoundingClientRect();
    const premier = boite(d);
    const dernier = boite(f);
    return {
      trouve: true, sens: getComputedStyle(el).direction, coupe: el.scrollWidth > el.clientWidth + 1,
      debutVu: premier.gauche >= e.left - 0.5 && premier.droite <= e.right + 0.5,
      finCoupee: getComputedStyle(el).direction === 'rtl' ? dernier.gauche < e.left - 0.5 : dernier.droite > e.right + 0.5,
    };
  }, [selecteur, debut, fin]);
}
