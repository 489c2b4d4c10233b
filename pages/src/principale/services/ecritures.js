// Writes shared by several screens: cash, the verdict's seen mark, the sprint, sessions.
import { page } from '../magasin.svelte.js';
import { appeler, poster } from './canal.js';
import { lancerAction } from '../../shared/journee.js';
import { cleDuJour } from '../../shared/jours.js';
import { prenom } from '../../shared/formats.js';
import { ecrireAuClan } from './clan.js';
import { lireSemaine } from './lectures.js';
import { lireStockageJson, ecrireStockage } from '../../shared/stockage.js';
import { tr } from '../../shared/traduction.js';

export async function encaisser(montant, direAuClan, toast, { celebrer = () => {}, maintenant = new Date(), attendre = (ms) => new Promise((r) => setTimeout(r, ms)) } = {}) {
  const eur = Number(montant);
  if (!Number.isFinite(eur) || eur <= 0) return false;
  const jour = cleDuJour(maintenant);
  const r = await poster('api/money', { addEur: eur, addUnits: 1, date: jour });
  if (!r.ok) {
    toast?.(tr('Not saved. Try again.'));
    return false;
  }
  const d = r.v?.day && typeof r.v.day === 'object' ? r.v.day : r.v;
  if (d && typeof d === 'object') {
    page.argentJour = { eur: Number(d.eur) || 0, unites: Number(d.units) || 0, mot: d.word ?? '' };
    page.argentLu = 'ok';
  }
  const ventes = lireStockageJson('kavro.ventes.v1') ?? {};
  ventes[jour] = [...(Array.isArray(ventes[jour]) ? ventes[jour] : []), { at: Math.floor(maintenant.getTime() / 1000), eur: Math.round(eur) }];
  ecrireStockage('kavro.ventes.v1', JSON.stringify(ventes));
  lireSemaine(0);
  celebrer();
  if (direAuClan && page.aUnClan) {
    await attendre(1000);
    await ecrireAuClan(`💰 ${tr('%@ collected €%@ in cash', prenom(page.moi.nom), eur)}`);
  }
  return true;
}

export async function fermerVerdict({ maintenant = new Date() } = {}) {
  await poster('api/verdict/seen', { date: cleDuJour(maintenant) });
  page.ov = '';
}

export async function sprint(id, rejoindre, toast) {
  const r = await poster('api/room/sprint', { id, action: rejoindre ? 'join' : 'leave' });
  if (!r.ok) {
    toast?.(tr('Not signed up. Try again.'));
    return false;
  }
  page.sprint = r.v?.sprint ?? r.v;
  return true;
}

const ACTIONS = { start: 'demarrer', resume: 'reprendre', pause: 'pause', meet: 'appel', endMeet: 'fin_appel', end: 'arreter' };

export async function session(genre, toast) {
  const action = ACTIONS[genre];
  if (!action) return false;
  const secondes = page.statut?.secondesSession ?? 0;
  const erreur = await lancerAction(action, undefined, new Date(), appeler);
  if (erreur) {
    toast?.(erreur);
    return false;
  }
  if (genre === 'end') toast?.(tr('Session ended: <b>{m} min</b> counted.'), { m: Math.floor(secondes / 60) });
  return true;
}
