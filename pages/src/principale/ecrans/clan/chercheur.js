// The clan finder: open clans first, then a paged search. A reply that comes
// after a newer search is dropped; a read gives up after 3 s.
import { FAMILLES } from '../../arrivee/metiers.js';
import { dureeBas } from '../../../shared/formats.js';
import { trCle, tr } from '../../../shared/traduction.js';
import { avecDelai } from '../../../shared/delai.js';

export const DELAI_CHERCHEUR_MS = 3000;

const nombre = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
const LANGUES = { fr: 'French', en: 'English', es: 'Spanish', de: 'German', it: 'Italian', pt: 'Portuguese' };

// A found clan as a row.
export function ligneTrouvee(r) {
  const membres = nombre(r.memberCount ?? r.members) ?? 0;
  const enGame = nombre(r.workingNow ?? r.inGame) ?? 0;
  const parMembre = nombre(r.perMemberSeconds ?? r.avgSeconds7d ?? r.averageSeconds);
  const famille = FAMILLES.find((f) => f.id === r.family);
  return {
    id: String(r.id ?? ''), nom: String(r.name ?? ''), ouvert: r.open === true,
    langue: LANGUES[r.lang] ? tr(LANGUES[r.lang]) : (typeof r.lang === 'string' ? r.lang : ''),
    famille: famille?.nom ?? '',
    membres: trCle('%lld members', membres),
    enGame: tr('%@ in game', enGame),
    heures: parMembre !== null ? dureeBas(parMembre) : null,
    info: parMembre !== null ? tr('Work hours of the last 7 days: %@ per member on average', dureeBas(parMembre)) : null,
  };
}

// The finder's state lives in `etat` (a reactive object the view owns).
export function creerChercheur(etat, { lire, delaiMs = DELAI_CHERCHEUR_MS, minuterie = globalThis } = {}) {
  Object.assign(etat, { lu: 'vide', lignes: [], page: 0, pages: 0, total: 0, ouverts: 0, requete: null });
  let numero = 0;
  // The read, or a failure once the delay has passed.
  const lireAvecDelai = (requete) => avecDelai(lire('api/clan/search', requete), delaiMs,
    { sinon: { ok: false, erreur: { erreur: 'timeout', statut: null } }, minuterie });
  const formeValide = (v) => v && typeof v === 'object' && Array.isArray(v.rows);

  async function chercher({ q = '', family = '', sort = 'hours' } = {}) {
    const n = ++numero;
    const requete = { q, family, sort, page: 0 };
    etat.lu = 'attente';
    etat.requete = requete;
    const r = await lireAvecDelai(requete);
    if (n !== numero) return false;
    if (!r.ok || !formeValide(r.v)) {
      etat.lu = 'echec';
      return false;
    }
    Object.assign(etat, {
      lu: 'ok', lignes: r.v.rows.filter((x) => x && typeof x === 'object').map(ligneTrouvee),
      page: nombre(r.v.page) ?? 0, pages: nombre(r.v.pages) ?? 1, total: nombre(r.v.total) ?? r.v.rows.length, ouverts: nombre(r.v.openTotal) ?? 0,
    });
    return true;
  }

  async function plus() {
    if (etat.lu !== 'ok' || etat.page + 1 >= etat.pages) return false;
    const n = numero;
    const requete = { ...etat.requete, page: etat.page + 1 };
    etat.lu = 'suite';
    const r = await lireAvecDelai(requete);
    if (n !== numero) return false;
    etat.lu = 'ok';
    if (!r.ok || !formeValide(r.v)) return false;
    const deja = new Set(etat.lignes.map((l) => l.id));
    etat.lignes = [...etat.lignes, ...r.v.rows.filter((x) => x && typeof x === 'object').map(ligneTrouvee).filter((l) => !deja.has(l.id))];
    etat.page = nombre(r.v.page) ?? requete.page;
    etat.pages = nombre(r.v.pages) ?? etat.pages;
    return true;
  }

  return { chercher, plus, peutPlus: () => etat.lu === 'ok' && etat.page + 1 < etat.pages };
}
