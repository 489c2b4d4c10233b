// The offline state read from each etat_compte reply, its banner and the retry button.
import { tr } from '../../shared/traduction.js';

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
    case 'account': return tr('Your account must sign in again (Today screen). Your hours are kept on this PC.');
    case 'suspended': return tr('Your account is suspended. Your hours are kept on this PC.');
    case 'noNetwork':
    case 'unknown': return tr('Offline. Your hours are kept, they’ll go out when the network is back.');
    default: return tr('Offline. Your hours are kept on this PC, Kavro tries again on its own.');
  }
}

export function bandeauVisible(ecran, horsLigne) {
  return horsLigne && ECRANS_A_BANDEAU.includes(ecran);
}

export function seReconnecter(raison, long) {
  return raison === 'account' || (long && !['suspended', 'noNetwork', 'server'].includes(raison));
}

export function libelleReessai(raison, long) {
  return seReconnecter(raison, long) ? tr('Sign in again') : tr('Try again');
}

export function toastApresReessai(reponse, navigateurEnLigne = true) {
  if (reponse?.dernierEnvoiOk === false) {
    return raisonHorsLigne(reponse.raisonHorsLigne, navigateurEnLigne) === 'noNetwork'
      ? tr('Still no network. Your hours stay kept on this PC.')
      : tr('The server still isn’t answering. Your hours stay kept on this PC.');
  }
  return tr('Back on: your hours are sent.');
}
