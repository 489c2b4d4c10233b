import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { resolve } from 'node:path';
import { FACES_BARRE, FACES_PRINCIPALE, fichierDeLaFace } from './src/shared/polices.js';

const racine = import.meta.dirname;

// The faces each start-up page's first screen draws with, fetched with the page itself
// (without this, only once the page asks for them, after its scripts ran).
const FACES_PRECHARGEES = { 'index.html': FACES_PRINCIPALE, 'barre.html': FACES_BARRE };

function precharger(pages) {
  return {
    name: 'kavro-precharger-polices',
    transformIndexHtml: {
      order: 'post',
      handler(html, { filename, bundle }) {
        const page = Object.keys(pages).find((p) => filename.endsWith(`/${p}`));
        if (!bundle || !page) return html;
        const motifs = pages[page].map(fichierDeLaFace);
        const fichiers = Object.keys(bundle).filter((f) => motifs.some((m) => m.test(f.split('/').pop())));
        return {
          html,
          tags: fichiers.map((f) => ({
            tag: 'link', injectTo: 'head',
            attrs: { rel: 'preload', as: 'font', type: 'font/woff2', crossorigin: '', href: `/${f}` },
          })),
        };
      },
    },
  };
}

// One entry per page the windows load; the shell embeds everything under dist/.
export default defineConfig({
  root: racine,
  base: '/',
  publicDir: resolve(racine, 'public'),
  plugins: [svelte(), precharger(FACES_PRECHARGEES)],
  build: {
    outDir: resolve(racine, 'dist'),
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    // The pages are read from the program's own files, never downloaded: one bundle per page is fine.
    chunkSizeWarningLimit: 1024,
    modulePreload: { polyfill: false },
    rollupOptions: {
      input: {
        principale: resolve(racine, 'index.html'),
        barre: resolve(racine, 'barre.html'),
        menu: resolve(racine, 'menu.html'),
        rouge: resolve(racine, 'rouge.html'),
        identite: resolve(racine, 'identite/identite.html'),
        blason: resolve(racine, 'identite/blason.html'),
      },
    },
  },
  test: {
    include: ['tests/unite/**/*.test.js'],
    environment: 'node',
    // A test of a few seconds on a busy machine (three times slower, or more) still ends in time.
    testTimeout: 30000,
  },
});
