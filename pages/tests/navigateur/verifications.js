// Browser checks: each entry is [name, async ({ page, adresse, captures }) => …].
// Preview mode: the page alone, sample data from address parameters.
// App mode: a scripted stand-in for the shell's bridge (installerPontFactice).
import { enJournee, installerPontFactice, maintenant } from './navigateur.js';

function verifier(condition, message) {
  if (!condition) throw new Error(message);
}

const texte = (page, selecteur) => page.locator(selecteur).first().innerText();
const commandes = (page) => page.evaluate(() => window.__appels.map((a) => a.cmd));

async function capture(page, captures, nom, selecteur = null) {
  const cible = selecteur ? page.locator(selecteur).first() : page;
  await cible.screenshot({ path: `${captures}/${nom}.png` });
}

// ---------- preview mode ----------

const APERCUS_BARRE = [
  ['barre-session', '?fige=1', 'pilule', 'session', /Refonte du tableau…/],
  ['barre-rebours', '?etat=rouge&fige=1', 'pilule', 'rebours', /Bouge[\s\S]*14:00/],
  ['barre-pause', '?etat=note-pause&fige=1', 'pilule', 'pause', /En pause depuis 16 min[\s\S]*Reprendre/],
  ['barre-off', '?etat=off&fige=1', 'pilule', 'off', /Off · pas au travail/],
  ['barre-perdu', '?etat=perdu&fige=1', 'pilule', 'perdu', /Temps perdu[\s\S]*youtube\.com/],
  ['barre-clan', '?etat=note-clan-charbon&fige=1', 'pilule', 'clan', /Léa est au charbon depuis 50 min[\s\S]*Je m’y mets/],
  ['barre-nuit', '?etat=aucune&nuit=0.7&fige=1', 'pilule', 'aucune', /Il te faut 2\u00a0h\u00a010[\s\S]*il reste 36\u00a0min/],
  ['barre-attente', '?attente=mix&fige=1', 'pilule', 'session', /2 sessions done/],
  ['barre-panneau', '?ouvert=1&fige=1', 'panneau', null, /Session 0:47:23[\s\S]*aujourd’hui/],
  ['barre-rendu', '?rendu=1&renduSec=400&fige=1', 'offre', null, /C'était du boulot \?[\s\S]*1 sur 3 aujourd'hui[\s\S]*−5\u00a0min retirées/],
  ['barre-rendu-plein', '?rendu=3&fige=1', 'offre', null, /3 sur 3 aujourd'hui/],
  ['barre-absence', '?retour=1&fige=1', 'question', null, /Tu étais où \?[\s\S]*31\u00a0min loin du PC/],
  ['barre-fin', '?moment=fin&etat=aucune&fige=1', 'moment', null, /52\u00a0min vérifiées[\s\S]*Niveau 8/],
  ['barre-special', '?special=1&fige=1', 'special', null, /SPECIAL SOUND[\s\S]*Night Drive/],
  ['barre-en', '?lang=en&fige=1', 'pilule', 'session', /Refonte du tableau…/],
  ['barre-escouade', '?escouade=4&fige=1', 'pilule', 'session', /LM\s*HB\s*\+2[\s\S]*0:47:23/],
  ['barre-escouade-panneau', '?escouade=2&ouvert=1&fige=1', 'escouade', null, /Escouade de Léa · encore \d+ min[\s\S]*Léa, Hugo et toi dedans[\s\S]*Le temps compté/],
];

const APERCUS_ROUGE = [
  ['rouge-base', '?titre=Debout&sous=Le%20clavier%20t%27attend', 'base', /DEBOUT[\s\S]*Le clavier t'attend[\s\S]*sans souris ni clavier/],
  ['rouge-en', '?lang=en&titre=Hey', 'base', /HEY[\s\S]*Lost: 3:20 · session ends in 1:01/],
  ['rouge-clavier', '?etat=clavier&forme=starter', 'base', /clavier seul depuis 15 min/],
  ['rouge-starter', '?forme=starter', 'starter', /BROKIE STARTER PACK[\s\S]*Le 5e café[\s\S]*FIN DANS 1:01/],
  ['rouge-brokieos', '?forme=brokieos', 'brokieos', /BrokieOS 26\.1 est installé[\s\S]*Désinstaller et retourner bosser/],
  ['rouge-fini', '?etat=fini&retire=240', 'fini', /SESSION TERMINÉE[\s\S]*Session comptée jusqu'à 14\sh\s32/],
  ['rouge-vannes', '?vannes=0&lang=en', 'base', /MOVE/],
];

const APERCUS_MENU = [
  ['menu-session', '', /4\sh\s02 aujourd’hui · session 0:47:23[\s\S]*Absent jusqu’à…/],
  ['menu-absent', '?etat=absent&maj=1', /Absent jusqu’à [a-z]+ \d+[\s\S]*Je suis de retour[\s\S]*Mettre à jour vers 1\.24\.0/],
  ['menu-off-en', '?etat=off-demain&lang=en', /Off until tomorrow[\s\S]*Open Kavro/],
];

export const verifications = enJournee([
  ...APERCUS_BARRE.map(([nom, requete, vue, regle, attendu]) => [`bar preview ${nom}`, async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 520, height: 380 });
    await page.goto(adresse + '/barre.html' + requete);
    const zone = page.locator(`[data-test=${vue}]`);
    await zone.waitFor();
    if (regle) verifier((await zone.getAttribute('data-regle')) === regle, `${nom}: rule ${await zone.getAttribute('data-regle')}`);
    const t = await page.locator('[data-test=barre]').innerText();
    verifier(attendu.test(t), `${nom}: got ${JSON.stringify(t)}`);
    await capture(page, captures, nom);
  }]),
  ...APERCUS_ROUGE.map(([nom, requete, forme, attendu]) => [`red-screen preview ${nom}`, async ({ page, adresse, captures }) => {
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.goto(adresse + '/rouge.html' + requete);
    await page.locator(`[data-test=ecran][data-etat=${forme}]`).waitFor();
    const t = await page.locator('[data-test=ecran]').innerText();
    verifier(attendu.test(t), `${nom}: got ${JSON.stringify(t)}`);
    await capture(page, captures, nom);
  }]),
  ['red-screen ended screen shows the give-back box only from 150 s', async ({ page, adresse }) => {
    // The give-back feature flag lives in local storage.
    await page.addInitScript(() => localStorage.setItem('kavro-148-rendu', '1'));
    await page.goto(adresse + '/rouge.html?etat=fini&retire=160');
    await page.locator('[data-test=rendu]').waitFor();
    verifier((await texte(page, '[data-test=rendu]')).includes('2\u00a0min'), 'the box gives back at most what was taken');
    await page.goto(adresse + '/rouge.html?etat=fini&retire=149');
    await page.locator('[data-test=ecran][data-etat=fini]').waitFor();
    verifier((await page.locator('[data-test=rendu]').count()) === 0, 'no box under 150 s');
  }],
  ...APERCUS_MENU.map(([nom, requete, attendu]) => [`menu preview ${nom}`, async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 360, height: 640 });
    await page.goto(adresse + '/menu.html' + requete);
    await page.locator('[data-test=menu]').waitFor();
    const t = await page.locator('[data-test=menu]').innerText();
    verifier(attendu.test(t), `${nom}: got ${JSON.stringify(t)}`);
    await capture(page, captures, nom);
  }]),

  // ---------- app mode ----------

  // The squad is read every 20 s with the clan of the account state the model read (every
  // minute): asking the account state for it each time cost three server reads.
  ['bar reads the squad of the account\'s clan without asking the account state each time', async ({ page, adresse }) => {
    await installerPontFactice(page, {
      label: 'barre',
      reponses: {
        etat_compte: { connecte: true, clan: 'Forge', clanId: 'k1' },
        journee_du_jour: { seconds: 3600, sessions: [] },
        etat_compteur: { statut: 'NO SESSION', sessionEnCours: false, secondesJour: 3600, etat: 'working' },
        preferences: { objectifJour: 8 },
        tokens_du_pc: [],
      },
    });
    await page.clock.install({ time: maintenant() });
    await page.goto(adresse + '/barre.html?lang=en');
    await page.locator('[data-test=pilule]').waitFor();
    const lectures = () => page.evaluate(() => ({
      compte: window.__appels.filter((a) => a.cmd === 'etat_compte').length,
      escouades: window.__appels.filter((a) => a.cmd === 'api' && a.args.chemin === 'api/squad').map((a) => a.args.corps?.id),
    }));
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'api' && a.args.chemin === 'api/squad'));
    await page.clock.runFor(61000);
    await page.waitForFunction(() => window.__appels.filter((a) => a.cmd === 'api' && a.args.chemin === 'api/squad').length >= 4);
    const l = await lectures();
    verifier(l.escouades.length === 4 && l.escouades.every((id) => id === 'k1'), `squad reads at start and every 20 s, clan k1: ${JSON.stringify(l)}`);
    verifier(l.compte === 2, `the account state read with the model only (start, one minute): ${JSON.stringify(l)}`);
  }],

  ['bar follows "compteur" events and reports its zones then its size', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 520, height: 380 });
    await installerPontFactice(page, {
      label: 'barre',
      reponses: {
        etat_compte: { connecte: false },
        journee_du_jour: { seconds: 3600, sessions: [] },
        etat_compteur: { statut: 'NO SESSION', sessionEnCours: false, secondesJour: 3600, etat: 'working' },
        preferences: { objectifJour: 8 },
        tokens_du_pc: [],
      },
    });
    await page.goto(adresse + '/barre.html?lang=en');
    await page.locator('[data-test=pilule][data-regle=aucune]').waitFor();
    verifier((await texte(page, '[data-test=pilule]')).includes('1h00'), 'the day time shows before any event');
    await page.evaluate(() => { window.__appels.length = 0; });
    await page.evaluate(() => window.__emettre('compteur', {
      statut: 'ACTIVE', sessionEnCours: true, secondesSession: 3725, secondesJour: 3660, etat: 'working', tache: 'Rapport trimestriel', secondesInactif: 0,
    }));
    await page.locator('[data-test=pilule][data-regle=session]').waitFor();
    await page.locator('[data-test=minuteur]', { hasText: '1:02:05' }).waitFor();
    verifier((await texte(page, '[data-test=pilule]')).includes('Rapport trimestriel'), 'the task shows');
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'taille_barre'));
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(700);
    const appels = await page.evaluate(() => window.__appels);
    const zones = appels.findLastIndex((a) => a.cmd === 'zones_barre');
    const taille = appels.findLastIndex((a) => a.cmd === 'taille_barre');
    verifier(zones >= 0 && zones < taille, `zones_barre before taille_barre: ${appels.map((a) => a.cmd)}`);
    const z = appels[zones].args;
    const boite = await page.locator('[data-test=pilule]').boundingBox();
    verifier(Array.isArray(z.zones) && z.zones[0][2] === Math.round(boite.width) && z.ouvert === false, `zones ${JSON.stringify(z)}`);
    verifier(Number.isInteger(appels[taille].args.largeur) && appels[taille].args.hauteur === 32 + 24, `size ${JSON.stringify(appels[taille].args)}`);
    await capture(page, captures, 'barre-app-compteur');
    // A tick that changes nothing the bar shows tells the shell nothing.
    await page.evaluate(() => { window.__appels.length = 0; });
    await page.evaluate(() => window.__emettre('compteur', {
      statut: 'ACTIVE', sessionEnCours: true, secondesSession: 3725, secondesJour: 3660, etat: 'working', tache: 'Rapport trimestriel', secondesInactif: 1,
    }));
    await page.waitForTimeout(1200);
    const apres = await page.evaluate(() => window.__appels.map((a) => a.cmd));
    verifier(!apres.includes('zones_barre') && !apres.includes('taille_barre'), `nothing sent for an unseen change: ${apres}`);
    // The shell gives the window the size asked: the centred pill moves, and its
    // zones follow.
    const vuePrecedente = page.viewportSize();
    await page.setViewportSize({ width: appels[taille].args.largeur, height: appels[taille].args.hauteur });
    await page.waitForFunction((x) => window.__appels.some((a) => a.cmd === 'zones_barre' && a.args.zones[0][0] !== x), z.zones[0][0]);
    const deplacees = await page.evaluate(() => window.__appels.findLast((a) => a.cmd === 'zones_barre').args.zones[0]);
    const pilule = await page.locator('[data-test=pilule]').boundingBox();
    verifier(deplacees[0] === Math.round(pilule.x), `zones at the pill's new place: ${deplacees} vs ${pilule.x}`);
    await page.setViewportSize(vuePrecedente);
    // A click on the pill during a session opens the panel; Escape closes it.
    await page.locator('[data-test=pilule]').click();
    await page.locator('[data-test=panneau]').waitFor();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'zones_barre' && a.args.ouvert === true));
    await page.keyboard.press('Escape');
    await page.locator('[data-test=pilule]').waitFor();
  }],

  ['bar pointer: AI wait glows and clears, clan notice joins, no phase opens Kavro', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 520, height: 380 });
    await page.addInitScript(() => {
      window.__sons = [];
      window.Audio = function (src) { window.__sons.push(src); return { play: () => Promise.resolve(), pause() {}, paused: false, ended: false }; };
    });
    await installerPontFactice(page, {
      label: 'barre',
      reponses: {
        etat_compte: { connecte: false },
        journee_du_jour: { seconds: 600 },
        etat_compteur: { statut: 'NO SESSION', sessionEnCours: false, secondesJour: 600, etat: 'working' },
        reglages_compteur: { soundEnabled: true },
        preferences: { attenteIA: true },
      },
    });
    await page.goto(adresse + '/barre.html?lang=en');
    await page.locator('[data-test=pilule][data-regle=aucune]').waitFor();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'preferences'));
    await page.evaluate(() => window.__emettre('attente-ia', { outils: ['claude'], nombre: 1, nouveau: true }));
    await page.locator('[data-test=pilule]', { hasText: 'Claude done' }).waitFor();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'taille_barre' && a.args.hauteur === 32 + 94));
    verifier(JSON.stringify(await page.evaluate(() => window.__sons)).includes('agent-waiting.m4a'), 'the waiting sound played');
    await capture(page, captures, 'barre-app-attente');
    await page.locator('[data-test=pilule]').press('Enter');
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'eteindre_attente_ia'));
    await page.locator('[data-test=pilule]', { hasText: '0h10' }).waitFor();
    await page.locator('[data-test=pilule]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'ouvrir_kavro'));
    await page.evaluate(() => window.__emettre('compteur', {
      statut: 'NO SESSION', sessionEnCours: false, secondesJour: 600, etat: 'working',
      noteClan: { gauche: 'Léa', droite: 'is grinding', texte: '', aller: true, fraiche: true, bouton: 'Join' },
    }));
    await page.locator('[data-test=pilule][data-regle=clan]').waitFor();
    verifier((await page.locator('[data-test=pilule]').getAttribute('title')) === 'Join', 'the tooltip says what a click does');
    await page.locator('[data-test=pilule]').click({ position: { x: 10, y: 10 } });
    await page.waitForFunction(() => window.__appels.filter((a) => a.cmd === 'clan_y_aller').length === 1);
    await page.locator('[data-test=pilule] [data-action=clan_y_aller]').click();
    await page.waitForFunction(() => window.__appels.filter((a) => a.cmd === 'clan_y_aller').length === 2);
  }],

  ['bar shows the AI-activity notice during a declared pause; a click starts the session', async ({ page, adresse, captures }) => {
    const pause = { statut: 'NO SESSION', sessionEnCours: false, secondesJour: 600, etat: 'pause', enPause: true, pauseDepuis: 1500 };
    await installerPontFactice(page, {
      label: 'barre',
      reponses: { etat_compte: { connecte: false }, journee_du_jour: { seconds: 600 }, etat_compteur: pause },
    });
    await page.goto(adresse + '/barre.html?lang=en');
    await page.locator('[data-test=pilule][data-regle=pause]').waitFor();
    await page.evaluate((s) => window.__emettre('compteur', {
      ...s,
      noteClan: { gauche: 'Claude working', droite: 'for 20 min', texte: 'Claude has been working for 20 min. Want to count this time?',
        aller: true, charbon: false, fraiche: true, bouton: 'Start the session' },
    }), pause);
    await page.locator('[data-test=pilule][data-regle=clan]', { hasText: 'Claude working for 20 min' }).waitFor();
    verifier((await page.locator('[data-test=pilule]').getAttribute('title')) === 'Start the session', 'the tooltip says what a click does');
    // The pill's width follows its new content with an animation: the picture once it fits.
    await page.waitForFunction(() => {
      const p = document.querySelector('[data-test=pilule]');
      return p.scrollWidth <= p.clientWidth && p.getAnimations({ subtree: true }).length === 0;
    });
    await capture(page, captures, 'barre-note-ia');
    await page.locator('[data-test=pilule]').click({ position: { x: 10, y: 10 } });
    await page.waitForFunction(() => window.__appels.filter((a) => a.cmd === 'clan_y_aller').length === 1);
    // Gone with the next status: the pause shows again.
    await page.evaluate((s) => window.__emettre('compteur', { ...s, noteClan: null }), pause);
    await page.locator('[data-test=pilule][data-regle=pause]').waitFor();
  }],

  ['bar shows server and member text as text, never as markup', async ({ page, adresse }) => {
    await installerPontFactice(page, {
      label: 'barre',
      reponses: {
        etat_compte: { connecte: false },
        journee_du_jour: { seconds: 0 },
        etat_compteur: {
          statut: 'NO SESSION', sessionEnCours: false, secondesJour: 0, etat: 'working',
          noteClan: { gauche: '<img src=x onerror="window.__pirate=1">', droite: '<b>gras</b>', texte: '', aller: false, fraiche: true },
        },
      },
    });
    await page.goto(adresse + '/barre.html');
    await page.locator('[data-test=pilule][data-regle=clan]').waitFor();
    const t = await texte(page, '[data-test=pilule]');
    verifier(t.includes('<img src=x') && t.includes('<b>gras</b>'), `shown literally: ${t}`);
    verifier((await page.locator('[data-test=pilule] img, [data-test=pilule] b').count()) === 0, 'no element made from the text');
    verifier((await page.evaluate(() => window.__pirate)) === undefined, 'no script ran');
  }],

  ['bar offers the red-screen minutes back after a quick return, once per answer', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 520, height: 380 });
    await page.addInitScript(() => localStorage.setItem('kavro-148-rendu', '1'));
    await installerPontFactice(page, {
      label: 'barre',
      reponses: {
        etat_compte: { connecte: false },
        journee_du_jour: { seconds: 5000 },
        etat_compteur: { statut: 'ACTIVE', sessionEnCours: true, secondesSession: 900, secondesJour: 5000, etat: 'working', secondesInactif: 0 },
        'api:GET': { seconds: 0, returned: 1 },
        'api:POST': { __delai: 300, valeur: { seconds: 180, returned: 2 } },
      },
    });
    await page.goto(adresse + '/barre.html');
    await page.locator('[data-test=pilule]').waitFor();
    const statut = (champs) => ({ sessionEnCours: true, secondesSession: 901, secondesJour: 5000, etat: 'working', rougePourSouris: false, ...champs });
    await page.evaluate((s) => window.__emettre('compteur', s), statut({ statut: 'IDLE', secondesInactif: 200 }));
    await page.evaluate((s) => window.__emettre('compteur', s), statut({ statut: 'ACTIVE', secondesInactif: 0, secondesSession: 903 }));
    await page.locator('[data-test=offre]', { hasText: '1 sur 3 aujourd\'hui' }).waitFor();
    verifier((await texte(page, '[data-test=offre]')).includes('−3\u00a0min retirées'), 'a 200 s red screen gives back 3 min');
    await capture(page, captures, 'barre-app-rendu');
    await page.locator('[data-action=rendre]').dblclick();
    await page.locator('[data-test=resultat]', { hasText: 'rendues · 2 sur 3' }).waitFor();
    const posts = await page.evaluate(() => window.__appels.filter((a) => a.cmd === 'api' && a.args.methode === 'POST').map((a) => a.args.corps));
    verifier(posts.length === 1 && posts[0].kind === 'returned' && posts[0].seconds === 180, `posted ${JSON.stringify(posts)}`);
    verifier((await page.evaluate(() => localStorage.getItem('kavro-145-declare'))) !== null, 'the main page is told to reload its day');
    await page.locator('[data-test=pilule]').waitFor();
  }],

  ['red-screen page follows "ecran-rouge" events and plays the end sound once', async ({ page, adresse, captures }) => {
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.addInitScript(() => {
      window.__sons = [];
      const Audio0 = window.Audio;
      window.Audio = function (src) { window.__sons.push(src); const a = new Audio0(src); a.play = () => Promise.resolve(); return a; };
    });
    await installerPontFactice(page, { label: 'rouge-0', reponses: { reglages_compteur: { soundEnabled: true, autoStart: false }, preferences: {} } });
    await page.goto(adresse + '/rouge.html?lang=fr');
    await page.locator('[data-test=ecran]').waitFor();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'reglages_compteur'));
    await page.evaluate(() => window.__emettre('ecran-rouge', {
      titre: 'Réveil', sousTitre: 'La souris dort', fini: false, perdu: 245, reste: 75, souris: false, compteJusqua: null, retire: null, garde: 3600, forme: 'base', calme: false,
    }));
    await page.locator('[data-test=titre]', { hasText: 'RÉVEIL' }).waitFor();
    verifier((await texte(page, '[data-test=ligne]')).includes('fin de la session dans 1:15'), 'the countdown follows the payload');
    await capture(page, captures, 'rouge-app-evenement');
    const fini = { titre: 'Réveil', fini: true, perdu: 600, reste: 0, souris: false, compteJusqua: '15:04', retire: 600, garde: 3600, forme: 'base', calme: false };
    await page.evaluate((c) => { window.__emettre('ecran-rouge', c); window.__emettre('ecran-rouge', c); }, fini);
    await page.locator('[data-test=ecran][data-etat=fini]').waitFor();
    const t = await texte(page, '[data-test=ecran]');
    verifier(t.includes('Appuie sur Démarrer à ton retour') && t.includes('Session comptée jusqu\'à 15\u00a0h\u00a004'), `ended screen: ${t}`);
    const sons = await page.evaluate(() => window.__sons);
    verifier(sons.length === 1 && sons[0].endsWith('/sons/forced-end.m4a'), `sounds played: ${JSON.stringify(sons)}`);
    await capture(page, captures, 'rouge-app-fini');
  }],

  ['menu runs its action then closes, and sizes itself', async ({ page, adresse }) => {
    await installerPontFactice(page, {
      label: 'menu',
      reponses: {
        etat_compte: { connecte: false },
        journee_du_jour: { seconds: 600 },
        etat_compteur: { statut: 'ACTIVE', sessionEnCours: true, secondesSession: 30, secondesJour: 600, etat: 'working' },
        api: { current: { kind: 'away', until: '2030-01-04' } },
      },
    });
    await page.goto(adresse + '/menu.html?lang=en');
    await page.locator('[data-test=menu]').waitFor();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'menu_taille'));
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(100);
    const taille = await page.evaluate(() => window.__appels.findLast((a) => a.cmd === 'menu_taille').args);
    const boite = await page.locator('[data-test=menu]').boundingBox();
    verifier(taille.largeur === Math.ceil(boite.width) + 16 && taille.largeur >= 296, `menu_taille ${JSON.stringify(taille)}`);
    verifier((await texte(page, '[data-test=menu]')).includes('Away until Friday 4'), 'the away status shows');
    await page.evaluate(() => { window.__appels.length = 0; });
    await page.locator('[data-action=statut_retour]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'fermer_menu'));
    const suite = await page.evaluate(() => window.__appels);
    verifier(JSON.stringify(suite.map((a) => a.cmd)) === JSON.stringify(['finir_off', 'api', 'fermer_menu']), `order ${suite.map((a) => a.cmd)}`);
    verifier(suite[1].args.methode === 'POST' && suite[1].args.corps.kind === 'none', 'posts the status none');
  }],

  ['menu left open follows the counter: a session that ends leaves its line and its tick', async ({ page, adresse, captures }) => {
    const enSession = { statut: 'ACTIVE', sessionEnCours: true, secondesSession: 207, secondesJour: 600, etat: 'working' };
    await installerPontFactice(page, {
      label: 'menu',
      reponses: { etat_compte: { connecte: false }, journee_du_jour: { seconds: 600 }, etat_compteur: enSession, api: { current: null } },
    });
    await page.goto(adresse + '/menu.html?lang=fr');
    await page.locator('[data-test=info]', { hasText: 'session 0:03:27' }).waitFor();
    const coche = () => page.locator('[data-action=etat_working] .coche').innerText();
    verifier((await coche()) === '✓', 'Au travail ticked during the session');
    // Each status is played until the menu shows it: the menu subscribes once it has drawn.
    const jouer = (statut, voir) => page.waitForFunction(([s, v]) => {
      window.__emettre('compteur', s);
      return new RegExp(v).test(document.querySelector('[data-test=info]').textContent);
    }, [statut, voir], { polling: 100 });
    await jouer({ ...enSession, secondesSession: 208 }, 'session 0:03:28');
    await jouer({ statut: 'IDLE', sessionEnCours: false, secondesSession: 0, secondesJour: 600, etat: 'working' }, '^(?!.*session)');
    verifier((await coche()) === '', 'Au travail no longer ticked once the session ended');
    await capture(page, captures, 'menu-session-finie');
  }],

  ['web links go to the system browser, other links are left alone', async ({ page, adresse }) => {
    await installerPontFactice(page, { label: 'principale', reponses: {} });
    await page.goto(adresse + '/');
    await page.locator('[data-test=cadre]').waitFor();
    await page.evaluate(() => {
      for (const [id, href] of [['web', 'HTTPS://exemple.org/x'], ['mail', 'mailto:a@b.c']]) {
        const a = document.createElement('a');
        a.id = id; a.href = href; a.textContent = id;
        document.body.append(a);
      }
    });
    await page.locator('#web').click();
    await page.evaluate(() => window.open('https://kavro.example/aide'));
    const ouvertures = await page.evaluate(() => window.__appels.filter((a) => a.cmd === 'ouvrir_adresse').map((a) => a.args.adresse));
    verifier(JSON.stringify(ouvertures) === JSON.stringify(['HTTPS://exemple.org/x', 'https://kavro.example/aide']), `opened ${ouvertures}`);
    const avant = page.url();
    const captureMail = await page.evaluate(() => {
      let annule = null;
      document.addEventListener('click', (e) => { annule = e.defaultPrevented; e.preventDefault(); }, { once: true });
      document.getElementById('mail').click();
      return annule;
    });
    verifier(captureMail === false && page.url() === avant, 'a mailto: link is not captured');
  }],

]);
