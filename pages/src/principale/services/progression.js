// Reads and writes of the progression screens and the moments: the 30/90-day
// statistics and the mirror, a month, the tools switch, the game's season, the
// clan's past seasons and one day of the player.
import { page } from '../magasin.svelte.js';
import { essayer, poster } from './canal.js';
import { autorise, lireGarde } from './lecture.js';
import { lignesDe } from './gardes.js';
import { ecrireCopie, lireCopie } from './copies.js';
import { cleDuJour, decalageMinutes } from '../../shared/jours.js';

// The 30- and 90-day statistics and the mirror, at most once per 60 s.
export async function lireStatistiques({ forcer = false, maintenant = new Date() } = {}) {
  if (!autorise('statistiques', 60, { forcer, maintenant: maintenant.getTime() })) return page.statistiques;
  const today = cleDuJour(maintenant);
  const tz = decalageMinutes(maintenant);
  const [d30, d90, miroir] = await Promise.all([
    lireGarde('api/player/me', { days: 30, today, tz }),
    lireGarde('api/player/me', { days: 90, today, tz }),
    lireGarde('api/player/me/mirror', { today, tz }),
  ]);
  if (d30.ok || d90.ok) {
    page.statistiques = { lu: 'ok', d30: d30.ok ? d30.v : null, d90: d90.ok ? d90.v : null, miroir: miroir.ok ? miroir.v : page.statistiques?.miroir ?? null };
    ecrireCopie('statistiques', '', { d30: page.statistiques.d30, d90: page.statistiques.d90, miroir: page.statistiques.miroir });
  } else if (page.statistiques?.lu !== 'ok' && page.statistiques?.lu !== 'garde') {
    // Offline from the start: the figures of the last answer, with their age.
    const c = lireCopie('statistiques', '');
    page.statistiques = c
      ? { lu: 'garde', gardeQuand: c.quand, d30: c.raw.d30 ?? null, d90: c.raw.d90 ?? null, miroir: c.raw.miroir ?? null }
      : { lu: 'hors', d30: null, d90: null, miroir: miroir.ok ? miroir.v : null };
  }
  return page.statistiques;
}

const deux = (n) => String(n).padStart(2, '0');

// One month: the player's month, the clan board over it, the agents' seconds. m: { annee, mois (0–11) }.
export async function lireMois(m, { maintenant = new Date() } = {}) {
  const cle = `${m.annee}-${deux(m.mois + 1)}`;
  const today = cleDuJour(maintenant);
  const dernier = `${cle}-${deux(new Date(m.annee, m.mois + 1, 0).getDate())}`;
  const [joueur, tableau, agents] = await Promise.all([
    lireGarde('api/player/me', { period: 'month', month: cle, today, tz: decalageMinutes(maintenant) }),
    page.aUnClan && page.club?.id
      ? lireGarde('clan-board', { id: page.club.id, from: `${cle}-01`, to: dernier < today ? dernier : today, sort: 'hours' })
      : Promise.resolve({ ok: false }),
    essayer('agents_du_mois', { mois: cle }, null),
  ]);
  const lu = {
    cle,
    joueur: joueur.ok ? joueur.v : null,
    clan: tableau.ok ? lignesDe(tableau.v, 'members', 'rows') : null,
    agents: typeof agents === 'number' && Number.isFinite(agents) ? agents : null,
  };
  // A month the server answered is kept; when it does not answer, the kept one is drawn with its age.
  if (joueur.ok) {
    ecrireCopie(`mois.${cle}`, '', { joueur: lu.joueur, clan: lu.clan });
    return { ...lu, gardeQuand: 0 };
  }
  const c = lireCopie(`mois.${cle}`, '');
  if (!c) return { ...lu, gardeQuand: 0 };
  return { ...lu, joueur: c.raw.joueur ?? null, clan: lu.clan ?? c.raw.clan ?? null, gardeQuand: c.quand };
}

// Showing one's tools to the clan; false when the server refused (the switch goes back).
export async function montrerOutils(montrer) {
  const r = await poster('api/mastery/settings', { showTools: montrer === true });
  if (r.ok && page.maitrise) page.maitrise = { ...page.maitrise, showTools: montrer === true };
  return r.ok;
}

export async function lireSaisonDeJeu(today) {
  const r = await lireGarde('api/game/season', { today });
  return r.ok && r.v.season && typeof r.v.season === 'object' ? r.v.season : null;
}

export async function lireSaisonsDuClan(maintenant = new Date()) {
  if (!page.club?.id) return null;
  const r = await lireGarde('api/clan/seasons', { id: page.club.id, today: cleDuJour(maintenant) });
  return r.ok ? r.v : null;
}

export async function lireJourJoueur(date, maintenant = new Date()) {
  const r = await lireGarde('api/player/me/day', { date, today: cleDuJour(maintenant), tz: decalageMinutes(maintenant) });
  return r.ok ? r.v : null;
}
