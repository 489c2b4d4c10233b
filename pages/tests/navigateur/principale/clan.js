// The clan screen, the profile and the share cards: preview screenshots, and app
// mode against the fixture bridge (scripted replies where a check needs them).
import { writeFile } from 'node:fs/promises';
import {
  apercu, avant, capture, couperALaFin, encreDuTexte, enJournee, fixtures, installerPontPrincipal, maintenant, ouSontLesMorceaux, verifier,
} from './aide.js';

const refus = (statut, erreur = 'boom', raison = null) => ({ $refus: { erreur, statut, raison, inconnue: false } });
const appelsDe = (page, cmd) => page.evaluate((c) => window.__appels.filter((a) => a.cmd === c).map((a) => a.args), cmd);
const postes = (page, chemin) => page.evaluate((c) => window.__appels.filter((a) => a.cmd === 'api' && a.args.methode === 'POST' && a.args.chemin === c).map((a) => a.args.corps), chemin);

// The width and height of a PNG from its bytes (base64).
function taillePng(base64) {
  const b = Buffer.from(base64, 'base64');
  verifier(b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])), 'a PNG signature');
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

async function ouvrirClan(page, adresse, options = {}) {
  await page.setViewportSize({ width: 1200, height: 760 });
  await installerPontPrincipal(page, options);
  await page.goto(adresse + '/');
  await page.locator('[data-test=puce-profil]', { hasText: 'Camille Durand' }).waitFor();
  await page.keyboard.press('Control+2');
  await page.locator('[data-test=ligne-membre]').first().waitFor();
}

export const verifications = enJournee([
  ['main page: clan board in preview: rows, rival card, chat, and the drawer', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=clan');
    await page.locator('[data-test=ligne-membre]').first().waitFor();
    verifier(await page.locator('[data-test=ligne-membre]').count() === 5, 'five rows');
    verifier((await page.locator('[data-test=carte-rivale]').innerText()).includes('DES CLANS'), 'the rival card');
    await capture(page, captures, 'principale-clan-tableau');
    await page.locator('[data-code=LEA00002] button.corps').click();
    await page.locator('[data-test=tiroir]').getByText('Toi contre Léa Martin · lea-m cette semaine').or(page.locator('[data-test=tiroir]').getByText('Toi contre Léa Martin cette semaine')).first().waitFor();
    await page.waitForTimeout(300);
    await capture(page, captures, 'principale-clan-tiroir');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=tiroir]').waitFor({ state: 'detached' });
  }],

  ['main page: a board row\'s hover card covers the rows below it, their avatars and tags, in English', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=clan&lang=en');
    const lignes = page.locator('[data-test=ligne-membre]');
    await lignes.first().waitFor();
    for (let i = 0; i < await lignes.count(); i++) {
      await lignes.nth(i).hover();
      const dessous = await lignes.nth(i).evaluate((li) => {
        const carte = li.querySelector('.survol');
        carte.style.pointerEvents = 'auto'; // the card lets the pointer through; here it must answer elementFromPoint
        const c = carte.getBoundingClientRect();
        const caches = [];
        for (const autre of [...li.parentElement.querySelectorAll('[data-test=ligne-membre]')].filter((x) => x !== li)) {
          for (const e of autre.querySelectorAll('.tag, .avatar, .avatar *')) {
            const r = e.getBoundingClientRect();
            const x = (Math.max(r.left, c.left) + Math.min(r.right, c.right)) / 2;
            const y = (Math.max(r.top, c.top) + Math.min(r.bottom, c.bottom)) / 2;
            if (x > c.left + 2 && x < c.right - 2 && y > c.top + 2 && y < c.bottom - 2 && !carte.contains(document.elementFromPoint(x, y))) caches.push(e.className);
          }
        }
        carte.style.pointerEvents = '';
        return { caches, texte: carte.innerText };
      });
      verifier(!dessous.caches.length, `row ${i}: the card is under ${dessous.caches.join(', ')}`);
      verifier(!/[àâçéèêîôûœ]|\b(du|sur|dernier|depuis)\b/i.test(dessous.texte), `row ${i}: the card in English: ${dessous.texte}`);
    }
    await lignes.first().hover();
    await capture(page, captures, 'principale-clan-survol-en');
  }],
  ['main page: clan previews: the chat view, no clan, a full house clan, 61 members', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=clan');
    await page.getByRole('button', { name: 'Tout voir' }).click();
    await page.locator('[data-test=message]').first().waitFor();
    await capture(page, captures, 'principale-clan-chat');
    await apercu(page, adresse, '?page=clan&etat=sans-clan');
    await page.locator('[data-test=liste-clans], [data-test=cadre-identite-clan]').first().waitFor();
    await capture(page, captures, 'principale-clan-sans-clan');
    await apercu(page, adresse, '?page=clan&etat=maison-pleine');
    await page.locator('[data-test=faits-clan]', { hasText: '20 membres sur 20' }).waitFor();
    verifier((await page.locator('[data-test=faits-clan]').innerText()).includes('Complet'), 'a full house clan');
    verifier((await page.locator('[data-test=arrivee-maison]').innerText()).startsWith('Tu entres dans Maison 7 : 20 joueurs'), 'the arrival line');
    await capture(page, captures, 'principale-clan-maison');
    await apercu(page, adresse, '?page=clan&etat=61-membres');
    await page.locator('[data-test=voir-la-suite]').waitFor();
    verifier(await page.locator('[data-test=ligne-membre]').count() === 60, '60 rows');
    verifier((await page.locator('[data-test=voir-la-suite]').innerText()).includes('1 autre membre'), '"1 autre membre"');
    await page.locator('[data-test=voir-la-suite]').click();
    verifier(await page.locator('[data-test=ligne-membre]').count() === 61, 'all 61 after one click');
  }],

  ['main page: a kicked member still listed keeps the sheet and its text', async ({ page, adresse }) => {
    await ouvrirClan(page, adresse, { serveur: { 'POST clan-kick': { ok: true } } });
    await page.locator('[data-code=NIN00004] button.corps').click();
    await page.locator('[data-test=retirer-membre]').click();
    await page.locator('[data-test=confirmer-retrait]').click();
    await page.locator('[data-test=erreur-feuille]', { hasText: 'Nina Petit est encore dans le clan. Réessaie.' }).waitFor();
    verifier(await page.locator('[data-test=feuille-retrait]').isVisible(), 'the sheet stays open');
    verifier((await postes(page, 'clan-kick')).length === 1, 'one kick posted');
    verifier(await page.locator('[data-code=NIN00004]').count() === 1, 'the member stays listed');
  }],

  ['main page: one Escape closes the removal sheet alone, the next the member drawer', async ({ page, adresse }) => {
    await ouvrirClan(page, adresse);
    await page.locator('[data-code=NIN00004] button.corps').click();
    await page.locator('[data-test=retirer-membre]').click();
    await page.locator('[data-test=feuille-retrait]').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('[data-test=feuille-retrait]').waitFor({ state: 'detached' });
    await page.waitForTimeout(200);
    verifier(await page.locator('[data-test=tiroir]').isVisible(), 'the drawer stays under the closed sheet');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=tiroir]').waitFor({ state: 'detached' });
  }],

  ['main page: a chat message and a clan name made of markup show as text', async ({ page, adresse, captures }) => {
    const piege = '<img src=x onerror="window.__piege=1"><b>gras</b>';
    await ouvrirClan(page, adresse, {
      serveur: {
        'GET clan-chat': [{ id: 9, name: 'Léa <i>Martin</i>', code: 'LEA00002', text: piege, createdAt: Math.floor(maintenant() / 1000) - 60 }],
        'GET api/clan/look': { name: '<script>alert(1)</script>Forge', motto: '<u>devise</u>', entry: 'cand' },
      },
    });
    await page.locator('[data-test=texte-message]', { hasText: '<b>gras</b>' }).waitFor();
    verifier((await page.locator('[data-test=texte-message]').first().innerText()) === piege, 'the message as text');
    verifier((await page.locator('[data-test=nom-clan]').innerText()) === '<script>alert(1)</script>Forge', 'the clan name as text');
    verifier(await page.locator('[data-test=chat] img, [data-test=chat] b:text("gras"), [data-test=tete-clan] script').count() === 0, 'no element from the markup');
    verifier((await page.locator('[data-test=chat] h2').innerText()).toLowerCase().includes('<script>'), 'the chat head names the clan as text');
    verifier(await page.evaluate(() => window.__piege === undefined), 'nothing ran');
    await capture(page, captures, 'principale-clan-balisage');
  }],

  // A name written right to left carried the figures after it to its other side: "à 1 h 58 de 3 · عبد… e la
  // semaine dernière", "13 · عبد… h 33" in the chat, "3 16 عبد… h 00" on the story card's podium and in its picture.
  ['main page: a right-to-left name keeps the figures beside it in place: board footer, chat, story card and its picture', async ({ page, adresse, captures }) => {
    const arabe = 'عبد الله';
    const ligne = (code, name, h, extra = {}) => ({ code, name, seconds: h * 3600, periodRealSeconds: h * 3600, liveState: 'working', liveSince: Math.floor(maintenant() / 1000) - 600, ...extra });
    await ouvrirClan(page, adresse, {
      serveur: {
        'GET clan-board': [ligne('ABD00009', arabe, 20), ligne('MOI00001', 'Camille Durand', 18, { isMe: true, lastWeekRank: 3 }), ligne('HUG00003', 'Hugo Bernard', 16)],
        'GET clan-chat': [{ id: 9, name: arabe, code: 'ABD00009', text: 'يلا', createdAt: Math.floor(maintenant() / 1000) - 60 }],
      },
      commandes: { enregistrer_image: '/home/camille/Images/Kavro/Kavro-Camille-Durand-clan-story.png' },
    });
    const ou = (selecteur, morceaux) => ouSontLesMorceaux(page, selecteur, morceaux);

    await page.locator('[data-test=ligne-joueur]').waitFor();
    const pied = await ou('[data-test=ligne-joueur]', ['2 h 00', arabe, '3e']);
    avant(pied, '2 h 00', arabe, 'board footer');
    avant(pied, arabe, '3e', 'board footer');
    const chat = await ou('[data-test=chat] .auteur', [arabe, ' · ']);
    avant(chat, arabe, ' · ', 'chat head');

    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-partager', { detail: 'clan' })));
    await page.locator('[data-test=format-story]').click();
    for (const sel of ['[data-test=partage] [data-test=carte-image] .podium span', '[data-test=carte-image] .podium span']) {
      const podium = await ou(sel, ['1', arabe, '20 h 00']);
      avant(podium, '1', arabe, `podium ${sel}`);
      avant(podium, arabe, '20 h 00', `podium ${sel}`);
    }
    // The picture is drawn from the card's own text: the name goes to it between isolates.
    const texteCarte = await page.evaluate(() => [...document.querySelectorAll('[data-test=carte-image] .podium')].map((e) => e.textContent).join('|'));
    verifier(texteCarte.includes(`\u2068${arabe}\u2069`), `the card's podium isolates the name: ${JSON.stringify(texteCarte)}`);
    await page.locator('[data-test=enregistrer-image]').click();
    await page.locator('[data-test=message-partage]', { hasText: 'Enregistrée dans Images › Kavro.' }).waitFor({ timeout: 20000 });
    const [envoi] = await appelsDe(page, 'enregistrer_image');
    await writeFile(`${captures}/principale-carte-droite-a-gauche.png`, Buffer.from(envoi.png, 'base64'));
    await capture(page, captures, 'principale-clan-droite-a-gauche');
  }],

  // A long name written right to left read "LE CHAT DE ١ للمبرمجين…" (its last word, then "…"), the same in the
  // left column; the head's name lost the bottom of its letters into the motto and stood against the buttons,
  // away from the crest; the story card's second line was cut at the baseline.
  ['main page: a long right-to-left clan name: cut at its own end, its letters whole, on the crest\'s side', async ({ page, adresse, captures }) => {
    const nom = '١ للمبرمجين العرب الأوائل';
    const devise = 'نعمل بجد كل يوم';
    for (const [largeur, hauteur] of [[1100, 700], [1920, 1080]]) {
      await ouvrirClan(page, adresse, { serveur: { 'GET api/clan/look': { name: nom, motto: devise, banner: 0, crest: 1, entry: 'cand' } } });
      await page.setViewportSize({ width: largeur, height: hauteur });
      await page.locator('[data-test=chat] h2 [dir=auto]').waitFor();
      await page.evaluate(() => document.fonts.ready);
      for (const sel of ['[data-test=chat] h2 [dir=auto]', '[data-test=rail-nom]']) {
        const c = await couperALaFin(page, sel, '١ للمبرمجين', 'الأوائل');
        verifier(c.sens === 'rtl' && c.coupe && c.debutVu && c.finCoupee, `${largeur}: ${sel} cut at the name's end ${JSON.stringify(c)}`);
      }
      const { boite, encre } = await encreDuTexte(page, '[data-test=nom-clan]');
      verifier(encre.haut >= boite.haut - 0.5 && encre.bas <= boite.bas + 0.5, `${largeur}: the name's box holds its ink ${JSON.stringify({ boite, encre })}`);
      // Each line of the name and the motto starts at the left of its box, beside the crest.
      const lignes = await page.evaluate(() => ['[data-test=nom-clan]', '[data-test=devise-clan]'].map((sel) => {
        const el = document.querySelector(sel);
        const r = document.createRange();
        r.selectNodeContents(el);
        // A line may hold several runs (the digit is one): its left is its leftmost run's.
        const lignes = new Map();
        for (const x of r.getClientRects()) lignes.set(Math.round(x.bottom), Math.min(lignes.get(Math.round(x.bottom)) ?? Infinity, x.left));
        return { boite: el.getBoundingClientRect().left, lignes: [...lignes.values()] };
      }));
      verifier(lignes.every((l) => l.lignes.length && l.lignes.every((x) => Math.abs(x - l.boite) <= 1)), `${largeur}: name and motto on the crest's side ${JSON.stringify(lignes)}`);
      await capture(page, captures, `principale-clan-nom-arabe-${largeur}`);
    }
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-partager', { detail: 'clan' })));
    await page.locator('[data-test=format-story]').click();
    const carte = await encreDuTexte(page, '[data-test=partage] [data-test=carte-nom]');
    verifier(carte.encre.haut >= carte.boite.haut - 0.5 && carte.encre.bas <= carte.boite.bas + 0.5, `the story card's name holds its ink ${JSON.stringify(carte)}`);
  }],

  ['main page: a refused report keeps the message; an accepted one hides it', async ({ page, adresse }) => {
    await ouvrirClan(page, adresse, { serveur: { 'POST api/report': refus(500, 'reports are closed') } });
    const message = page.locator('[data-test=message]', { hasText: 'On tient jusqu\'à 19h ?' });
    await message.locator('[data-test=signaler]').click();
    await page.getByRole('radio', { name: 'Insulte' }).click();
    await page.locator('[data-test=confirmer-signalement]').click();
    await page.locator('[data-test=erreur-feuille]', { hasText: 'reports are closed' }).waitFor();
    verifier(await message.locator('[data-test=texte-message]').isVisible(), 'the message is still shown');
    verifier(JSON.stringify(await postes(page, 'api/report')) === JSON.stringify([{ kind: 'message', chat: 'clan', clanId: 'clan-forge', messageId: 2, reason: 'insult' }]), 'the report posted');
    await page.keyboard.press('Escape');
  }],

  ['main page: saving a story card sends a 1080×1920 PNG named without accents; a square copy is 1080×1080', async ({ page, adresse, captures }) => {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: adresse });
    await ouvrirClan(page, adresse, {
      serveur: { 'GET api/clan/look': { name: 'Café Crème L\'Été', motto: 'On compte tout.', banner: 0, crest: 1, entry: 'cand' } },
      commandes: { enregistrer_image: '/home/camille/Images/Kavro/Kavro-Cafe-Creme-L-Ete-clan-story.png' },
    });
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-partager', { detail: 'clan' })));
    await page.locator('[data-test=partage]').waitFor();
    await page.locator('[data-test=format-story]').click();
    await capture(page, captures, 'principale-carte-dialogue');
    await page.locator('[data-test=enregistrer-image]').click();
    await page.locator('[data-test=message-partage]', { hasText: 'Enregistrée dans Images › Kavro.' }).waitFor({ timeout: 20000 });
    const [envoi] = await appelsDe(page, 'enregistrer_image');
    verifier(envoi.nom === 'Kavro-Cafe-Creme-L-Ete-clan-story', `name ${envoi.nom}`);
    const [l, h] = taillePng(envoi.png);
    verifier(l === 1080 && h === 1920, `story ${l}×${h}`);
    await writeFile(`${captures}/principale-carte-story.png`, Buffer.from(envoi.png, 'base64'));
    verifier((await appelsDe(page, 'noter_geste')).some((g) => g.nom === 'card-shared'), 'card-shared noted');

    await page.locator('[data-test=format-carre]').click();
    await page.locator('[data-test=copier-image]').click();
    await page.locator('[data-test=message-partage]', { hasText: '✓ Image copiée. Colle-la où tu veux.' }).waitFor({ timeout: 20000 });
    const base64 = await page.evaluate(async () => {
      const [element] = await navigator.clipboard.read();
      const b = await element.getType('image/png');
      const octets = new Uint8Array(await b.arrayBuffer());
      let t = '';
      for (const o of octets) t += String.fromCharCode(o);
      return btoa(t);
    });
    const [lc, hc] = taillePng(base64);
    verifier(lc === 1080 && hc === 1080, `square ${lc}×${hc}`);
    await writeFile(`${captures}/principale-carte-carre.png`, Buffer.from(base64, 'base64'));
  }],

  ['main page: a story card of a long name and motto keeps its name, its footer and its invitation link whole', async ({ page, adresse }) => {
    let horsCarte = 0;
    for (const [name, motto] of [
      ['Les Infatigables du Lu', 'On ne lâche rien, jamais : chaque heure compte et chaque jour on revient plus fort.'],
      ['Les Infatigables du Lundi Matin Très Tôt', 'On ne lâche rien. '.repeat(12)],
    ]) {
      await ouvrirClan(page, adresse, { serveur: { 'GET api/clan/look': { name, motto, banner: 0, crest: 1, entry: 'cand' } } });
      await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-partager', { detail: 'clan' })));
      await page.locator('[data-test=format-story]').click();
      // The card the picture is made of, out of sight and unzoomed.
      const boites = await page.evaluate(() => {
        const carte = [...document.querySelectorAll('[data-test=carte-image]')].find((c) => !c.closest('[data-test=partage]'));
        const b = (el) => { const r = el.getBoundingClientRect(); return { haut: r.top, bas: r.bottom, gauche: r.left, droite: r.right, plein: el.scrollHeight <= el.clientHeight + 1 }; };
        return {
          carte: b(carte), nom: b(carte.querySelector('.nom-clan')), lien: b(carte.querySelector('.lien')), devise: b(carte.querySelector('.bas .devise-kavro')),
          blocs: b(carte.querySelector('.blocs')), bloc: [...carte.querySelectorAll('.bloc')].map(b),
        };
      });
      const dedans = (x, c = boites.carte) => x.haut >= c.haut - 0.5 && x.bas <= c.bas + 0.5 && x.gauche >= c.gauche - 0.5 && x.droite <= c.droite + 0.5;
      verifier(dedans(boites.lien) && dedans(boites.devise), `${name}: the footer and link inside the card ${JSON.stringify(boites)}`);
      verifier(dedans(boites.nom), `${name}: the name inside the card`);
      const vus = boites.bloc.filter((x) => dedans(x, boites.blocs));
      verifier(vus.length >= 1 && boites.bloc.every((x) => dedans(x, boites.blocs) || x.gauche >= boites.blocs.droite - 0.5), `${name}: every block shows whole or not at all`);
      // A block left out ("Visages des membres" under a long name and motto) is said beside its box.
      const laisses = boites.bloc.length - vus.length;
      await page.waitForFunction((n) => document.querySelectorAll('[data-test=bloc-hors-carte]').length === n, laisses, { timeout: 3000 }).catch(() => {});
      verifier(await page.locator('[data-test=bloc-hors-carte]').count() === laisses, `${name}: ${laisses} block(s) left out, ${await page.locator('[data-test=bloc-hors-carte]').count()} said`);
      // The count says what the card draws ("3 sur 3" once, beside a block left out).
      const compte = await page.locator('[data-test=compte-blocs]').textContent();
      verifier(compte === `${vus.length} sur 3`, `${name}: "${compte}" for ${vus.length} block(s) drawn`);
      horsCarte += laisses;
      await page.keyboard.press('Escape');
    }
    verifier(horsCarte >= 1, 'the longest name and motto leave a block out');
  }],

  ['main page: a refused save says so and leaves the card open', async ({ page, adresse }) => {
    await ouvrirClan(page, adresse, { commandes: { enregistrer_image: { $refus: 'no pictures folder' } } });
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-partager', { detail: 'week' })));
    await page.locator('[data-test=enregistrer-image]').click();
    await page.locator('[data-test=message-partage]', { hasText: 'L\'image n\'a pas pu être enregistrée. Réessaie.' }).waitFor({ timeout: 20000 });
    verifier(await page.locator('[data-test=partage]').isVisible(), 'the card stays open');
  }],

  ['main page: profile and every card kind in preview', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=profil');
    await page.locator('[data-test=profil-nom]', { hasText: 'Camille Durand' }).waitFor();
    await capture(page, captures, 'principale-profil');
    for (const [carte, format] of [['me', 'story'], ['week', 'square'], ['day', 'story'], ['room', 'square'], ['invitation-clan', 'square']]) {
      await apercu(page, adresse, `?page=clan&carte=${carte}&format=${format}`);
      await page.locator('[data-test=partage] [data-test=carte-image]').waitFor();
      verifier(await page.locator(`[data-test=partage] [data-test=carte-image][data-format=${format}]`).count() === 1, `${carte} as ${format}`);
      // The name and its level stay apart ("Durand· NIV. 7" once): the separator carries its own spaces.
      if (carte === 'me') verifier(/Durand\u00a0·\u00a0NIV\. \d/.test(await page.locator('[data-test=carte-nom]').first().textContent()), 'name · level');
      await capture(page, captures, `principale-carte-${carte}-${format}`);
    }
  }],

  ['main page: the classic showcase offers no application to a clan by invitation, nor to the user\'s own clan', async ({ page, adresse, captures }) => {
    const f = await fixtures();
    const clans = [
      { id: 'clan-forge', name: 'Forge', entry: 'open', myState: 'none' },
      { id: 'nuit', name: 'Nuit Blanche', entry: 'inv', myState: 'none' },
      { id: 'loups', name: 'Les Loups', entry: 'open', myState: 'none' },
      { id: 'cercle', name: 'Le Cercle', entry: 'ask', myState: 'none' },
      { id: 'aube', name: 'Aube', entry: 'ask', myState: 'pending' },
    ];
    await ouvrirClan(page, adresse, {
      serveur: {
        'GET api/app-config': { ...f.serveur['GET api/app-config'], features: { ...f.serveur['GET api/app-config'].features, trophyRoom: false } },
        'GET api/clans/showcase': { clans },
      },
    });
    await page.locator('[data-test=creer-ou-rejoindre]').click();
    await page.locator('[data-test=clan-vitrine]').nth(clans.length - 1).waitFor();
    const lignes = await page.locator('[data-test=clan-vitrine]').evaluateAll((l) => l.map((e) => [e.dataset.voie, e.querySelector('button')?.textContent ?? e.lastElementChild.textContent]));
    verifier(JSON.stringify(lignes) === JSON.stringify([['membre', 'Ton clan'], ['invitation', 'Sur invitation'], ['ouvert', 'Rejoindre'], ['candidature', 'Postuler'], ['demande', 'Demande envoyée']]),
      `rows ${JSON.stringify(lignes)}`);
    await capture(page, captures, 'principale-clan-vitrine-classique');
    await page.locator('[data-voie=candidature] button').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'api' && a.args.chemin === 'api/clans/showcase/apply'));
    verifier(JSON.stringify(await postes(page, 'api/clans/showcase/apply')) === JSON.stringify([{ clan: 'cercle' }]), 'one application, to the clan on application');
  }],

  // The window's tooltip of "Personnaliser" stayed over the forge its click had opened under a still pointer.
  ['main page: the Customise button\'s tooltip shows on hover and goes with the click that opens the forge', async ({ page, adresse }) => {
    await apercu(page, adresse, '?page=clan');
    const bulle = page.locator('[data-test=bulle-personnaliser]');
    verifier(await page.locator('[data-test=personnaliser][title]').count() === 0, 'no window tooltip on the button');
    await page.locator('[data-test=personnaliser]').hover();
    await bulle.waitFor({ state: 'visible' });
    verifier((await bulle.textContent()).startsWith('La bannière'), `the tooltip: ${await bulle.textContent()}`);
    await page.locator('[data-test=personnaliser]').click();
    await page.locator('[data-test=clan][data-vue=forge]').waitFor();
    verifier(!(await bulle.isVisible()), 'no tooltip over the forge');
  }],

  // The showcase does not list the user's clan: the forge's "Nom et devise" read nothing there.
  ['main page: the forge\'s "Nom et devise" gives the clan\'s own name, motto and entry mode', async ({ page, adresse, captures }) => {
    for (const theme of ['dark', 'light']) {
      await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: theme });
      await ouvrirClan(page, adresse);
      await page.locator('[data-test=personnaliser]').click();
      await page.locator('[data-test=clan][data-vue=forge]').waitFor();
      const forge = page.frameLocator('[data-test=clan] iframe');
      await forge.locator('button', { hasText: 'Nom et devise' }).click();
      await page.waitForFunction(() => document.querySelector('[data-test=clan] iframe')?.contentDocument?.querySelectorAll('label.champ input')[1]?.value);
      const valeurs = await forge.locator('label.champ input').evaluateAll((l) => l.map((e) => e.value));
      verifier(JSON.stringify(valeurs) === JSON.stringify(['Forge', 'On compte tout.', 'Sur demande']), `the forge's fields ${JSON.stringify(valeurs)}`);
      await capture(page, captures, `principale-clan-forge-nom-et-devise-${theme}`);
    }
  }],

  ['main page: the forge\'s "Changer le nom, la devise ou l\'entrée" opens the clan\'s form, whose Cancel leads back to the forge', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=clan');
    // A crest's paints (colours and metals; the ids of one drawing's own left out), whatever its size.
    const couleurs = (sel) => page.locator(sel).first().evaluate((svg) => [...new Set([...svg.querySelectorAll('[fill], [stroke]')]
      .flatMap((e) => [e.getAttribute('fill'), e.getAttribute('stroke')]).filter((p) => p && !/^url\(#k[0-9a-f]+-/.test(p)))].sort().join(' '));
    const duClan = await couleurs('[data-test=tete-clan] .blason svg');
    await page.locator('[data-test=personnaliser]').click();
    await page.locator('[data-test=clan][data-vue=forge]').waitFor();
    const forge = page.frameLocator('[data-test=clan] iframe');
    await forge.locator('button', { hasText: 'Nom et devise' }).click();
    await forge.locator('button', { hasText: 'Changer le nom, la devise ou l\'entrée' }).click();
    await page.locator('[data-test=look]').waitFor();
    verifier((await page.locator('[data-test=look] input').first().inputValue()) === 'Forge', 'the form holds the clan\'s name');
    // The form previews the clan's own (forged) crest, as its head draws it, not the simple classic one.
    const apercuForme = await couleurs('[data-test=look] .apercu svg');
    verifier(duClan && apercuForme === duClan, `the form's crest is the clan's: ${JSON.stringify([duClan, apercuForme])}`);
    await capture(page, captures, 'principale-clan-forge-nom');
    await page.locator('[data-test=look] button', { hasText: 'Annuler' }).click();
    await page.locator('[data-test=clan][data-vue=forge]').waitFor();
  }],
]);
