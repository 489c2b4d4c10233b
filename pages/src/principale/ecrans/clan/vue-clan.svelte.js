// The clan screen's own state (what is open, the period, the paging) and the
// figures the views share, derived from the store.
import { page } from '../../magasin.svelte.js';
import { clanActuel } from '../../services/gestion-clan.js';
import { desambiguer } from './noms.js';
import { PAGE_DU_TABLEAU } from '../../logique/clan/tableau.js';
import { quandUnEcranSOuvre } from '../../navigation.js';

export const vue = $state({
  periode: 'semaine',
  mode: 'heures',
  montres: PAGE_DU_TABLEAU,
  clanDesMontres: '',
  tiroir: null, // member code
  feuille: null, // { genre: "retrait" | "signaler" | "bloquer" | "retirerMessage", ... }
  lockin: false,
  classementOuvert: false,
});

// The count of rows shown returns to 60 when the clan changes.
export function suivreLeClan() {
  const id = String(page.club?.id ?? '');
  if (vue.clanDesMontres !== id) {
    vue.clanDesMontres = id;
    vue.montres = PAGE_DU_TABLEAU;
    vue.tiroir = null;
  }
}

quandUnEcranSOuvre(() => {
  vue.tiroir = null;
  vue.feuille = null;
  vue.lockin = false;
});

export const clan = () => clanActuel();

// The shown name of a board member or a chat author (namesakes told apart).
export function nomsAffiches() {
  const bloques = new Set((page.bloques ?? []).map((b) => b.code));
  const messages = page.chatComplet.length ? page.chatComplet : page.messages;
  return desambiguer(page.membres, messages.filter((m) => !bloques.has(m.code)));
}

// The user's role in the current clan: "chef", "adjoint" or "".
export function roleDansLeClan(c) {
  if (!c) return '';
  return c.chef ? 'chef' : c.adjoint ? 'adjoint' : '';
}
