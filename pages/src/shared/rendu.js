// How many red-screen seconds a give-back returns: 300 s for a red screen
// that took 270 s or more, else 180 s, and never more than was taken.
export const RENDU_MINIMUM = 150;

export function secondesARendre(retire) {
  const r = Math.max(0, Math.floor(Number(retire) || 0));
  return Math.min(r, r >= 270 ? 300 : 180);
}
