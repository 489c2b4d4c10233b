// Page names ("ouvrir-page" payloads and "kavro-ouvrir" details) and the
// keyboard shortcuts, as pure decisions the frame then applies.
import { tr } from '../../shared/traduction.js';
import { avecSalle } from './drapeaux.js';

export const ECRANS = ['today', 'clan', 'salle', 'week', 'season', 'profil', 'set'];

// ctx: { arrivee, forcee, fonctions, aUnClan }.
// Returns null (ignored) or { entree } | { ecran, volet?, sousVue?, modale?, carte?, inviter? }.
export function routerPage(nom, ctx) {
  const texte = String(nom ?? '');
  const [tete, ...reste] = texte.split(':');
  const sous = reste.join(':');
  if (tete === 'entree') return { entree: sous || 'accueil' };
  const f = ctx.fonctions ?? {};
  if (texte === 'encaisse' || texte === 'argent') {
    if (ctx.arrivee) return null;
    return { ecran: 'today', ...(f.money ? { modale: 'encaisse' } : {}) };
  }
  if (ctx.arrivee || ctx.forcee) return null;
  switch (texte) {
    case 'settings': return { ecran: 'set' };
    case 'settings:clan': return { ecran: 'clan', ...(ctx.aUnClan ? {} : { sousVue: 'liste' }) };
    case 'settings:updates':
    case 'settings:account': return { ecran: 'set', volet: 'p-acc' };
    case 'settings:privacy': return { ecran: 'set', volet: 'p-see' };
    case 'stats': return { ecran: 'week' };
    case 'stats:share': return { ecran: 'week', ...(f.shareWeek ? { carte: 'week' } : {}) };
    case 'today:invite': return ctx.aUnClan ? { ecran: 'today', inviter: 'clan' } : { ecran: 'clan', sousVue: 'liste' };
    default:
      if (tete === 'leaderboard') return { ecran: 'clan' };
      return { ecran: 'today' };
  }
}

// Ctrl+, and Ctrl+1…5 (never with Alt or Shift, nor while the arrival or a forced update is on).
export function ecranDuRaccourci(e, ctx) {
  if (!e.ctrlKey || e.altKey || e.shiftKey || ctx.arrivee || ctx.forcee || ctx.entree) return null;
  if (e.key === ',') return 'set';
  const ordre = avecSalle(ctx.fonctions) ? ['today', 'clan', 'salle', 'week', 'season'] : ['today', 'clan', 'week', 'season'];
  const n = /^[1-5]$/.test(e.key) ? Number(e.key) : 0;
  return n ? ordre[n - 1] ?? null : null;
}

// The tabs of the title bar; Progression stays marked on the season screen
// (the trophy room), and a click on it leads back to its own screen.
export function onglets(fonctions) {
  return [
    { ecran: 'today', titre: tr('HQ') },
    { ecran: 'clan', titre: tr('Clan') },
    ...(avecSalle(fonctions) ? [{ ecran: 'salle', titre: tr('Lobby') }] : []),
    { ecran: 'week', titre: tr('Progress') },
  ];
}

export function ongletMarque(onglet, ouvert) {
  return onglet === ouvert || (onglet === 'week' && ouvert === 'season');
}

export function zoomDuCadre(largeur, hauteur) {
  return Math.min(largeur / 1200, hauteur / 760);
}
