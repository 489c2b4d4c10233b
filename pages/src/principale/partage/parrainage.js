// The referral state as the profile and the clan screens read it: how many
// friends a clan needs, the rule's text, the referral block's titles.
import { texteRegleInvitations } from '../arrivee/regles-clan.js';
import { tr, trCle } from '../../shared/traduction.js';

// The number of invitations a clan needs: the referral state's, else the config's.
export function invitationsNecessaires(parrainage, duConfig = 0) {
  const n = parrainage?.clan?.needed;
  return typeof n === 'number' && Number.isFinite(n) ? n : Math.max(0, Number(duConfig) || 0);
}

// The rule's text for this referral state ("Invite 3 amis sur Kavro pour créer ton clan (1 sur 3)").
export function regleDuParrainage(parrainage, duConfig = 0, enErreur = false) {
  const invites = Number(parrainage?.clan?.invited ?? parrainage?.invites ?? 0) || 0;
  return texteRegleInvitations(invitationsNecessaires(parrainage, duConfig), invites, enErreur);
}

export const TEXTE_ORBE = tr('The emerald orb unlocks with 3 friends brought to Kavro.');

// The titles of the referral block.
export function titresParrainage(p) {
  if (!p) return null;
  const reste = Math.max(0, p.reste ?? (p.but - p.invites));
  return {
    titre: p.ambassadeur ? tr('Kavro ambassador') : trCle('%lld friends brought to Kavro', p.invites),
    invite: p.ambassadeur ? null : trCle('Invite %lld friends to unlock the badge', reste),
    bouton: tr('Copy my invitation link'),
  };
}
