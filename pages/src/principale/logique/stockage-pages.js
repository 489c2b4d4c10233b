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
