// Every clan link of the pages comes from here: the server's host (the account's
// server address without its scheme), "/c/", the code, then the referral.
import { languePage } from '../../shared/langue.js';

export function hoteDuServeur(adresse) {
  return String(adresse ?? '').trim().replace(/^[a-z][a-z0-9+.-]*:\/\//i, '').replace(/\/+$/, '');
}

export const refValide = (ref) => typeof ref === 'string' && /^[A-Za-z0-9_-]{16}$/.test(ref);

// A link that already holds "?" or has no "/c/" is left as it is; else a valid
// referral adds "?de=<ref>", and a card's kind "&n=<kind>".
export function avecParrainage(lien, ref, genre = '') {
  const l = String(lien ?? '');
  if (l.includes('?') || !l.includes('/c/') || !refValide(ref)) return l;
  return `${l}?de=${ref}${genre ? `&n=${encodeURIComponent(genre)}` : ''}`;
}

export function lienDuClan(serveur, code, ref = '', genre = '') {
  if (!code) return '';
  return avecParrainage(`${hoteDuServeur(serveur)}/c/${code}`, ref, genre);
}

export const lienPublic = (serveur, handle) => (handle ? `${hoteDuServeur(serveur)}/u/${handle}` : '');

// "Rejoins mon clan Forge sur Kavro, …: <link>"; "clan " is not doubled.
export function texteInvitation(nomClan, lien, langue = languePage) {
  const nom = String(nomClan ?? '').trim();
  if (langue === 'fr') {
    const avecClan = /^clan(\s|$)/i.test(nom) ? nom : `clan ${nom}`;
    return `Rejoins mon ${avecClan} sur Kavro, il compte nos vraies heures de travail et nous classe chaque jour : ${lien}`;
  }
  return `Join my clan ${nom} on Kavro, it counts our real work hours and ranks us every day: ${lien}`;
}

// The two outside share pages: a messaging service and a social network.
export const PARTAGES = [
  { nom: 'WhatsApp', adresse: (texte) => `https://wa.me/?text=${encodeURIComponent(texte)}` },
  { nom: 'X', adresse: (texte) => `https://x.com/intent/post?text=${encodeURIComponent(texte)}` },
];
