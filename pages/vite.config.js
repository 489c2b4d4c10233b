import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { resolve } from 'node:path';

const racine = import.meta.dirname;

// The faces the main page's first screen draws with, fetched with the page itself
// (without this, only once the first layout asks for them, after the scripts ran).
const POLICES_DU_PREMIER_ECRAN = [
  /^barlow-condensed-latin-(700|800|900)-normal-.*\.woff2$/,
  /^inter-latin-(400|600|700)-normal-.*\.woff2$/,
];

function precharger(page, motifs) {
  return {
    name: 'kavro-precharger-polices',
    transformIndexHtml: {
      order: 'post',
      handler(html, { filename, bundle }) {
        if (!bundle || !filename.endsWith(page)) return html;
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
  plugins: [svelte(), precharger('index.html', POLICES_DU_PREMIER_ECRAN)],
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
