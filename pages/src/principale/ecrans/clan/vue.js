// Which clan view the clan screen shows.

// ctx: { classementOuvert, sousVue, fonctions, aUnClan, hote: {clanClassique, texte, clan}, saisonDuChercheur }.
// Returns { genre: "classique" | "salle" | "forge", sousVue, entete? }.
export function choisirVue(ctx) {
  const f = ctx.fonctions ?? {};
  const hote = ctx.hote ?? {};
  const souvenue = hote.clanClassique ? 'liste' : hote.texte ? 'custom' : ctx.sousVue ?? '';
  if (ctx.classementOuvert) return { genre: 'classique', sousVue: souvenue };
  if (f.trophyRoom && !hote.clanClassique && (hote.clan === 'vitrine' || !ctx.aUnClan)) {
    if (f.clanFinder && !ctx.saisonDuChercheur) return { genre: 'classique', sousVue: 'liste' };
    return { genre: 'salle', sousVue: '', entete: f.clanFinder ? 'retour' : ctx.classementDisponible ? 'classement' : null };
  }
  // The forge's "change the name" asks for the text of the clan: that form wins over the forge.
  if (f.clanCrest && ctx.aUnClan && hote.clan === 'forge' && !hote.texte) return { genre: 'forge', sousVue: '' };
  return { genre: 'classique', sousVue: ctx.aUnClan ? souvenue : 'liste' };
}
