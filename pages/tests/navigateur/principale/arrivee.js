// The arrival flow and the entry flow: each step drawn, the account step, the souris dial.
import { apercu, capture, installerPontPrincipal, texte, verifier } from './aide.js';

const ligne = (page) => texte(page, '[data-test=ligne-etape]');

export const verifications = [
  // Once a job is picked, "Ton métier" clipped its apps row by a few pixels and scrolled with a
  // bar in the middle of the window: the step fits, and its scrolling box spans the window.
  ...[[1100, 700], [1200, 760]].map(([l, h]) => [`main page: arrival "Ton métier" with a job picked fits ${l}×${h}`, async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?etat=nouveau&fige=1', { width: l, height: h });
    await page.locator('[data-test=arrivee][data-etape=ob1]').waitFor();
    await page.locator('.famille .puce').first().click();
    await page.getByRole('heading', { name: 'Tes apps de travail' }).waitFor();
    const r = await page.evaluate(() => {
      const c = document.querySelector('[data-test=contenu-arrivee]');
      return { deborde: c.scrollHeight - c.clientHeight, contenu: c.getBoundingClientRect().width, arrivee: document.querySelector('[data-test=arrivee]').getBoundingClientRect().width };
    });
    verifier(r.deborde <= 0, `the step overflows by ${r.deborde} px`);
    verifier(r.contenu >= r.arrivee * 0.9, `the scrolling box is ${r.contenu} px wide in ${r.arrivee}`);
    await capture(page, captures, `arrivee-ob1-metier-${l}`);
  }]),

  ['main page: each arrival step, from the job to the account', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?etat=nouveau&fige=1');
    await page.locator('[data-test=arrivee][data-etape=ob1]').waitFor();
    verifier((await ligne(page)).startsWith('Étape 1 sur 5, moins de 2 minutes en tout'), await ligne(page));
    verifier(await page.locator('[data-test=suivant]').isDisabled(), 'next before a job');
    await page.locator('[data-test=recherche-metier]').fill('dév');
    await page.getByRole('button', { name: /Développeur/ }).first().click();
    // With 37 developers in game today (10 are needed), the job has its own lobby, named one way on the step.
    verifier((await ligne(page)).includes('Développeur : lobby des développeurs'), await ligne(page));
    const lobby = await texte(page, '[data-test=lobby-metier]');
    verifier(lobby.startsWith('Lobby des développeurs · '), lobby);
    await capture(page, captures, 'arrivee-ob1');
    await page.locator('[data-test=suivant]').click();
    await page.locator('[data-test=arrivee][data-etape=ob2]').waitFor();
    verifier((await ligne(page)).includes('8\u00a0h par jour, 5 jours sur 7'), await ligne(page));
    verifier((await texte(page, '[data-test=arrivee]')).includes('Ce qui te vole du temps'), 'stealers folded into ob2');
    await capture(page, captures, 'arrivee-ob2');
    await page.locator('[data-test=suivant]').click();
    await page.locator('[data-test=arrivee][data-etape=ob6]').waitFor();
    verifier((await ligne(page)).includes('Rien à autoriser sur PC'), await ligne(page));
    await capture(page, captures, 'arrivee-ob6');
    await page.locator('[data-test=suivant]').click();
    await page.locator('[data-test=arrivee][data-etape=ob7]').waitFor();
    verifier((await ligne(page)).includes('Ton compte vient juste après.'), await ligne(page));
    await page.getByRole('button', { name: /J'ai un code/ }).click();
    await page.locator('[data-test=suivant]').click();
    await page.locator('[data-test=erreur-clan]', { hasText: 'Colle le code de ton clan' }).waitFor();
    await page.locator('[data-test=code-clan]').fill(' forge-123 ');
    await capture(page, captures, 'arrivee-ob7');
    await page.locator('[data-test=suivant]').click();
    await page.locator('[data-test=arrivee][data-etape=compte]').waitFor();
    await page.locator('[data-test=prenom]').fill('Léa');
    await page.locator('[data-test=email]').fill('lea@exemple');
    await page.locator('[data-test=mdp]').fill('court');
    await page.locator('[data-test=creer-compte]').click();
    await page.locator('[data-test=erreur-compte]', { hasText: 'Vérifie cet e-mail' }).waitFor();
    verifier(await page.locator('[data-test=prenom]').inputValue() === 'Léa', 'the typed name stayed');
    await capture(page, captures, 'arrivee-compte');
  }],

  // The clan name field said "22 characters" and counted UTF-16 units: 11 emoji filled it.
  ['main page: a clan name field takes 22 letters, an emoji or a flag counting one', async ({ page, adresse }) => {
    await apercu(page, adresse, '?page=entree:creer&fige=1');
    const champ = page.locator('[data-test=entree] input.champ');
    await champ.waitFor();
    for (const [tape, attendu] of [['🔥'.repeat(23), '🔥'.repeat(22)], ['🇫🇷'.repeat(12) + 'Café Crème', '🇫🇷'.repeat(12) + 'Café Crème'], ['Les Infatigables du Lundi', 'Les Infatigables du Lu']]) {
      await champ.fill(tape);
      const valeur = await champ.inputValue();
      verifier(valeur === attendu, `${tape} → ${valeur}`);
    }
  }],

  ['main page: the sign-in and forgotten-password views of the arrival', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?etat=nouveau&fige=1');
    await page.locator('[data-test=deja-un-compte]').click();
    await page.locator('[data-test=compte][data-vue=connexion]').waitFor();
    await capture(page, captures, 'arrivee-connexion');
    await page.getByRole('button', { name: 'Mot de passe oublié ?' }).click();
    await page.locator('[data-test=compte][data-vue=oubli]').waitFor();
    await capture(page, captures, 'arrivee-oubli');
  }],

  ['main page: app mode, a sign-in failure keeps the typed values and says why; success closes the arrival', async ({ page, adresse }) => {
    await installerPontPrincipal(page, {
      commandes: { etat_compte: { connecte: false, serveur: 'https://kavro.app' }, connexion: { ok: false, statut: 401, erreur: 'no' } },
    });
    await page.goto(adresse + '/');
    await page.locator('[data-test=arrivee]').waitFor();
    await page.locator('[data-test=deja-un-compte]').click();
    await page.locator('[data-test=connexion-email]').fill('camille@example.com');
    await page.locator('[data-test=connexion-mdp]').fill('mauvais-mdp');
    await page.locator('[data-test=me-connecter]').click();
    await page.locator('[data-test=erreur-compte]', { hasText: 'Mauvais e-mail ou mot de passe.' }).waitFor();
    verifier(await page.locator('[data-test=connexion-email]').inputValue() === 'camille@example.com', 'email kept');
    const appel = await page.evaluate(() => window.__appels.find((a) => a.cmd === 'connexion').args);
    verifier(appel.email === 'camille@example.com' && appel.motDePasse === 'mauvais-mdp', JSON.stringify(appel));
  }],

  ['main page: app mode without a server, in English: the sign-up says Kavro isn’t answering, keeps what was typed and waits', async ({ page, adresse, captures }) => {
    const horsLigne = { erreur: 'Could not connect to server', statut: null, raison: null, inconnue: false };
    await installerPontPrincipal(page, {
      commandes: {
        etat_compte: { connecte: false, serveur: '', horsLigne: true, raisonHorsLigne: 'network' },
        inscription: { ok: false, erreur: 'Could not connect to server', raison: null, statut: null, attendre: null, clan: null, clan_en_attente: null },
      },
    });
    // No server answers: every call of the api command fails without a status.
    await page.addInitScript((refus) => {
      const invoke = window.__KAVRO__.invoke;
      window.__KAVRO__.invoke = (cmd, args) => (cmd === 'api' ? (window.__appels.push({ cmd, args }), Promise.reject(refus)) : invoke(cmd, args));
    }, horsLigne);
    await page.setViewportSize({ width: 1200, height: 760 });
    await page.goto(adresse + '/?lang=en');
    await page.locator('[data-test=arrivee][data-etape=ob1]').waitFor();
    await page.locator('[data-test=recherche-metier]').fill('dev');
    await page.getByRole('button', { name: /Developer/ }).first().click();
    for (const etape of ['ob2', 'ob6', 'ob7', 'compte']) {
      await page.locator('[data-test=suivant]').click();
      await page.locator(`[data-test=arrivee][data-etape=${etape}]`).waitFor();
    }
    await page.locator('[data-test=prenom]').fill('Léa');
    await page.locator('[data-test=email]').fill('lea@example.com');
    await page.locator('[data-test=mdp]').fill('un-long-mot-de-passe');
    await page.locator('[data-test=creer-compte]').click();
    await page.locator('[data-test=erreur-compte]', { hasText: 'Kavro isn’t answering. Check your connection, then try again.' }).waitFor();
    await capture(page, captures, 'arrivee-compte-hors-ligne-en');
    verifier(await page.locator('[data-test=arrivee][data-etape=compte]').count() === 1, 'the arrival stays on the account step');
    verifier(await page.locator('[data-test=prenom]').inputValue() === 'Léa' && await page.locator('[data-test=email]').inputValue() === 'lea@example.com', 'what was typed stays');
    const appels = await page.evaluate(() => window.__appels.map((a) => a.cmd));
    verifier(appels.filter((c) => c === 'inscription').length === 1 && !appels.includes('session'), `one sign-up sent, no session started: ${appels.join(', ')}`);
  }],

  ['main page: entry flow souris, the dial follows the played statuses', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { commandes: { etat_compteur: { sessionEnCours: false, progressionDemarrage: 0 } } });
    await page.addInitScript(() => localStorage.setItem('v2.updateIntro.seenEdition', '1'));
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    await page.evaluate(() => window.__emettre('ouvrir-page', 'entree:souris'));
    await page.locator('[data-test=entree][data-etape=souris]').waitFor();
    const dire = () => texte(page, '[data-test=texte-souris]');
    verifier((await dire()) === 'Bouge la souris pour commencer.', await dire());
    await page.evaluate(() => window.__emettre('compteur', { sessionEnCours: false, progressionDemarrage: 12 }));
    await page.locator('[data-test=cadran][data-progression="12"]').waitFor();
    verifier((await dire()).includes('Encore 8 s sans t’arrêter.'), await dire());
    await capture(page, captures, 'entree-souris');
    await page.evaluate(() => window.__emettre('compteur', { sessionEnCours: false, progressionDemarrage: 0 }));
    await page.locator('[data-test=texte-souris]', { hasText: 'Tu t’es arrêté' }).waitFor();
    await page.evaluate(() => window.__emettre('compteur', { sessionEnCours: true, progressionDemarrage: 20 }));
    await page.locator('[data-test=texte-souris]', { hasText: 'Ça compte.' }).waitFor();
  }],

  ...['accueil', 'rejoindre', 'regles', 'epingler', 'objectif', 'connexion'].map((etape) => [`main page: entry flow step ${etape}`, async ({ page, adresse, captures }) => {
    await apercu(page, adresse, `?page=entree:${etape}&fige=1`);
    await page.locator(`[data-test=entree][data-etape=${etape}]`).waitFor();
    verifier((await page.locator('[data-test=cadre-simple] [data-test^=onglet-]').count()) === 0, 'tabs in the entry frame');
    await capture(page, captures, `entree-${etape}`);
  }]),
];
