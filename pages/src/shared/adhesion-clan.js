// How the player may enter a listed clan, one rule for every list that offers
// it (the trophy room's clan page, the main page's clan showcase):
//   "membre"     the player's own clan: nothing to send;
//   "demande"    a request already waits for an answer;
//   "invitation" entered with a member's link only: no application is sent;
//   "ouvert"     entered at once;
//   "candidature" the chief accepts each player.
export function voieDEntree(c, monClanId = '') {
  if (c?.myState === 'member' || (!!monClanId && c?.id !== undefined && String(c.id) === String(monClanId))) return 'membre';
  if (c?.myState === 'pending' || c?.myState === 'waiting') return 'demande';
  if (c?.entry === 'inv' || c?.entry === 'invite') return 'invitation';
  return c?.entry === 'open' ? 'ouvert' : 'candidature';
}
