import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { resolve } from 'node:path';

const racine = import.meta.dirname;

// One entry per page the windows load; the shell embeds everything under dist/.
export default defineConfig({
  root: racine,
  base: '/',
  publicDir: resolve(racine, 'public'),
  plugins: [svelte()],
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
