// A guarded read, and the refresh limits of the services.
import { lire } from './canal.js';
import { bonneForme } from './gardes.js';

export async function lireGarde(chemin, requete = null, publique = false) {
  const r = await lire(chemin, requete, publique);
  if (!r.ok) return r;
  if (!bonneForme(chemin.startsWith('api/player/') && chemin !== 'api/player/me' && chemin !== 'api/player/me/mirror' ? 'api/player' : chemin, r.v)) {
    return { ok: false, erreur: { erreur: 'wrong shape', statut: null, raison: 'forme', inconnue: false } };
  }
  return r;
}

// "At most once per n seconds" per key; `forcer` passes anyway.
const derniers = new Map();

export function autorise(cle, secondes, { forcer = false, maintenant = Date.now() } = {}) {
  const avant = derniers.get(cle);
  if (!forcer && avant !== undefined && maintenant - avant < secondes * 1000) return false;
  derniers.set(cle, maintenant);
  return true;
}

export function oublierLimites(prefixe = '') {
  for (const cle of [...derniers.keys()]) if (cle.startsWith(prefixe)) derniers.delete(cle);
}
