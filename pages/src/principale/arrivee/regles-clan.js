// The rule that gates clan creation behind invited friends.

export function texteRegleInvitations(besoin, invites, enErreur = false) {
  if (!(besoin > 0)) return '';
  const n = besoin;
  const texte = `Invite ${n} ami${n > 1 ? 's' : ''} sur Kavro pour créer ton clan (${Math.min(invites, n)} sur ${n})`;
  return enErreur ? `${texte}. Rejoins d'abord un clan, puis partage ton lien d'invitation.` : texte;
}

// Clan creation is closed when the server says so, or, without a referral state, for a
// user without an account while invitations are needed.
export function creationFermee({ parrainage, besoin, sansCompte }) {
  if (parrainage?.clan && parrainage.clan.canCreate === false) return true;
  if (!parrainage) return besoin > 0 && sansCompte;
  return false;
}
