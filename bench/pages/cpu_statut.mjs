// The main page's and the bar's own work for the counter's status, played once a second
// as the core sends it, in Chromium: script, style, layout and task time per minute, and
// how many style passes and layouts (CDP Performance metrics), at rest (idle seconds climbing) and with a session running
// (session and day seconds climbing), with the main window shown and hidden, and the
// commands the pages asked meanwhile. The case "rien" plays no status: what the harness
// itself costs. --dist measures another build of the pages (such as today's main);
// --profil writes a CPU profile of each page shown, for the first case asked. --premier
// plays a first run instead: no account, the main window on the arrival flow. --lourd
// stores 15 heavy days (200 sessions, 2,000 front spans each) for the pages' reads.
//
//     node bench/pages/cpu_statut.mjs [--secondes 60] [--cas rien,repos,session] [--dist autre/dist]
//                                     [--profil /tmp/profil] [--premier] [--lourd]
import { writeFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';

const pages = resolve(import.meta.dirname, '../../pages');
const { lancerNavigateur } = await import(`${pages}/tests/navigateur/navigateur.js`);
const { installerPontPrincipal, fixtures } = await import(`${pages}/tests/navigateur/principale/aide.js`);
const { demarrerServeur } = await import(`${pages}/tests/navigateur/serveur.js`);

const { values: o } = parseArgs({ options: {
  secondes: { type: 'string', default: '60' }, cas: { type: 'string', default: 'repos,session' },
  profil: { type: 'string' }, dist: { type: 'string' }, premier: { type: 'boolean', default: false },
  lourd: { type: 'boolean', default: false },
} });
const secondes = Number(o.secondes);

function statut(base, genre, i) {
  if (genre === 'repos') {
    return { ...base, statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, secondesInactif: 40 + i };
  }
  return { ...base, secondesSession: base.secondesSession + i, secondesJour: base.secondesJour + i, secondesInactif: i % 3 };
}

// A heavy day: 200 sessions, 300 apps, 500 sites, 2,000 front spans (as the process bench stores).
function journeeLourde(cle, debut) {
  const sessions = Array.from({ length: 200 }, (_, i) => ({
    start: debut + i * 400, end: debut + i * 400 + 300, seconds: 225, endReason: i % 2 ? 'idle' : 'manual',
    intervals: Array.from({ length: 5 }, (_, k) => ({ start: debut + i * 400 + k * 60, end: debut + i * 400 + k * 60 + 45 })),
  }));
  const front = Array.from({ length: 2000 }, (_, i) => ({
    start: debut + i * 40, end: debut + i * 40 + 40, name: `Application numéro ${i % 300}`, ...(i % 7 === 0 ? { lost: true } : {}),
  }));
  const noms = (n, f, v) => Object.fromEntries(Array.from({ length: n }, (_, i) => [f(i), v(i)]));
  return {
    date: cle, seconds: 28000, apps: noms(300, (i) => `Application numéro ${i}`, (i) => 10 + i),
    tasks: noms(20, (i) => `Tâche ${i}`, (i) => 100 * i), idleEvents: 4, sessions,
    sites: noms(500, (i) => `site-${i}.example.com/chemin`, (i) => 5 + i), wasted: 1200,
    wastedSites: noms(50, (i) => `distraction-${i}.com`, (i) => i),
    lifeSigns: { clicks: 5000, keys: 40000, appSwitches: 900, softwareInputs: 3 },
    calls: [{ start: debut, end: debut + 600 }],
    redScreens: [{ start: debut + 100, end: debut + 160, removed: -30, reason: 'keyboard', delay: 300 }],
    front, agentSeconds: 3600, agentSpans: [{ start: debut, end: debut + 3600 }],
  };
}

function joursLourds() {
  const deux = (n) => String(n).padStart(2, '0');
  const maintenant = Math.floor(Date.now() / 1000);
  const jours = Array.from({ length: 15 }, (_, k) => {
    const d = new Date((maintenant - k * 86400) * 1000);
    return journeeLourde(`${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`, maintenant - k * 86400 - 30000);
  });
  return { jours_recents: jours, journee_du_jour: jours[0], journee_en_direct: jours[0] };
}

async function ouvrir(navigateur, adresse, chemin, label, cache) {
  const contexte = await navigateur.newContext({ viewport: { width: 1200, height: 760 } });
  const page = await contexte.newPage();
  const sansCompte = { etat_compte: { connecte: false, serveur: 'https://kavro.app' } };
  await installerPontPrincipal(page, { label, commandes: o.premier ? sansCompte : o.lourd ? joursLourds() : {} });
  await page.goto(adresse + chemin);
  if (label === 'principale') await page.locator(o.premier ? '[data-test=arrivee]' : '[data-test=puce-profil]').first().waitFor();
  else await page.locator('[data-test=barre]').waitFor();
  if (cache) {
    // As the shell does when it hides the window.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { get: () => true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }
  await page.waitForTimeout(3000);
  const cdp = await contexte.newCDPSession(page);
  await cdp.send('Performance.enable');
  return { page, cdp, contexte };
}

const METRIQUES = ['ScriptDuration', 'RecalcStyleDuration', 'LayoutDuration', 'TaskDuration', 'RecalcStyleCount', 'LayoutCount'];
async function metriques(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.filter((m) => METRIQUES.includes(m.name)).map((m) => [m.name, m.value]));
}

const { serveur, adresse } = await demarrerServeur(resolve(o.dist ?? resolve(pages, 'dist')));
const navigateur = await lancerNavigateur();
const base = (await fixtures()).commandes.etat_compteur;
base.secondesJour = 12000;
try {
  const cas = o.cas.split(',');
  for (const genre of cas) {
    for (const [nom, chemin, label, cache] of [['main window shown', '/', 'principale', false],
      ['main window hidden', '/', 'principale', true], ['bar', '/barre.html', 'barre', false]]) {
      const { page, cdp, contexte } = await ouvrir(navigateur, adresse, chemin, label, cache);
      if (o.profil && genre === cas[0] && !cache) {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
        await cdp.send('Profiler.start');
      }
      // The first statuses change what shows (the fixture's state is another): not measured.
      for (let i = -3; i < 0 && genre !== 'rien'; i++) {
        await page.evaluate((s) => window.__emettre('compteur', s), statut(base, genre, i));
        await page.waitForTimeout(1000);
      }
      const appelsAvant = await page.evaluate(() => window.__appels.length);
      const avant = await metriques(cdp);
      for (let i = 0; i < secondes; i++) {
        if (genre === 'rien') await page.evaluate(() => 0);
        else await page.evaluate((s) => window.__emettre('compteur', s), statut(base, genre, i));
        await page.waitForTimeout(1000);
      }
      const apres = await metriques(cdp);
      const appels = await page.evaluate((n) => window.__appels.slice(n).map((a) => a.cmd), appelsAvant);
      const parCommande = {};
      for (const c of appels) parCommande[c] = (parCommande[c] ?? 0) + 1;
      if (o.profil && genre === cas[0] && !cache) {
        const { profile } = await cdp.send('Profiler.stop');
        await writeFile(`${o.profil}.${label}.cpuprofile`, JSON.stringify(profile));
      }
      const parMinute = (k) => ((apres[k] - avant[k]) * 1000 * 60 / secondes).toFixed(0).padStart(6);
      const fois = (k) => String(Math.round((apres[k] - avant[k]) * 60 / secondes)).padStart(4);
      console.log(`${genre.padEnd(8)} ${nom.padEnd(20)} ms per minute: script ${parMinute('ScriptDuration')}, style ${parMinute('RecalcStyleDuration')}, layout ${parMinute('LayoutDuration')}, all tasks ${parMinute('TaskDuration')}; per minute: ${fois('RecalcStyleCount')} style passes, ${fois('LayoutCount')} layouts; commands ${JSON.stringify(parCommande)}`);
      await contexte.close();
    }
  }
} finally {
  await navigateur.close();
  serveur.close();
}
