// The account (etat_compte): who is signed in, the offline state, the retry button.
import { page } from '../magasin.svelte.js';
import { appeler, essayer } from './canal.js';
import { derniereCopie, ecrireCopie, lireCopie, poserCompte } from './copies.js';
import { etatHorsLigne, seReconnecter, toastApresReessai } from '../logique/horsligne.js';
import { initiales } from '../../shared/formats.js';

const enLigne = () => (typeof navigator === 'undefined' ? true : navigator.onLine !== false);

export function poserHorsLigne(reponse, maintenant = new Date()) {
  const e = etatHorsLigne(reponse, page, { navigateurEnLigne: enLigne(), maintenant });
  if (!e) return;
  Object.assign(page, e);
  page.garde281 = derniereCopie();
}

// The user's initials: first letters of the first two words, else the first two letters.
export const initialesDe = (nom) => initiales(nom) || '?';

// The level (and points) of etat_compte, which the core reads from the server and leaves
// null while offline: the last known one stays, from this run or from the copy "niveau".
export function garderNiveau(c, avant) {
  if (!c || c.connecte !== true) return c;
  if (typeof c.niveau === 'number') {
    ecrireCopie('niveau', '', { niveau: c.niveau, points: c.points ?? null });
    return c;
  }
  const connu = avant?.code === c.code && typeof avant?.niveau === 'number' ? { niveau: avant.niveau, points: avant.points } : lireCopie('niveau', '')?.raw;
  return typeof connu?.niveau === 'number' ? { ...c, niveau: connu.niveau, points: c.points ?? connu.points ?? null } : c;
}

export function poserCompteDansLeMagasin(c) {
  poserCompte(c);
  page.compte = garderNiveau(c, page.compte);
  const nom = typeof c?.nom === 'string' ? c.nom : '';
  page.moi = { ...page.moi, nom, ini: initialesDe(nom), version: page.version };
  const clan = typeof c?.clan === 'string' && c.clan ? { id: c.clanId ?? '', nom: c.clan, code: c.codeClan ?? '' } : null;
  // The core has not read the account's clans (offline since the sign-in): no clan is no answer,
  // and what the store knows of the clan (kept from an earlier read) stays.
  if (!clan && c?.clansLus === false) return;
  page.aUnClan = clan !== null;
  if (clan) page.club = { ...(page.club ?? {}), ...clan };
  else page.club = null;
}

export async function lireCompte() {
  const c = await essayer('etat_compte');
  if (!c || typeof c !== 'object') return null;
  if (c.connecte === true) poserCompteDansLeMagasin(c);
  poserHorsLigne(c);
  return c;
}

// The retry button of the today screen's offline card: one at a time.
export async function reessayerReseau(toast, { recharger = () => location.reload(), rechargerJour = () => {} } = {}) {
  if (page.horsEnvoi) return;
  page.horsEnvoi = true;
  try {
    if (seReconnecter(page.horsRaison, page.horsLong)) {
      let ok = false;
      try { ok = (await appeler('se_reconnecter')) === true; } catch { ok = false; }
      if (ok) { recharger(); return; }
    } else {
      await essayer('reessayer_envoi');
    }
    const c = await essayer('etat_compte');
    if (c && typeof c === 'object') {
      poserHorsLigne(c);
      toast?.(toastApresReessai(c, enLigne()));
      if (c.dernierEnvoiOk !== false) rechargerJour();
    }
  } finally {
    page.horsEnvoi = false;
  }
}
