// Runs every browser check of the pages against the built dist/ folder.
// Usage: node tests/navigateur/lancer.js [name filter…]   (after npm run build): the checks
// whose name holds one of the filters, or all.
// KAVRO_HORLOGE="dimanche 23:58" runs them on a clock set there (see navigateur.js), their
// screenshots in captures-horloge/; KAVRO_PARALLELES=n runs n checks at a time.
import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { demarrerServeur } from './serveur.js';
import { avecHorloge, debutDeLHorloge, lancerNavigateur } from './navigateur.js';
import { readdir } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';
import { verifications as communes } from './verifications.js';
import { verificationsIdentite } from './verifications-identite.js';
import { verifications as ecransIdentite } from './verifications-ecrans-identite.js';
import { verifications as langues } from './verifications-langues.js';

const racine = resolve(import.meta.dirname, '../..');

// The main page's checks live one file per screen in principale/; a name filter may follow.
const verifications = [...communes, ...verificationsIdentite, ...ecransIdentite, ...langues];
const dossierPrincipale = resolve(import.meta.dirname, 'principale');
for (const f of (await readdir(dossierPrincipale)).filter((n) => n.endsWith('.js')).sort()) {
  const module = await import(pathToFileURL(resolve(dossierPrincipale, f)).href);
  if (Array.isArray(module.verifications)) verifications.push(...module.verifications);
}
const filtres = process.argv.slice(2);
const debut = debutDeLHorloge(process.env.KAVRO_HORLOGE);
if (debut !== null) console.log(`clock: from ${new Date(debut).toString()}`);
const captures = resolve(import.meta.dirname, debut === null ? 'captures' : 'captures-horloge');
await mkdir(captures, { recursive: true });
const paralleles = Math.max(1, Number(process.env.KAVRO_PARALLELES) || 1);

const { serveur, adresse } = await demarrerServeur(resolve(racine, 'dist'));
const navigateur = await lancerNavigateur();
let reussis = 0;
let echoues = 0;
try {
  const choisies = verifications.filter(([nom]) => !filtres.length || filtres.some((f) => nom.includes(f)));
  let suivante = 0;
  const executer = async (rang, [nom, verifier]) => {
    const contexte = await navigateur.newContext({ viewport: { width: 900, height: 600 }, locale: 'fr-FR' });
    const page = await contexte.newPage();
    const erreurs = [];
    page.on('pageerror', (e) => erreurs.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') erreurs.push(m.text()); });
    const debutVerification = Date.now();
    try {
      await avecHorloge(page, debut, rang, choisies.length, () => verifier({ page, adresse, captures, erreurs }));
      if (erreurs.length) throw new Error('erreurs de la page : ' + erreurs.join(' | '));
      reussis++;
      console.log(`ok   ${nom} (${((Date.now() - debutVerification) / 1000).toFixed(1)} s)`);
    } catch (e) {
      echoues++;
      console.log(`FAIL ${nom}\n     ${e.stack ?? e}`);
    } finally {
      await contexte.close();
    }
  };
  await Promise.all(Array.from({ length: paralleles }, async () => {
    while (suivante < choisies.length) {
      const rang = suivante++;
      await executer(rang, choisies[rang]);
    }
  }));
} finally {
  await navigateur.close();
  serveur.close();
}
console.log(`browser: ${reussis} passed, ${echoues} failed`);
process.exit(echoues ? 1 : 0);
