// The referral state as the profile and the clan screens read it: how many
// friends a clan needs, the rule's text, the referral block's titles.
import { texteRegleInvitations } from '../arrivee/regles-clan.js';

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

export const TEXTE_ORBE = 'L\'orbe émeraude se débloque avec 3 amis amenés sur Kavro.';

// The titles of the referral block.
export function titresParrainage(p) {
  if (!p) return null;
  const reste = Math.max(0, p.reste ?? (p.but - p.invites));
  return {
    titre: p.ambassadeur ? 'Ambassadeur Kavro' : p.invites > 1 ? `${p.invites} amis amenés sur Kavro` : `${p.invites} ami amené sur Kavro`,
    invite: p.ambassadeur ? null : `Invite ${reste} ami${reste > 1 ? 's' : ''} pour débloquer le badge`,
    bouton: 'Copier mon lien d\'invitation',
  };
}
