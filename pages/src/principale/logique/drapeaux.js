// The feature flags of api/app-config: true only for an exact true.
export const NOMS_FONCTIONS = [
  'profile', 'room', 'sprint', 'clanLook', 'showcase', 'hiddenSites', 'hiddenApps', 'trophies2', 'verdict', 'pro',
  'money', 'manualTime', 'nudge', 'shareWeek', 'trophyRoom', 'clanCrest', 'clanGoal', 'handReturn', 'records',
  'mastery', 'weekVerdict', 'seasonRecap', 'levelGates', 'directInvites', 'roomSquads', 'blocks', 'clanFinder',
  'referrals', 'orbs', 'mailNudge', 'admin',
];

export function lireFonctions(reponse) {
  const f = reponse && typeof reponse === 'object' && reponse.features && typeof reponse.features === 'object' && !Array.isArray(reponse.features)
    ? reponse.features : {};
  return Object.fromEntries(NOMS_FONCTIONS.map((n) => [n, f[n] === true]));
}

// A flag not known yet: the config was never read (this run, nor kept from an earlier one).
export const drapeauInconnu = (fonctions, nom) => typeof fonctions?.[nom] !== 'boolean';

// The lobby's tab: with its flag on, and while the flags are unknown (offline before any
// read, the lobby then says it needs the network rather than vanish).
export const avecSalle = (fonctions) => fonctions?.room === true || drapeauInconnu(fonctions, 'room');

export function invitationsPourClan(reponse) {
  const v = reponse?.clanInvitesNeeded ?? reponse?.features?.clanInvitesNeeded;
  return typeof v === 'number' && Number.isFinite(v) && v > 0 ? Math.floor(v) : 0;
}
