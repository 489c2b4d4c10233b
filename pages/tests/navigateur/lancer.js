// Runs every browser check of the pages against the built dist/ folder.
// Usage: node tests/navigateur/lancer.js   (after npm run build)
import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { demarrerServeur } from './serveur.js';
import { lancerNavigateur } from './navigateur.js';
import { verifications } from './verifications.js';

const racine = resolve(import.meta.dirname, '../..');
const captures = resolve(import.meta.dirname, 'captures');
await mkdir(captures, { recursive: true });

const { serveur, adresse } = await demarrerServeur(resolve(racine, 'dist'));
const navigateur = await lancerNavigateur();
let reussis = 0;
let echoues = 0;
try {
  for (const [nom, verifier] of verifications) {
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
