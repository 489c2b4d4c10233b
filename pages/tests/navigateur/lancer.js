// Runs every browser check of the pages against the built dist/ folder.
// Usage: node tests/navigateur/lancer.js   (after npm run build)
import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { demarrerServeur } from './serveur.js';
import { lancerNavigateur } from './navigateur.js';
import { readdir } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';
import { verifications as communes } from './verifications.js';
import { verificationsIdentite } from './verifications-identite.js';
import { verifications as ecransIdentite } from './verifications-ecrans-identite.js';
import { verifications as langues } from './verifications-langues.js';

const racine = resolve(import.meta.dirname, '../..');
const captures = resolve(import.meta.dirname, 'captures');
await mkdir(captures, { recursive: true });

// The main page's checks live one file per screen in principale/; a name filter may follow.
const verifications = [...communes, ...verificationsIdentite, ...ecransIdentite, ...langues];
const dossierPrincipale = resolve(import.meta.dirname, 'principale');
for (const f of (await readdir(dossierPrincipale)).filter((n) => n.endsWith('.js')).sort()) {
  const module = await import(pathToFileURL(resolve(dossierPrincipale, f)).href);
  if (Array.isArray(module.verifications)) verifications.push(...module.verifications);
}
const filtre = process.argv[2] ?? '';

const { serveur, adresse } = await demarrerServeur(resolve(racine, 'dist'));
const navigateur = await lancerNavigateur();
let reussis = 0;
let echoues = 0;
try {
  for (const [nom, verifier] of verifications.filter(([nom]) => nom.includes(filtre))) {
    const contexte = await navigateur.newContext({ viewport: { width: 900, height: 600 }, locale: 'fr-FR' });
    const page = await contexte.newPage();
    const erreurs = [];
    page.on('pageerror', (e) => erreurs.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') erreurs.push(m.text()); });
    try {
      await verifier({ page, adresse, captures, erreurs });
      if (erreurs.length) throw new Error('erreurs de la page : ' + erreurs.join(' | '));
      reussis++;
      console.log(`ok   ${nom}`);
    } catch (e) {
      echoues++;
      console.log(`FAIL ${nom}\n     ${e.stack ?? e}`);
    } finally {
      await contexte.close();
    }
  }
} finally {
  await navigateur.close();
  serveur.close();
}
console.log(`browser: ${reussis} passed, ${echoues} failed`);
process.exit(echoues ? 1 : 0);
