// The shape guard of each server reply: a reply of another shape is a failure
// (the store keeps its value, a copy is drawn where there is one).

export const estObjet = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const liste = (v) => Array.isArray(v);
const nombre = (v) => typeof v === 'number' && Number.isFinite(v);

// Rows of a board or a list: the list itself, or wrapped in one of these keys.
export function lignesDe(v, ...cles) {
  if (liste(v)) return v;
  if (!estObjet(v)) return null;
  for (const c of cles) if (liste(v[c])) return v[c];
  return null;
}

export const GARDES = {
  'api/app-config': estObjet,
  'api/profile': estObjet,
  'clan-board': (v) => lignesDe(v, 'members', 'rows') !== null,
  'clan-chat': (v) => lignesDe(v, 'messages') !== null,
  'api/clan/look': estObjet,
  'api/clan/goal': estObjet,
  'api/clan/records': estObjet,
  'api/player/me': (v) => estObjet(v) && (v.days === undefined || liste(v.days)),
  'api/player/me/mirror': estObjet,
  'api/room': estObjet,
  'api/room/today': estObjet,
  'api/player': estObjet,
  'api/week': (v) => estObjet(v) && (v.days === undefined || liste(v.days)),
  'api/clan/week-card': estObjet,
  day: estObjet,
  'api/season/me': estObjet,
  'api/trophies': (v) => lignesDe(v, 'trophies') !== null,
  'api/me/photo': estObjet,
  'api/verdict': (v) => estObjet(v) && typeof v.won === 'boolean',
  'api/money': estObjet,
  'api/manual-time': estObjet,
  'api/nudges': (v) => estObjet(v) && (v.nudges === undefined || liste(v.nudges)),
  'api/referrals': (v) => estObjet(v) && (nombre(v.invited) || nombre(v.crowns)),
  'api/mastery': estObjet,
  'api/level-gates': estObjet,
  'api/room/squads': estObjet,
  'api/week-verdict': estObjet,
  'my-clan-requests': (v) => lignesDe(v, 'requests') !== null,
  'api/clans/showcase': (v) => estObjet(v) && liste(v.clans),
  'api/room/sprint': estObjet,
  'api/clans/showcase/apply': estObjet,
  'clan-preview': estObjet,
  'api/account/features': estObjet,
  'open-clans': estObjet,
  'api/ranking/around': (v) => liste(v) || estObjet(v),
  // The clans' ranking (a list) and one clan's page under it (an object).
  'api/ranking/clans': (v) => liste(v) || estObjet(v),
  'api/squad': estObjet,
  'api/clan/crest': estObjet,
  'api/player/me/day': estObjet,
  'api/game/season': estObjet,
  'api/clan/seasons': (v) => lignesDe(v, 'seasons') !== null,
  // The settings' reads (the others are objects).
  clans: liste,
  friends: (v) => lignesDe(v, 'friends') !== null,
  'api/blocks': (v) => lignesDe(v, 'blocked', 'blocks') !== null,
  // The clan screen's reads.
  'clan-requests': (v) => lignesDe(v, 'requests') !== null,
  'clan-bans': (v) => lignesDe(v, 'banned') !== null,
  'clan-band': (v) => lignesDe(v, 'spans') !== null,
  'api/clan/medals': (v) => lignesDe(v, 'medals', 'members') !== null,
  'api/clan/search': (v) => estObjet(v) && liste(v.rows),
  lockin: estObjet,
  'api/moderation': estObjet,
  'api/clan/mail-nudge': estObjet,
  'api/me/mail': estObjet,
  'api/public-profile': estObjet,
};

// The guard of a path: its own, or that of its longest known prefix (api/player/<code>).
export function gardeDe(chemin) {
  if (GARDES[chemin]) return GARDES[chemin];
  const parties = chemin.split('/');
  while (parties.length > 1) {
    parties.pop();
    const g = GARDES[parties.join('/')];
    if (g) return g;
  }
  return estObjet;
}

export function bonneForme(chemin, v) {
  try {
    return gardeDe(chemin)(v) === true;
  } catch {
    return false;
  }
}
