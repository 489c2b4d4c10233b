// The offline state read from each etat_compte reply, its banner and the retry button.

const RAISONS = ['unknown', 'noNetwork', 'unreachable', 'account', 'suspended', 'server', 'answer'];
const deux = (n) => String(n).padStart(2, '0');

export function raisonHorsLigne(raison, navigateurEnLigne = true) {
  const r = RAISONS.includes(raison) ? raison : 'unknown';
  if (!navigateurEnLigne && (r === 'unreachable' || r === 'unknown')) return 'noNetwork';
  return r;
}

// The offline keys of the store from one reply; `avant` is the store's current state.
export function etatHorsLigne(reponse, avant, { navigateurEnLigne = true, maintenant = new Date() } = {}) {
  if (!reponse || typeof reponse !== 'object') return null;
  const hors = reponse.dernierEnvoiOk === false;
  if (!hors) return { horsLigne: false, horsRaison: '', horsDepuis: '', horsDepuisMs: 0, horsLong: false, horsAttente: 0, horsEssai: null };
  const d = new Date(maintenant);
  return {
    horsLigne: true,
    horsDepuis: avant?.horsLigne ? avant.horsDepuis : `${deux(d.getHours())}:${deux(d.getMinutes())}`,
    horsRaison: raisonHorsLigne(reponse.raisonHorsLigne, navigateurEnLigne),
    horsDepuisMs: typeof reponse.horsLigneDepuis === 'number' ? reponse.horsLigneDepuis * 1000 : 0,
    horsLong: reponse.horsLigneLong === true,
    horsAttente: typeof reponse.joursEnAttente === 'number' ? reponse.joursEnAttente : 0,
    horsEssai: typeof reponse.essayeA === 'number' ? reponse.essayeA : null,
  };
}

export const ECRANS_A_BANDEAU = ['salle', 'clan', 'week', 'season'];

export function texteBandeau(raison) {
  switch (raison) {
    case 'account': return 'Ton compte doit se reconnecter (écran Aujourd\'hui). Tes heures sont gardées sur ce PC.';
    case 'suspended': return 'Ton compte est suspendu. Tes heures sont gardées sur ce PC.';
    case 'noNetwork':
    case 'unknown': return 'Hors ligne. Tes heures sont gardées, elles partiront au retour du réseau.';
    default: return 'Hors ligne. Tes heures sont gardées sur ce PC, Kavro réessaie seul.';
  }
}

export function bandeauVisible(ecran, horsLigne) {
  return horsLigne && ECRANS_A_BANDEAU.includes(ecran);
}

export function seReconnecter(raison, long) {
  return raison === 'account' || (long && !['suspended', 'noNetwork', 'server'].includes(raison));
}

export function libelleReessai(raison, long) {
  return seReconnecter(raison, long) ? 'Se reconnecter' : 'Réessayer';
}

export function toastApresReessai(reponse, navigateurEnLigne = true) {
  if (reponse?.dernierEnvoiOk === false) {
    return raisonHorsLigne(reponse.raisonHorsLigne, navigateurEnLigne) === 'noNetwork'
      ? 'Toujours pas de réseau. Tes heures restent gardées sur ce PC.'
      : 'Le serveur ne répond toujours pas. Tes heures restent gardées sur ce PC.';
  }
  return 'C\'est reparti : tes heures sont envoyées.';
}
