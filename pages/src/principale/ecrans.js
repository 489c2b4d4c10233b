// The screens of the main frame: one line per screen, its component from its own
// folder (ecrans/<name>/). A screen not built yet shows the placeholder. Titles are English texts of the table.
import Aujourdhui from './ecrans/aujourdhui/Aujourdhui.svelte';
import Salle from './ecrans/salle/Salle.svelte';
import Saison from './identite/Saison.svelte';
import Blasons from './ecrans/blasons/Blasons.svelte';
import Progression from './ecrans/progression/Progression.svelte';
import SaisonClassique from './ecrans/progression/SaisonClassique.svelte';
import Reglages from './ecrans/reglages/Reglages.svelte';
import Clan from './ecrans/clan/Clan.svelte';
import Profil from './ecrans/profil/Profil.svelte';

export const ECRANS = {
  today: { titre: 'HQ', composant: Aujourdhui },
  clan: { titre: 'Clan', composant: Clan },
  salle: { titre: 'Lobby', composant: Salle },
  week: { titre: 'Progress', composant: Progression },
  // The trophy room (flag trophyRoom); `classique` is the classic season screen shown otherwise.
  season: { titre: 'Season', composant: Saison, classique: SaisonClassique },
  profil: { titre: 'Profile', composant: Profil },
  set: { titre: 'Settings', composant: Reglages },
  // Design pages of preview mode (no tab leads there).
  blasons: { titre: 'Crests', composant: Blasons },
};
