// The settings screen and the "Plus de réglages" window: every panel in French and
// English (preview mode), and app-mode behaviours against a scripted bridge.
import { apercu, capture, enJournee, fixtures, installerPontPrincipal, texte, verifier } from './aide.js';

// Per panel: a text it shows in French, then in English.
const PANNEAUX = {
  metier: ['Ton métier choisit ton lobby', 'Your job picks your lobby'],
  objectif: ['Jours de travail', 'Work days'],
  clan: ['Tout est visible d’origine', 'Everything is visible from the start'],
  alarme: ['Kavro règle ce délai tout seul', 'Kavro sets this delay on its own'],
  compte: ['Lancer Kavro à l’ouverture de ta session', 'Start Kavro when your session opens'],
  bloques: ['Débloquer', 'Unblock'],
  admin: ['Joueurs actifs aujourd’hui', 'Active players today'],
  ecrire: ['Écris-nous, on lit tout.', 'Write to us, we read everything.'],
};
const VOLETS = {
  timer: ['Barre flottante', 'Floating bar'],
  sound: ['Le son du signal est celui de Kavro', 'The signal sound is Kavro’s own'],
  alerts: ['Allumées tant que tu ne les coupes pas', 'On unless you turn them off'],
  lang: ['Automatique suit le système', 'Automatic follows the system'],
  privacy: ['Jamais envoyé', 'Never sent'],
  account: ['Exporter mes données', 'Export my data'],
  updates: ['Tu es à jour', 'You’re up to date'],
  help: ['Copier le diagnostic', 'Copy the diagnostic'],
  dev: ['Code du compte', 'Account code'],
};

// App mode with the flags of every panel.
const FLAGS = { serveur: { 'GET api/app-config': { features: { blocks: true, admin: true, trophyRoom: true, money: true, hiddenSites: true, hiddenApps: true, mastery: true } } } };

async function ouvrirReglages(page, adresse, langue) {
  await apercu(page, adresse, `?page=set&etat=admin&lang=${langue}&fige=1`);
  await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
}

function chaquePanneau(langue) {
  const i = langue === 'fr' ? 0 : 1;
  return async ({ page, adresse, captures }) => {
    await ouvrirReglages(page, adresse, langue);
    for (const [p, textes] of Object.entries(PANNEAUX)) {
      await page.locator(`[data-test=panneau-${p}]`).click();
      await page.locator(`[data-test=reglages][data-panneau=${p}]`).waitFor();
      await page.locator(`[data-test=contenu-${p}]`, { hasText: textes[i] }).waitFor();
      await capture(page, captures, `reglages-${p}-${langue}`);
    }
    await page.locator('[data-test=panneau-compte]').click();
    await page.locator('[data-test=contenu-compte] [data-test=plus-de-reglages]').click();
    await page.locator('[data-test=fenetre-reglages][data-volet=timer]').waitFor();
    // The developer panel shows after an Alt-click on the version.
    verifier(await page.locator('[data-test=volet-dev]').count() === 0, 'developer panel hidden at first');
    await page.locator('[data-test=volet-updates]').click();
    await page.locator('[data-test=version-maj]').click({ modifiers: ['Alt'] });
    await page.locator('[data-test=fenetre-reglages][data-volet=dev]').waitFor();
    for (const [v, textes] of Object.entries(VOLETS)) {
      await page.locator(`[data-test=volet-${v}]`).click();
      await page.locator(`[data-test=contenu-volet-${v}]`, { hasText: textes[i] }).waitFor();
      await capture(page, captures, `plus-de-reglages-${v}-${langue}`);
    }
    await page.locator('[data-test=volet-help]').click();
    await page.locator('[data-test=voir-regles]').click();
    await page.locator('[data-test=feuille-regles]').waitFor();
    await capture(page, captures, `plus-de-reglages-regles-${langue}`);
    await page.keyboard.press('Escape');
    await page.locator('[data-test=feuille-regles]').waitFor({ state: 'detached' });
  };
}

const ecrites = (page) => page.evaluate(() => window.__appels.filter((a) =>
  ['changer_preference', 'changer_reglage_compteur', 'changer_demarrage_avec_windows', 'musique_commande'].includes(a.cmd)
  || (a.cmd === 'api' && a.args.methode !== 'GET')));

// Raises "kavro-volet" until the window shows that panel: the settings' code, which listens for
// it, is a chunk loaded in the background after start, later on a busy machine.
async function ouvrirVolet(page, volet) {
  await page.waitForFunction((v) => {
    if (document.querySelector(`[data-test=fenetre-reglages][data-volet=${v}]`)) return true;
    window.dispatchEvent(new CustomEvent('kavro-volet', { detail: v }));
    return false;
  }, volet, { polling: 500, timeout: 60000 });
}

export const verifications = enJournee([
  ['main page: after a switch to English, the language controls show English before the preferences answer', async ({ page, adresse }) => {
    const { commandes } = await fixtures();
    await installerPontPrincipal(page, { commandes: { preferences: { ...commandes.preferences, langue: 'en' } } });
    // The reload of a language change: the choice is stored, the settings and the window reopen on their panels;
    // the preferences are held back, as a slow core would.
    await page.addInitScript(() => {
      localStorage.setItem('kavro.langue', 'en');
      sessionStorage.setItem('kavro.retour-langue', JSON.stringify({ volet: 'p-acc', fenetre: 'lang' }));
      const invoke = window.__KAVRO__.invoke;
      let liberer;
      const retenue = new Promise((r) => { liberer = r; });
      window.__liberer = () => liberer();
      window.__KAVRO__.invoke = (cmd, args) => (cmd === 'preferences' ? retenue.then(() => invoke(cmd, args)) : invoke(cmd, args));
    });
    await page.setViewportSize({ width: 1200, height: 760 });
    await page.goto(adresse + '/');
    const choix = async () => page.evaluate(() => ({
      ecran: document.querySelector('[data-test=langue] [aria-checked=true]')?.dataset.test ?? null,
      fenetre: document.querySelector('[data-test^=fenetre-langue-]:checked')?.dataset.test ?? null,
    }));
    await page.locator('[data-test=fenetre-langue-en]').waitFor();
    await page.locator('[data-test=langue]').waitFor();
    const avant = await choix();
    verifier(avant.ecran === 'langue-en' && avant.fenetre === 'fenetre-langue-en', `before the preferences: ${JSON.stringify(avant)}`);
    await page.evaluate(() => window.__liberer());
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
    const apres = await choix();
    verifier(apres.ecran === 'langue-en' && apres.fenetre === 'fenetre-langue-en', `after them: ${JSON.stringify(apres)}`);
  }],
  ['main page: settings, every panel and every window panel in French', chaquePanneau('fr')],
  ['main page: settings, every panel and every window panel in English', chaquePanneau('en')],

  ['main page: settings, under "Plus de réglages" only the window scrolls, not the panel behind it', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=settings:account', { width: 1100, height: 700 });
    await page.locator('[data-test=contenu-compte] [data-test=plus-de-reglages]').click();
    await page.locator('[data-test=volet-sound]').click();
    await page.locator('[data-test=contenu-volet-sound]').waitFor();
    const defilent = await page.evaluate(() => [...document.querySelectorAll('*')].filter((e) => {
      const s = getComputedStyle(e);
      return (/(auto|scroll)/.test(s.overflowY) && e.scrollHeight > e.clientHeight + 1) || (/(auto|scroll)/.test(s.overflowX) && e.scrollWidth > e.clientWidth + 1);
    }).map((e) => e.dataset.test ?? e.className));
    verifier(JSON.stringify(defilent) === JSON.stringify(['contenu-volet-sound']), `scrolling boxes: ${JSON.stringify(defilent)}`);
    await capture(page, captures, 'plus-de-reglages-sons-1100');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=fenetre-reglages]').waitFor({ state: 'detached' });
    verifier(await page.locator('[data-test=contenu-compte]').evaluate((e) => getComputedStyle(e).overflowY) === 'auto', 'the panel scrolls again once the window is closed');
  }],

  ['main page: settings, a refused start with the session puts the switch back with its toast', async ({ page, adresse, captures }) => {
    await installerPontPrincipal(page, {
      commandes: { demarrage_avec_windows: false, changer_demarrage_avec_windows: { $refus: 'Permission denied' } },
      serveur: FLAGS.serveur,
    });
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    await page.keyboard.press('Control+,');
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
    await page.locator('[data-test=panneau-compte]').click();
    const bouton = page.locator('[data-test=demarrage-session]');
    verifier(await bouton.getAttribute('aria-checked') === 'false', 'off at first');
    await bouton.click();
    await page.locator('[data-test=toast]', { hasText: 'Linux a refusé. Réessaie.' }).waitFor();
    verifier(await bouton.getAttribute('aria-checked') === 'false', 'the switch went back');
    await capture(page, captures, 'reglages-demarrage-refuse');
    const appels = await page.evaluate(() => window.__appels.filter((a) => a.cmd === 'changer_demarrage_avec_windows').map((a) => a.args));
    verifier(JSON.stringify(appels) === '[{"actif":true}]', JSON.stringify(appels));
  }],

  ['main page: settings, one switch in the window is one write; a server write reads again and writes nothing more', async ({ page, adresse }) => {
    // The season already marked seen: its mark would otherwise be written 2 s after start.
    const { commandes } = await fixtures();
    await installerPontPrincipal(page, { serveur: FLAGS.serveur, commandes: { preferences: { ...commandes.preferences, saisonVue: 4 } } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    await ouvrirVolet(page, 'alerts');
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
    await page.locator('[data-test=alerte-flamme]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'changer_preference'));
    await page.waitForTimeout(300);
    let e = await ecrites(page);
    verifier(JSON.stringify(e.map((a) => a.args)) === '[{"nom":"alerteFlamme","valeur":false}]', JSON.stringify(e));
    // Asking for a panel that is not one of the window's keeps the current one.
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-volet', { detail: 'idle' })));
    verifier(await page.locator('[data-test=fenetre-reglages]').getAttribute('data-volet') === 'alerts', 'idle ignored');

    await page.locator('[data-test=volet-privacy]').click();
    const lectures = await page.evaluate(() => window.__appels.filter((a) => a.cmd === 'api' && a.args.chemin === 'me' && a.args.methode === 'GET').length);
    await page.locator('[data-test=confidentialite-sites]').click();
    await page.locator('[data-test=feuille-hideSites]').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('[data-test=feuille-hideSites]').waitFor({ state: 'detached' });
    verifier((await ecrites(page)).length === 1, 'Escape wrote nothing');
    await page.locator('[data-test=confidentialite-sites]').click();
    await page.locator('[data-test=feuille-action]').click();
    await page.waitForFunction((n) => window.__appels.filter((a) => a.cmd === 'api' && a.args.chemin === 'me' && a.args.methode === 'GET').length > n, lectures);
    await page.waitForTimeout(300);
    e = await ecrites(page);
    verifier(e.length === 2 && e[1].args.chemin === 'me' && e[1].args.corps.shareApps === false, JSON.stringify(e));
  }],

  ...['fr', 'en'].map((langue) => [`main page: the Updates panel says a failed check, a new check, a failed install, a refused archive and a copy that cannot update (${langue})`,
    async ({ page, adresse, captures }) => {
      const en = langue === 'en';
      // A sentence of the core in French reads in the page's language.
      const injoignable = 'Kavro n\'a pas pu joindre le serveur de mise à jour. Vérifie ta connexion et réessaie.';
      const pasDemarre = 'La nouvelle version n\'a pas démarré, elle n\'a pas été installée. Ton app actuelle est conservée.';
      const base = { versionActuelle: '1.23.1', enLigne: null, disponible: false, verificationEnCours: false, installationEnCours: false,
        progression: '', erreur: null, derniereVerification: null, arrivee: null, autoPrend: false, installation: 'utilisateur', retour: null };
      const offerte = { version: '1.24.0', notes: '- Faster sync', notesFr: null, url: null, date: null, sha256: null, signature: null };
      const ouvrir = async (etatMaj, autres = {}) => {
        await installerPontPrincipal(page, { commandes: { etat_maj: { ...base, ...etatMaj }, ...autres } });
        // French light at 1100×700, English dark at 1920×1080.
        await page.setViewportSize(en ? { width: 1920, height: 1080 } : { width: 1100, height: 700 });
        await page.emulateMedia({ colorScheme: en ? 'dark' : 'light' });
        await page.goto(`${adresse}/?lang=${langue}`);
        await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
        await ouvrirVolet(page, 'updates');
        await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
      };
      // Drawn above everything: the point at its middle belongs to it.
      const auDessus = (selecteur) => page.evaluate((s) => {
        const e = document.querySelector(s);
        const r = e.getBoundingClientRect();
        return e.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2));
      }, selecteur);

      // 1. The check failed: said with its reason, in the page's language, and a retry.
      await ouvrir({ erreur: injoignable }, { verifier_maj: { $refus: injoignable } });
      const echec = await texte(page, '[data-test=echec-verification]');
      verifier(echec.includes(en ? 'Kavro couldn’t check for updates.' : 'Kavro n\'a pas pu chercher de mise à jour.'), echec);
      verifier(echec.includes(en ? 'Kavro could not reach the update server.' : 'Kavro n\'a pas pu joindre le serveur'), echec);
      verifier(!(await texte(page, '[data-test=maj]')).includes(en ? 'You’re up to date' : 'Tu es à jour'), 'never "up to date" after a failed check');
      await page.locator('[data-test=verifier-maj]', { hasText: en ? 'Try again' : 'Réessayer' }).click();
      await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'verifier_maj'));
      await page.locator('[data-test=echec-verification]').waitFor();
      await capture(page, captures, `plus-de-reglages-maj-echec-verification-${langue}`);

      // 1b. A new check after the failed one shows the checking state alone, until it ends.
      await page.evaluate(() => {
        const invoke = window.__KAVRO__.invoke;
        window.__KAVRO__.invoke = (cmd, args) => {
          if (cmd !== 'verifier_maj') return invoke(cmd, args);
          window.__appels.push({ cmd, args });
          return new Promise((_, refuser) => { window.__finirVerification = refuser; });
        };
      });
      await page.locator('[data-test=verifier-maj]', { hasText: en ? 'Try again' : 'Réessayer' }).click();
      await page.locator('[data-test=etat-verification]', { hasText: en ? 'Checking…' : 'Vérification…' }).waitFor();
      verifier(await page.locator('[data-test=echec-verification]').count() === 0, 'no red box while checking');
      const pendant = await texte(page, '[data-test=maj]');
      verifier(!pendant.includes(en ? 'Kavro could not reach' : 'joindre le serveur'), `no old reason while checking: ${pendant}`);
      await capture(page, captures, `plus-de-reglages-maj-nouvelle-verification-${langue}`);
      await page.evaluate((t) => window.__finirVerification(t), injoignable);
      await page.locator('[data-test=echec-verification]').waitFor();

      // 2. The install failed: its reason in the panel, above the veil, until the next action; no toast.
      await ouvrir({ enLigne: offerte, disponible: true }, { installer_maj: { $refus: pasDemarre } });
      verifier((await texte(page, '[data-test=sortie-maj]')) === (en ? 'You have 1.23.1.' : 'Tu as la 1.23.1.'), 'no "Released ." without a date');
      await page.locator('[data-test=installer-maj]').click();
      await page.locator('[data-test=erreur-installation]').waitFor();
      const installation = await texte(page, '[data-test=erreur-installation]');
      verifier(installation.includes(en ? 'The update didn’t install.' : 'La mise à jour ne s\'est pas installée.'), installation);
      verifier(installation.includes(en ? 'The new version did not start' : 'La nouvelle version n\'a pas démarré'), installation);
      verifier(await auDessus('[data-test=erreur-installation]'), 'the error is drawn above the window\'s veil');
      verifier(await page.locator('[data-test=toast]').count() === 0, 'no toast under the veil');
      verifier((await texte(page, '[data-test=installer-maj]')) === (en ? 'Try again' : 'Réessayer'), 'retry');
      await page.waitForTimeout(3000);  // longer than a toast lives
      verifier(await page.locator('[data-test=erreur-installation]').count() === 1, 'still said');
      await capture(page, captures, `plus-de-reglages-maj-echec-installation-${langue}`);

      // 2b. The archive was refused for what it holds: said, and that release is not offered again.
      const refuse = 'Cette mise à jour contient des fichiers que Kavro n\'accepte pas, elle n\'a pas été installée. Ton app actuelle est conservée.';
      await ouvrir({ enLigne: offerte, disponible: true, erreur: refuse, archiveRefusee: { version: '1.24.0' } });
      const rejetee = await texte(page, '[data-test=archive-refusee]');
      verifier(rejetee === (en ? 'Kavro 1.24.0 was refused: it holds files Kavro does not accept. You still have 1.23.1.'
        : 'Kavro 1.24.0 a été refusé : il contient des fichiers que Kavro n\'accepte pas. Tu as toujours la 1.23.1.'), rejetee);
      const panneau = await texte(page, '[data-test=maj]');
      verifier(!panneau.includes(en ? 'is ready' : 'est prêt'), `not offered as ready: ${panneau}`);
      verifier(await page.locator('[data-test=installer-maj]').count() === 0, 'no install button for that release');
      verifier((await texte(page, '[data-test=verifier-maj]')) === (en ? 'Check again' : 'Vérifier encore'), 'a new check only');

      // 2c. Refused as damaged (as the core keeps it across restarts): said so.
      await ouvrir({ enLigne: offerte, disponible: true, archiveRefusee: { version: '1.24.0', raison: 'abimee' } });
      const abimee = await texte(page, '[data-test=archive-refusee]');
      verifier(abimee === (en ? 'Kavro 1.24.0 was refused: its archive is damaged. You still have 1.23.1.'
        : 'Kavro 1.24.0 a été refusé : son archive est abîmée. Tu as toujours la 1.23.1.'), abimee);

      // 2d. Short of room on the disk: the need and the room under the headline, one apostrophe form in the box.
      const place = en
        ? 'There is not enough free space for this update: it needs 75.1 MiB and 3.0 MiB is free. Kavro keeps room for your data and tries again later.'
        : 'Il n\'y a pas assez d\'espace libre pour cette mise à jour : il lui faut 75,1 Mio et 3,0 Mio est libre. Kavro garde de la place pour tes données et réessaie plus tard.';
      await ouvrir({ enLigne: offerte, disponible: true, erreur: place });
      const boite = await texte(page, '[data-test=erreur-installation]');
      verifier(boite.includes(place), boite);
      verifier(en || !boite.includes('\u2019'), `one apostrophe form in the box: ${boite}`);
      await capture(page, captures, `plus-de-reglages-maj-archive-refusee-${langue}`);

      // 3. A copy the system manages: said, no button, and no claim that it checks.
      await ouvrir({ enLigne: offerte, disponible: true, installation: 'systeme' });
      const sans = await texte(page, '[data-test=sans-maj]');
      verifier(sans.includes(en ? 'This copy of Kavro is managed by your system' : 'Cette copie de Kavro est gérée par ton système'), sans);
      verifier(await page.locator('[data-test=maj] button').count() === 0, 'no button');
      verifier(await page.locator('[data-test=maj] .pied').count() === 0, 'no footer saying it checks every 10 minutes');
      await capture(page, captures, `plus-de-reglages-maj-systeme-${langue}`);

      // 4. A build folder: the Account panel's Version line says what the Updates panel says.
      await ouvrir({ installation: 'construction' });
      const construction = await texte(page, '[data-test=sans-maj]');
      verifier(construction.includes(en ? 'run from a build folder' : 'dossier de construction'), construction);
      await page.locator('[data-test=fermer-fenetre]').click();
      await page.keyboard.press('Control+,');
      await page.locator('[data-test=panneau-compte]').click();
      const ligneVersion = await texte(page, '[data-test=contenu-compte] [data-test=version]');
      verifier(!ligneVersion.includes(en ? 'Up to date' : 'À jour'), `never "up to date" where nothing updates: ${ligneVersion}`);
      verifier(ligneVersion.includes(en ? 'Not updated here' : 'Pas de mise à jour ici'), ligneVersion);
      await page.locator('[data-test=contenu-compte] [data-test=voir-maj]').click();
      await page.locator('[data-test=fenetre-reglages][data-volet=updates]').waitFor();
      verifier(!(await page.evaluate(() => window.__appels.some((a) => a.cmd === 'verifier_maj'))), 'no check asked where nothing updates');
    }]),

  ...['fr', 'en'].map((langue) => [`main page: the Updates panel before any check, and a check ending while it is open (${langue})`,
    async ({ page, adresse, captures }) => {
      const en = langue === 'en';
      const base = { versionActuelle: '1.23.1', enLigne: null, disponible: false, verificationEnCours: false, installationEnCours: false,
        progression: '', erreur: null, derniereVerification: null, arrivee: null, autoPrend: false, installation: 'utilisateur', retour: null };
      // What the core says of a check, in the language chosen (the page's here).
      const sansReponse = en ? 'The update server could not say whether there is an update. Please try again later.'
        : 'Le serveur de mise à jour n\'a pas pu dire s\'il y a une mise à jour. Réessaie plus tard.';
      // The core's state changes: etat_maj answers the new state and "etat-maj" is said.
      const changer = (etat) => page.evaluate((e) => {
        window.__reponses.etat_maj = e;
        window.__emettre('etat-maj', e);
      }, { ...base, ...etat });
      const ligne = () => texte(page, '[data-test=maj]');
      const aJour = en ? 'You’re up to date' : 'Tu es à jour';

      await installerPontPrincipal(page, { commandes: { etat_maj: base } });
      await page.emulateMedia({ colorScheme: en ? 'dark' : 'light' });
      await page.goto(`${adresse}/?lang=${langue}`);
      await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
      await ouvrirVolet(page, 'updates');
      await page.locator('[data-test=reglages][data-lu="1"]').waitFor();

      // 1. Before the first check ends: said so, never "up to date".
      const avant = await texte(page, '[data-test=etat-verification]');
      verifier(avant === (en ? 'Kavro hasn’t checked for updates yet.' : 'Kavro n\'a pas encore cherché de mise à jour.'), avant);
      verifier(!(await ligne()).includes(aJour), 'no "up to date" before a check');
      await capture(page, captures, `plus-de-reglages-maj-jamais-${langue}`);

      // 2. The automatic check starts, then fails, while the panel is open.
      await changer({ verificationEnCours: true });
      await page.locator('[data-test=etat-verification]', { hasText: en ? 'Checking…' : 'Vérification…' }).waitFor();
      await changer({ erreur: sansReponse });
      await page.locator('[data-test=echec-verification]').waitFor();
      const echec = await texte(page, '[data-test=echec-verification]');
      verifier(echec.includes(en ? 'Kavro couldn’t check for updates.' : 'Kavro n\'a pas pu chercher de mise à jour.'), echec);
      verifier(echec.includes(sansReponse), echec);
      verifier(!/download|fichier/i.test(echec), `a failed check speaks of no download: ${echec}`);
      // One apostrophe in the French box.
      if (!en) verifier(!(await ligne()).includes('’'), await ligne());
      await capture(page, captures, `plus-de-reglages-maj-echec-en-direct-${langue}`);

      // 3. The next check succeeds while the panel is open: the error goes, the time comes.
      const maintenant = await page.evaluate(() => Math.floor(Date.now() / 1000));
      await changer({ derniereVerification: maintenant, enLigne: { version: '1.23.1', notes: null, notesFr: null, url: null, date: null, sha256: null, signature: null } });
      await page.locator('[data-test=etat-verification]', { hasText: aJour }).waitFor();
      verifier(await page.locator('[data-test=echec-verification]').count() === 0, 'the old error is gone');
      const heure = await page.evaluate((s) => {
        const d = new Date(s * 1000);
        return { h: d.getHours(), m: String(d.getMinutes()).padStart(2, '0') };
      }, maintenant);
      const ajour = await texte(page, '[data-test=etat-verification]');
      verifier(ajour.includes(en ? `${heure.h}:${heure.m}` : `${heure.h}\u00A0h\u00A0${heure.m}`), ajour);

      // 4. Closed, a check fails; opened again, the panel says the last state, not the one it showed.
      await page.locator('[data-test=fermer-fenetre]').click();
      await page.locator('[data-test=fenetre-reglages]').waitFor({ state: 'detached' });
      await changer({ derniereVerification: maintenant, erreur: sansReponse });
      await ouvrirVolet(page, 'updates');
      await page.locator('[data-test=echec-verification]').waitFor();
      verifier(!(await ligne()).includes(aJour), await ligne());
    }]),

  ['main page: settings, the distracting sites are sent once, 600 ms after the last key', async ({ page, adresse }) => {
    await installerPontPrincipal(page, {});
    await page.goto(adresse + '/?page=set');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    await page.keyboard.press('Control+,');
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
    await page.locator('[data-test=panneau-alarme]').click();
    const zone = page.locator('[data-test=sites-distrayants]');
    await zone.fill('');
    await zone.pressSequentially('x.com, tiktok.com', { delay: 20 });
    await page.waitForTimeout(900);
    const e = (await ecrites(page)).filter((a) => a.cmd === 'changer_reglage_compteur');
    verifier(e.length === 1 && e[0].args.valeur === 'x.com, tiktok.com', JSON.stringify(e));
  }],

  ['main page: settings, export says done only once the shell wrote the file', async ({ page, adresse }) => {
    await installerPontPrincipal(page, {});
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    await page.keyboard.press('Control+,');
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
    await page.locator('[data-test=panneau-compte]').click();
    await page.locator('[data-test=bouton-exporter]').click();
    await page.waitForTimeout(300);
    verifier(await page.locator('[data-test=export-etat]').count() === 0, 'nothing said before the shell answers');
    await page.evaluate(() => window.__emettre('telechargement', { fichier: '/home/x/Téléchargements/Kavro-export.json', ok: false, erreur: 'Permission denied' }));
    const t = await texte(page, '[data-test=export-etat]');
    verifier(t.includes('n’a pas pu être écrit') && t.includes('Permission denied'), t);
    await page.locator('[data-test=bouton-exporter]').click();
    await page.waitForTimeout(100);
    await page.evaluate(() => window.__emettre('telechargement', { fichier: '/home/x/Téléchargements/Kavro-export-2.json', ok: true, erreur: null }));
    await page.locator('[data-test=export-etat][data-ok="1"]', { hasText: 'Kavro-export-2.json' }).waitFor();
  }],
]);
