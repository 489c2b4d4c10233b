// Preview mode: outside the application the trophy room shows sample data,
// one screen per value of the address parameter `s`.

// The preview start of `s` (and `m` for a lone medal): the screen, the data
// added to the base data, and what is set once the screen shows.
export function ecranApercu(s, m, exemple) {
  const unlock = exemple.unlock;
  const premierNonVu = unlock?.unseen?.[0] ?? null;
  switch (s) {
    case 'salle':
    case 'trophees-salle': return { ecran: 'salle', donnees: { fam: 'heures' } };
    case 'trophees-salle-2': return { ecran: 'salle', donnees: { fam: 'discipline' } };
    case 'trophees-salle-3': return { ecran: 'salle', donnees: { fam: 'clan' } };
    case 'trophees-salle-4': return { ecran: 'salle', donnees: { fam: 'argent' } };
    case 'fiche':
    case 'trophee-fiche': return { ecran: 'fiche', donnees: { room: exemple.fiche, fiche: 'ghost' } };
    case 'deblocage': return { ecran: 'deblocage', donnees: { room: unlock } };
    case 'forge': return { ecran: 'forge', donnees: { tab: 0 } };
    case 'forge-nom': return { ecran: 'forge', donnees: { rub: 'nom' } };
    case 'forge-forme': return { ecran: 'forge', donnees: { rub: 'forme' } };
    case 'forge-motif': return { ecran: 'forge', donnees: { rub: 'motif' } };
    case 'forge-marque': return { ecran: 'forge', donnees: { rub: 'couleurs' }, apres: { layer: 0, brand: true } };
    case 'forge-couleurs': return { ecran: 'forge', donnees: { tab: 1 }, apres: { layer: 2 } };
    case 'forge-decor': return { ecran: 'forge', donnees: { tab: 2 } };
    case 'import': {
      const photo = { id: 'x', url: 'scene:bureau', status: 'ok', crop: { x: 0, y: 0, zoom: 1, shape: 'rond' } };
      return { ecran: 'forge', donnees: { tab: 3, ctx: { banner: 'nuit' }, crest: { ...exemple.crest, photo } } };
    }
    case 'vitrine': return { ecran: 'vitrine', donnees: {} };
    case 'page': return { ecran: 'page', donnees: { clan: exemple.clans[0] } };
    case 'joueur': return { ecran: 'joueur', donnees: {} };
    case 'joueur-clan': return { ecran: 'joueur', donnees: {}, apres: { from: 'forge' } };
    case 'saison': return { ecran: 'saison', donnees: {} };
    case 'medaille': return { ecran: 'medaille', donnees: { room: unlock, fiche: m || premierNonVu } };
    case 'saison-seul': {
      const room = {
        ...exemple.room,
        trophies: exemple.room.trophies.map((t) => (t.family === 'saison' && t.id.startsWith('clan-') ? { ...t, progress: null } : t)),
      };
      return { ecran: 'saison', donnees: { room, ctx: { clanId: null, clanName: null } } };
    }
    default: return { ecran: 'salle', donnees: {} };
  }
}

// The tab the preview bar marks.
export function ongletApercu(s) {
  return /^(forge|import|page|vitrine|joueur-clan)/.test(s) ? 'CLAN' : 'SAISON';
}

// The base data every preview screen starts from.
export function donneesDeBase(exemple, { host, still }) {
  return {
    room: exemple.room,
    crest: exemple.crest,
    ctx: { ...exemple.ctx, host: !!host },
    clans: exemple.clans,
    still: !!still,
  };
}
