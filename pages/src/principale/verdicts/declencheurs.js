// When each verdict overlay shows: pure decisions, fed by the checks of controles.js.

// The day verdict is read when the flag is on, nothing covers the page, the local hour has
// reached the verdict hour and today's verdict was not shown yet.
export function verdictDuJourDu({ fonctions, arrivee, aucune, heure, heureVerdict = 20, vu, aujourdhui }) {
  return fonctions?.verdict === true && !arrivee && aucune && heure >= heureVerdict && vu !== aujourdhui;
}

// Level 10: shown when the level known before was above 0 and below 10 and the new one is
// 10 or more, once ("niveau10_vu"); a first read at 10 or more only sets the mark.
export function niveau10(avant, apres, vu) {
  if (vu === true || typeof apres !== 'number' || apres < 10) return { marquer: false, montrer: false };
  if (typeof avant === 'number' && avant > 0 && avant < 10) return { marquer: true, montrer: true };
  if (avant === null || avant === undefined) return { marquer: true, montrer: false };
  return { marquer: false, montrer: false };
}

// The season's last evening: a season known, no day left, 18 h or later, once per season and day.
export function dernierSoirDu({ aucune, arrivee, saison, heure, vu, aujourdhui }) {
  if (!aucune || arrivee || !saison || saison.numero === null || saison.restants !== 0 || heure < 18) return null;
  const cle = `${saison.numero}-${aujourdhui}`;
  return vu === cle ? null : cle;
}
