// The clan goal's celebration: raised on the today or clan screen when this
// week's goal was reached on a Sunday evening or last week's was, once per Monday.
import { page } from '../magasin.svelte.js';
import { ecrirePref } from './canal.js';
import { lirePreference } from '../../shared/api.js';
import { objectifDuClan, lundiACelebrer, vusApres } from '../logique/clan/objectif.js';

const CLE = 'finale_objectif_clan_vus';

export async function verifierCelebration({ maintenant = new Date(), lire = lirePreference, ecrire = ecrirePref } = {}) {
  if (!page.fonctions.clanGoal || page.celebrationClan || !['today', 'clan'].includes(page.ouvert)) return null;
  const o = objectifDuClan(page.objectifClan);
  if (!o) return null;
  const vus = await lire(CLE, []);
  const a = lundiACelebrer(o, Array.isArray(vus) ? vus : [], maintenant);
  if (!a) return null;
  await ecrire(CLE, vusApres(vus, a.lundi));
  page.celebrationClan = a;
  return a;
}
