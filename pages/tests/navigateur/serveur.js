// A tiny static server of dist/ on 127.0.0.1 that sends the pages' strict
// content-security policy, so a page that needs an inline script fails here
// as it would in the application.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.svg': 'image/svg+xml', '.woff2': 'font/woff2', '.woff': 'font/woff', '.ttf': 'font/ttf',
  '.m4a': 'audio/mp4', '.mp4': 'video/mp4', '.png': 'image/png',
};

export const POLITIQUE =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self'; " +
  "img-src 'self' data: blob:; media-src 'self'; connect-src 'self'";

export function demarrerServeur(dossier) {
  const racine = resolve(dossier);
  const serveur = createServer(async (req, res) => {
    try {
      if (req.url === '/favicon.ico') { res.writeHead(204); res.end(); return; }
      let chemin = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (chemin.endsWith('/')) chemin += 'index.html';
      const fichier = normalize(join(racine, chemin));
      if (!fichier.startsWith(racine + '/')) throw new Error('hors du dossier');
      if (!(await stat(fichier)).isFile()) throw new Error('pas un fichier');
      const corps = await readFile(fichier);
      const entetes = { 'content-type': TYPES[extname(fichier)] ?? 'application/octet-stream' };
      if (fichier.endsWith('.html')) entetes['content-security-policy'] = POLITIQUE;
      res.writeHead(200, entetes);
      res.end(corps);
    } catch {
      res.writeHead(404, { 'content-type': 'text/plain' });
      res.end('introuvable');
    }
  });
  return new Promise((ok) => {
    serveur.listen(0, '127.0.0.1', () => ok({ serveur, adresse: `http://127.0.0.1:${serveur.address().port}` }));
  });
}
