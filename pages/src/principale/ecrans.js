// The screens of the main frame: one line per screen, its component from its own
// folder (ecrans/<name>/). The first screen's code comes with the page; every other
// screen is a chunk of its own, loaded when it opens or, once the page is up, in the
// background (`paresseux`). A screen not built yet shows the placeholder. Titles are English texts of the table.
import Aujourdhui from './ecrans/aujourdhui/Aujourdhui.svelte';
import { paresseux } from '../shared/paresseux.svelte.js';

export const ECRANS = {
  today: { titre: 'HQ', composant: Aujourdhui },
  clan: paresseux(() => import('./ecrans/clan/Clan.svelte'), { titre: 'Clan' }),
  salle: paresseux(() => import('./ecrans/salle/Salle.svelte'), { titre: 'Lobby' }),
  week: paresseux(() => import('./ecrans/progression/Progression.svelte'), { titre: 'Progress' }),
  // The trophy room (flag trophyRoom); `classique` is the classic season screen shown otherwise.
  season: paresseux(() => import('./identite/Saison.svelte'), {
    titre: 'Season',
    classique: paresseux(() => import('./ecrans/progression/SaisonClassique.svelte')),
  }),
  profil: paresseux(() => import('./ecrans/profil/Profil.svelte'), { titre: 'Profile' }),
  set: paresseux(() => import('./ecrans/reglages/Reglages.svelte'), { titre: 'Settings' }),
  // Design pages of preview mode (no tab leads there).
  blasons: paresseux(() => import('./ecrans/blasons/Blasons.svelte'), { titre: 'Crests' }),
};
