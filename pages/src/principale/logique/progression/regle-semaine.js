// The one rule for a won week, as the settings and the week verdict state it: a work day
// holds the week when it is won or nearly won (less than 10 % of the goal short), and the
// week is won once its held days reach its target (its work days, 5 by default). The week
// screen, the today screen's streak card and the day verdict all judge with it.

// A day's mark: "w" won, "q" nearly won, anything else neither.
export const tient = (marque) => marque === 'w' || marque === 'q';

export const semaineGagnee = (tenus, cible) => cible > 0 && tenus >= cible;

