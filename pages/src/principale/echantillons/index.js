// Fixtures per server path (serveur/<path>.json for GET, <path>.post.json for POST)
// and per command (commandes/<name>.json), shared by vitest, the Chromium checks,
// preview mode and the end-to-end fake server.
const fichiersServeur = import.meta.glob('./serveur/**/*.json', { eager: true, import: 'default' });
const fichiersCommandes = import.meta.glob('./commandes/*.json', { eager: true, import: 'default' });

function parChemin(fichiers) {
  const table = {};
  for (const [chemin, valeur] of Object.entries(fichiers)) {
    const relatif = chemin.replace(/^\.\/serveur\//, '').replace(/\.json$/, '');
    const post = relatif.endsWith('.post');
    table[`${post ? 'POST' : 'GET'} ${post ? relatif.slice(0, -5) : relatif}`] = valeur;
  }
  return table;
}

export const SERVEUR = parChemin(fichiersServeur);
export const COMMANDES = Object.fromEntries(
  Object.entries(fichiersCommandes).map(([chemin, v]) => [chemin.replace(/^\.\/commandes\//, '').replace(/\.json$/, ''), v]),
);
