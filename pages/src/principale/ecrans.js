// The screens of the main frame: one line per screen, its component from its own
// folder (ecrans/<name>/). A screen not built yet shows the placeholder.
import Aujourdhui from './ecrans/aujourdhui/Aujourdhui.svelte';

export const ECRANS = {
  today: { titre: 'QG', composant: Aujourdhui },
  clan: { titre: 'Clan', composant: null },
  salle: { titre: 'Lobby', composant: null },
  week: { titre: 'Progression', composant: null },
  season: { titre: 'Saison', composant: null },
  profil: { titre: 'Profil', composant: null },
  set: { titre: 'Réglages', composant: null },
};
