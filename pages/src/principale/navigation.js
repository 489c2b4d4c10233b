// Opening screens and page names in the store; the toast line.
import { page } from './magasin.svelte.js';
import { routerPage } from './logique/routage.js';
import { creerToasts } from './logique/toasts.js';

export const toast = creerToasts(page);

// What else forgets its state when a screen opens (the trophy-room host adds its reset here).
const aLOuverture = new Set();
export function quandUnEcranSOuvre(f) {
  aLOuverture.add(f);
  return () => aLOuverture.delete(f);
}

export function ouvrirEcran(nom, { volet = '', sousVue = '' } = {}) {
  if (nom === 'verdict') {
    page.ov = 'verdict';
    return;
  }
  page.ouvert = nom;
  page.sousVueClan = sousVue;
  page.volet = volet;
  for (const f of aLOuverture) {
    try { f(nom); } catch { /* a screen's reset never blocks navigation */ }
  }
}

export function ouvrirNom(nom) {
  const d = routerPage(nom, { arrivee: page.arrivee, forcee: page.maj.forcee, fonctions: page.fonctions, aUnClan: page.aUnClan });
  if (!d) return false;
  if (d.entree) {
    page.entree = d.entree;
    return true;
  }
  ouvrirEcran(d.ecran, { volet: d.volet ?? '', sousVue: d.sousVue ?? '' });
  if (d.modale) page.modale = d.modale;
  if (d.carte) page.carte = d.carte;
  if (d.inviter) page.inviter = d.inviter;
  return true;
}
