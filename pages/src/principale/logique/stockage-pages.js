// The local-storage keys the frame writes for the bar and red-screen pages.

// The first of today's sites that is one of the default distracting sites.
export function premierSiteDistrayant(sitesDuJour, liste) {
  const distrayants = new Set(liste);
  for (const s of sitesDuJour ?? []) {
    const nom = String(s?.nom ?? s ?? '').toLowerCase().replace(/^www\./, '');
    if (distrayants.has(nom)) return nom;
  }
  return null;
}

export function valeurRouge({ fonctions, tauxHoraire, aUnClan, site, taf, perdu, ouvert }) {
  return JSON.stringify({
    taux: fonctions?.money ? Number(tauxHoraire) || 0 : 0,
    clan: aUnClan === true,
    site: site ?? null,
    kd: { taf: Math.max(0, Math.round(taf || 0)), perdu: Math.max(0, Math.round(perdu || 0)), ouvert: Math.max(0, Math.round(ouvert || 0)) },
  });
}

export function valeursDrapeaux(fonctions) {
  return {
    'kavro-145-argent': fonctions?.money ? '1' : '0',
    'kavro-145-main': fonctions?.manualTime ? '1' : '0',
    'kavro-148-rendu': fonctions?.handReturn ? '1' : '0',
  };
}

// What the bar reads as its evening-verdict setting.
export function valeurJournee(profil) {
  const verdictH = typeof profil?.verdictH === 'number' ? profil.verdictH : 20;
  const jours = Array.isArray(profil?.joursTravail) ? profil.joursTravail.filter((j) => typeof j === 'number') : [];
  return JSON.stringify({ verdictH, jours });
}

// The hourly money rate of the day: today's cash over the counted hours, from 1800 s.
export function tauxHoraire(eur, secondes) {
  return secondes >= 1800 && eur > 0 ? Math.round((eur * 3600) / secondes) : 0;
}

// Every key the frame writes for the other pages, from the store and the day's first
// distracting site (premierSiteDistrayant, found apart: the day's model changes each second).
export function clesPourLesPages(p, siteDistrayant) {
  const compte = p.jour?.compte ?? 0;
  return {
    'kavro-223-rouge': valeurRouge({
      fonctions: p.fonctions,
      tauxHoraire: tauxHoraire(p.argentJour?.eur ?? 0, compte),
      aUnClan: p.aUnClan,
      site: siteDistrayant,
      taf: compte,
      perdu: p.jour?.kdPerdu ?? 0,
      ouvert: p.jour?.kdOuvert ?? 0,
    }),
    ...valeursDrapeaux(p.fonctions),
  };
}
