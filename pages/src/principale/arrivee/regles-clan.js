// The rule that gates clan creation behind invited friends.
import { trCle, tr } from '../../shared/traduction.js';

export function texteRegleInvitations(besoin, invites, enErreur = false) {
  if (!(besoin > 0)) return '';
  const n = besoin;
  const texte = trCle('Invite %lld friends to Kavro to create your clan (%@ of %@)', n, Math.min(invites, n), n);
  return enErreur ? `${texte}. ${tr('Join a clan first, then share your invitation link.')}` : texte;
}

// Clan creation is closed when the server says so, or, without a referral state, for a
// user without an account while invitations are needed.
export function creationFermee({ parrainage, besoin, sansCompte }) {
  if (parrainage?.clan && parrainage.clan.canCreate === false) return true;
  if (!parrainage) return besoin > 0 && sansCompte;
  return false;
}
