// The classic clan screen's reads and writes: the clan list, requests, bans,
// moderation, lock-ins, e-mail nudges, the member drawer's reads, the finder,
// and the chief's, the deputy's and the captain's operations.
import { isole } from '../../shared/formats.js';
import { page } from '../magasin.svelte.js';
import { appeler, essayer, poster } from './canal.js';
import { autorise, lireGarde } from './lecture.js';
import { lignesDe } from './gardes.js';
import { ecrireCopie, lireCopie } from './copies.js';
import { lireCompte } from './compte.js';
import { relireMonClan, ecrireAuClan, messagesDuChat, relancer } from './clan.js';
import { session } from './ecritures.js';
import { cleDuJour, decalageMinutes, lundiDeLaSemaine } from '../../shared/jours.js';
import { etatLockin, erreurDeLancement, toastDeLancement, TEXTE_SANS_REPONSE } from '../logique/clan/lockin.js';
import { etatRelancesMail, apresRelanceMail, corpsDeRelance, erreurRelanceMail } from '../logique/clan/relance-mail.js';
import { maisonDe, erreurCapitaine, texteDecision, erreurDecision } from '../logique/clan/tete.js';
import { carteDeJoueur, modeleDeBande, tropheesDeLaSalle } from '../logique/clan/tiroir.js';
import { bloquesDepuis } from '../logique/bloques.js';
import { lignePourRelancer, lignePourEncourager } from '../logique/clan/chat.js';
import { ordonnerClans } from '../logique/salle/clans.js';
import { poserLook } from '../blasons/pont-dessin.svelte.js';
import { chaque } from './brancher.js';
import { verifierCelebration } from './celebration.js';
import { languePage, tr } from '../../shared/traduction.js';

const nombre = (v, d = null) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
const texte = (v) => (typeof v === 'string' ? v : '');

// ---------------------------------------------------------------- the clan list

// One entry of GET clans, as the screens read it.
export function clanDeLaListe(c) {
  if (!c || typeof c !== 'object' || c.id === undefined || c.id === null) return null;
  const membres = (Array.isArray(c.members) ? c.members : []).filter((m) => m && typeof m === 'object').map((m) => ({
    code: texte(m.code), nom: m.isMe === true ? tr('You') : texte(m.name), moi: m.isMe === true, chef: m.role === 'admin',
    adjoint: m.deputy === true, tag: m.tag ?? null, handle: m.handle ?? null, capitaine: m.captain === true, arrivee: nombre(m.joinedAt),
  }));
  const moi = membres.find((m) => m.moi);
  const chef = c.role === 'admin';
  return {
    id: String(c.id), nom: texte(c.name), code: texte(c.code), chef,
    adjoint: !chef && moi?.adjoint === true,
    peutDecider: c.canDecide === true || c.decides === true || chef,
    etrangers: c.strangers === true, ouvert: c.open === true, partage: c.share && typeof c.share === 'object' ? c.share : {},
    conseille: nombre(c.advised, 12), limite: nombre(c.limit, 20),
    famille: c.family ?? null, familleChoisie: c.familyChosen === true,
    maison: maisonDe(c), membres, nombre: nombre(c.memberCount, membres.length) || membres.length || 1,
    enGame: nombre(c.workingNow, 0),
  };
}

export const clanActuel = () => page.clans.find((c) => c.id === String(page.club?.id ?? '')) ?? null;

// GET clans through the core (it keeps its own list and selection too).
export async function relireClans() {
  let liste = null;
  try {
    liste = await appeler('relire_clans');
  } catch {
    liste = null;
  }
  if (!Array.isArray(liste)) return false;
  page.clans = liste.map(clanDeLaListe).filter(Boolean);
  return true;
}

// The clan screen's data: the list, then in parallel requests, bans, moderation, lock-in and e-mail nudges.
export async function lireGestion({ maintenant = new Date() } = {}) {
  await relireClans();
  const c = clanActuel();
  if (!c) return;
  await Promise.all([
    c.peutDecider ? lireDemandes(c.id) : Promise.resolve(),
    c.chef ? lireBannis(c.id) : Promise.resolve(),
    lireModeration(),
    lireLockin({ maintenant }),
    lireEtatRelancesMail(c.id),
    lireMedailles(),
    lireBloques(),
  ]);
}

async function lireDemandes(id) {
  const r = await lireGarde('clan-requests', { id });
  if (!r.ok) return;
  page.demandesClan = (lignesDe(r.v, 'requests') ?? []).filter((d) => d && typeof d === 'object' && (d.status === undefined || d.status === null || d.status === 'pending'))
    .map((d) => ({ id: d.id, nom: texte(d.name) || '?', quand: nombre(d.createdAt), code: d.code ?? null }));
}

async function lireBannis(id) {
  const r = await lireGarde('clan-bans', { id });
  if (r.ok) page.bannis = (lignesDe(r.v, 'banned') ?? []).filter((b) => b && typeof b === 'object').map((b) => ({ code: texte(b.code), nom: texte(b.name) || '?' }));
}

async function lireModeration() {
  const r = await lireGarde('api/moderation');
  if (r.ok) page.moderation = { signaler: r.v.report === true };
}

// ---------------------------------------------------------------- lock-ins

export async function lireLockin({ maintenant = new Date() } = {}) {
  const id = page.club?.id;
  if (!id) return;
  const r = await lireGarde('lockin', { id, date: cleDuJour(maintenant) });
  if (!r.ok) return;
  const lockin = r.v.lockin && typeof r.v.lockin === 'object' ? r.v.lockin : null;
  page.lockin = {
    brut: lockin, id: lockin?.id ?? null, bonusRestants: nombre(r.v.bonusesLeft, 2),
    etat: etatLockin({ membres: page.membres.length || clanActuel()?.nombre || 0, lockin, maintenantMs: maintenant.getTime() }),
  };
}

// Launch: true, or the error text to show under the form.
export async function lancerLockin({ heures, depart }, toast, { maintenant = new Date() } = {}) {
  const r = await poster('lockin', { id: page.club?.id, hours: heures, startIn: depart, date: cleDuJour(maintenant) });
  if (!r.ok) return erreurDeLancement(r.erreur);
  if (depart === 0 && !page.statut?.sessionEnCours) await session('start', toast);
  toast?.(toastDeLancement(depart));
  await lireLockin({ maintenant });
  return true;
}

export async function rejoindreLockin(toast) {
  const r = await poster('lockin-join', { id: page.club?.id, lockin: page.lockin.id });
  if (!r.ok) {
    toast?.(r.erreur?.statut ? r.erreur.erreur || TEXTE_SANS_REPONSE : TEXTE_SANS_REPONSE);
    return false;
  }
  toast?.(tr('You’re in the group session.'));
  await lireLockin();
  return true;
}

// ---------------------------------------------------------------- e-mail nudges

export async function lireEtatRelancesMail(id, { forcer = false } = {}) {
  if (!page.fonctions.mailNudge || !autorise(`relance-mail.${id}`, 30, { forcer })) return;
  const r = await lireGarde('api/clan/mail-nudge', { clan: id });
  if (r.ok) page.relancesMail = etatRelancesMail(r.v);
}

// Sends; returns true or the error text to show.
export async function envoyerRelanceMail(membre, nom, texteLibre) {
  const r = await poster('api/clan/mail-nudge', corpsDeRelance({ clan: page.club?.id, membre, texte: texteLibre, max: page.relancesMail?.max }));
  if (!r.ok) {
    return erreurRelanceMail(r.erreur, { nom, etat: page.relancesMail, parrainage: page.parrainage, necessaires: page.invitationsPourClan });
  }
  if (page.relancesMail) page.relancesMail = apresRelanceMail(page.relancesMail, r.v, membre);
  return true;
}

export async function lireReglagesMail() {
  const r = await lireGarde('api/me/mail');
  if (r.ok) page.reglagesMail = { nudges: r.v.nudges !== false, news: r.v.news !== false };
}

export async function changerReglageMail(cle, valeur, toast) {
  const avant = page.reglagesMail;
  page.reglagesMail = { ...(avant ?? {}), [cle]: valeur };
  const r = await poster('api/me/mail', { [cle]: valeur });
  if (!r.ok) {
    page.reglagesMail = avant;
    toast?.(tr('Not saved. Try again.'));
  }
  return r.ok;
}

// ---------------------------------------------------------------- nudges in the app and in the chat

// "Relancer" (member off or lost, not a house clan) or "Encourager": the chat line after.
export async function relancerOuEncourager(membre, nomAffiche, relance, toast) {
  if (relance && page.fonctions.nudge) await relancer(membre.code, nomAffiche, toast);
  return ecrireAuClan(relance ? lignePourRelancer(nomAffiche) : lignePourEncourager(nomAffiche), toast);
}

// ---------------------------------------------------------------- requests and management

const occupes = new Set();

export async function deciderDemande(demande, accepte, toast) {
  if (occupes.has(`d${demande.id}`)) return false;
  occupes.add(`d${demande.id}`);
  try {
    const r = await poster('clan-request-decide', { id: page.club?.id, requestId: Number(demande.id), accept: accepte });
    if (!r.ok) {
      if (r.erreur?.statut === 409) page.demandesClan = page.demandesClan.filter((d) => d.id !== demande.id);
      toast?.(erreurDecision(r.erreur));
      return false;
    }
    page.demandesClan = page.demandesClan.filter((d) => d.id !== demande.id);
    toast?.(texteDecision('{nom}', accepte), { nom: demande.nom });
    if (accepte) {
      await essayer('relire_clans');
      await Promise.all([relireClans(), relireMonClan()]);
    }
    return true;
  } finally {
    occupes.delete(`d${demande.id}`);
  }
}

export async function laisserRevenir(banni, toast) {
  const r = await poster('clan-unban', { id: page.club?.id, code: banni.code });
  if (!r.ok) {
    toast?.(r.erreur?.statut ? r.erreur.erreur || TEXTE_SANS_REPONSE : TEXTE_SANS_REPONSE);
    return false;
  }
  page.bannis = page.bannis.filter((b) => b.code !== banni.code);
  toast?.(tr('{nom} can come back with the clan code.'), { nom: banni.nom });
  return true;
}

// Removal: after the server's yes, the clan is read again; a member still listed keeps
// the sheet open ({ ok: false, texte }), else the lists change and the toast says so.
export async function retirerMembre(membre, nom, toast) {
  const id = page.club?.id;
  const r = await poster('clan-kick', { id, code: membre.code });
  if (!r.ok) {
    if (r.erreur?.statut === 403) return { ok: false, texte: tr('Only the chief can remove someone.') };
    return { ok: false, texte: r.erreur?.statut ? r.erreur.erreur || TEXTE_SANS_REPONSE : TEXTE_SANS_REPONSE };
  }
  await relireClans();
  const encore = clanActuel()?.membres.some((m) => m.code === membre.code);
  if (encore) return { ok: false, texte: tr('%@ is still in the clan. Try again.', isole(nom)) };
  page.membres = page.membres.filter((m) => m.code !== membre.code);
  if (!page.bannis.some((b) => b.code === membre.code)) page.bannis = [...page.bannis, { code: membre.code, nom }];
  page.clans = page.clans.map((c) => (c.id === String(id) ? { ...c, nombre: Math.max(1, c.nombre - 1) } : c));
  toast?.(tr('<b>{nom}</b> is no longer in the clan. You can let them back from “Removed from the clan”.'), { nom });
  relireMonClan();
  return { ok: true };
}

export async function nommerAdjoint(membre, nom, adjoint, toast) {
  const r = await poster('clan-deputy', { id: page.club?.id, code: membre.code, deputy: adjoint });
  if (!r.ok) {
    toast?.(r.erreur?.statut === 403 ? tr('Only the chief names a deputy.') : r.erreur?.statut ? r.erreur.erreur || TEXTE_SANS_REPONSE : TEXTE_SANS_REPONSE);
    return false;
  }
  toast?.(adjoint ? tr('{nom} is a deputy: they can accept requests to join.') : tr('{nom} is no longer a deputy.'), { nom });
  await relireClans();
  return true;
}

async function simple(chemin, corps, toast, succes = null) {
  const r = await poster(chemin, corps);
  if (!r.ok) {
    toast?.(r.erreur?.statut ? r.erreur.erreur || TEXTE_SANS_REPONSE : TEXTE_SANS_REPONSE);
    return null;
  }
  if (succes) toast?.(succes);
  return r.v ?? {};
}

export async function nouveauCode(toast) {
  const v = await simple('clan-rotate', { id: page.club?.id }, toast);
  if (!v) return false;
  if (typeof v.code === 'string') page.club = { ...page.club, code: v.code };
  await relireClans();
  return true;
}

export async function quitterClan(toast) {
  const v = await simple('clan-leave', { id: page.club?.id }, toast);
  if (!v) return false;
  await essayer('relire_clans');
  await lireCompte();
  await relireClans();
  return true;
}

export const reglerPartage = (share, toast) => simple('clan-settings', { id: page.club?.id, share }, toast).then(async (v) => {
  if (v) await relireClans();
  return !!v;
});

export async function annulerDemande(requestId, toast) {
  const v = await simple('clan-request-cancel', { requestId }, toast);
  if (v) page.demandeClan = null;
  return !!v;
}

export async function changerFamille(famille, toast) {
  const v = await simple('api/clan/family', { id: page.club?.id, family: famille }, toast);
  if (v) await relireClans();
  return !!v;
}

// The captain of the week: volunteering, and removing another member's message.
export async function etreVolontaire(capitaine, toast) {
  const r = await poster('api/clan/house-captain', { id: page.club?.id, captain: capitaine });
  if (!r.ok) {
    toast?.(erreurCapitaine(r.erreur, 'capitaine'));
    return false;
  }
  const id = String(page.club?.id ?? '');
  page.clans = page.clans.map((c) => {
    if (c.id !== id || !c.maison) return c;
    if (r.v?.house && typeof r.v.house === 'object') {
      const m = maisonDe({ ...r.v.house, house: true, members: r.v.house.members ?? [] });
      return { ...c, maison: { ...c.maison, ...m, capitaines: Array.isArray(r.v.house.members) ? m.capitaines : c.maison.capitaines } };
    }
    return { ...c, maison: { ...c.maison, volontaire: capitaine } };
  });
  return true;
}

export async function retirerMessage(message, toast) {
  const r = await poster('api/clan/message-hide', { clanId: page.club?.id, messageId: message.id, hidden: true });
  const enlever = () => {
    page.messages = page.messages.filter((m) => m.id !== message.id);
    page.chatComplet = page.chatComplet.filter((m) => m.id !== message.id);
  };
  if (!r.ok) {
    if (r.erreur?.statut === 404 || r.erreur?.inconnue === true) enlever();
    toast?.(erreurCapitaine(r.erreur, 'retrait'));
    return false;
  }
  enlever();
  toast?.(tr('Message taken out of the chat for the whole clan.'));
  return true;
}

// ---------------------------------------------------------------- reports and blocks

// The messages this user reported stay hidden for them (kept per account).
export function lireSignales() {
  const c = lireCopie('signales', '');
  page.signales = Array.isArray(c?.raw) ? c.raw : [];
}

// Hidden only once the server accepted the report; true, or the failure text.
export async function signalerMessage(message, raison, toast) {
  const r = await poster('api/report', { kind: 'message', chat: 'clan', clanId: page.club?.id, messageId: message.id, reason: raison });
  if (!r.ok) return r.erreur?.statut ? r.erreur.erreur || tr('Not sent. Try again in a while.') : tr('Not sent: Kavro isn’t answering. Try again in a while.');
  page.signales = [...new Set([...page.signales, message.id])].slice(-200);
  ecrireCopie('signales', '', page.signales);
  toast?.(tr('Report sent. Kavro reads it; nobody will know it was you.'));
  return true;
}

export async function bloquer(code, bloque, toast) {
  const r = await poster('api/blocks', { code, block: bloque });
  if (!r.ok) {
    toast?.(bloque ? tr('Not blocked: Kavro isn’t answering. Try again in a while.') : tr('Not unblocked: Kavro isn’t answering. Try again in a while.'));
    return false;
  }
  const brut = lignesDe(r.v, 'blocked', 'blocks');
  if (brut) page.bloques = bloquesDepuis(brut);
  else if (bloque) page.bloques = [...(page.bloques ?? []), { code, nom: '', le: null }];
  else page.bloques = (page.bloques ?? []).filter((b) => b.code !== code);
  return true;
}

export async function lireBloques() {
  if (!page.fonctions.blocks) return;
  const r = await lireGarde('api/blocks');
  if (r.ok) page.bloques = bloquesDepuis(lignesDe(r.v, 'blocked', 'blocks'));
}

export const estBloque = (code) => !!code && (page.bloques ?? []).some((b) => b.code === code);

// ---------------------------------------------------------------- the chat

export async function lireChatComplet() {
  const id = page.club?.id;
  if (!id) return;
  const r = await lireGarde('clan-chat', { id, since: 0, lang: languePage });
  if (r.ok) page.chatComplet = messagesDuChat(lignesDe(r.v, 'messages'));
}

// ---------------------------------------------------------------- the member drawer

export async function lireCarteJoueur(code, { moi = false, maintenant = new Date() } = {}) {
  const aujourdhui = cleDuJour(maintenant);
  const r = await lireGarde(`api/player/${encodeURIComponent(moi ? 'me' : code)}`, { days: 7, today: aujourdhui, tz: decalageMinutes(maintenant) });
  const carte = r.ok ? carteDeJoueur(r.v, { lundi: lundiDeLaSemaine(maintenant), aujourdhui, moi }) : null;
  if (carte) page.cartesJoueurs = { ...page.cartesJoueurs, [code]: carte };
  return carte;
}

// A member's day band, at most once per 60 s per member.
export async function lireBande(code, { maintenant = new Date() } = {}) {
  if (!autorise(`bande.${code}`, 60, { maintenant: maintenant.getTime() })) return page.bandes[code]?.modele ?? null;
  page.bandes = { ...page.bandes, [code]: { ...(page.bandes[code] ?? { modele: null }), lu: 'attente' } };
  const jour = cleDuJour(maintenant);
  const r = await lireGarde('clan-band', { id: page.club?.id, code, date: jour });
  const modele = r.ok ? modeleDeBande(lignesDe(r.v, 'spans'), jour, maintenant.getTime() / 1000) : null;
  page.bandes = { ...page.bandes, [code]: { modele, lu: 'ok' } };
  return modele;
}

// A member's trophy room: { lu: "attente" | "ok" | "echec", trophees }.
export async function lireSalleMembre(code) {
  page.sallesMembres = { ...page.sallesMembres, [code]: { lu: 'attente', trophees: [] } };
  const r = await lireGarde('api/trophy-room', { user: code });
  const trophees = r.ok ? tropheesDeLaSalle(r.v) : null;
  page.sallesMembres = { ...page.sallesMembres, [code]: trophees ? { lu: 'ok', trophees } : { lu: 'echec', trophees: [] } };
}

// Each member's best trophy badge, read again only when the member list changes.
let membresDesMedailles = '';
export async function lireMedailles() {
  if (!page.fonctions.trophyRoom || !page.club?.id) return;
  const cle = page.membres.map((m) => m.code).sort().join(',');
  if (cle === membresDesMedailles) return;
  const r = await lireGarde('api/clan/medals', { id: page.club.id });
  if (!r.ok) return;
  membresDesMedailles = cle;
  const liste = lignesDe(r.v, 'medals', 'members') ?? [];
  page.medailles = Object.fromEntries(liste.filter((m) => m && typeof m === 'object' && m.code).map((m) => [m.code, m.trophy ?? m.medal ?? m]));
}

// ---------------------------------------------------------------- the clans' week ranking

export async function lireClassementSemaine({ maintenant = new Date() } = {}) {
  const r = await lireGarde('api/ranking/clans', { from: lundiDeLaSemaine(maintenant), to: cleDuJour(maintenant) });
  if (r.ok) page.classementClans = { lu: 'ok', lignes: ordonnerClans(r.v) };
  else if (page.classementClans.lu !== 'ok') page.classementClans = { lu: r.erreur?.statut === 404 ? 'absent' : 'echec', lignes: [] };
}

// ---------------------------------------------------------------- the finder and open clans

export async function lireClansOuverts() {
  const r = await lireGarde('open-clans', { n: 8, lang: languePage });
  if (!r.ok) return;
  page.clansOuverts = (lignesDe(r.v, 'clans') ?? []).filter((c) => c && typeof c === 'object');
}

const crestsDemandes = new Set();
export async function lireBlasonsTrouves(ids) {
  await Promise.all(ids.slice(0, 8).filter((id) => id && !crestsDemandes.has(id)).map(async (id) => {
    crestsDemandes.add(id);
    const r = await lireGarde('api/clan/crest', { clan: id });
    if (r.ok) poserLook(id, r.v.identity ?? r.v);
  }));
}

async function apresEntree(toast, texte) {
  if (texte) toast?.(texte.modele, texte.valeurs);
  await essayer('relire_clans');
  await lireCompte();
  await relireClans();
  await relireMonClan();
}

export async function rejoindreClanOuvert(clan, toast) {
  const corps = clan?.maison ? { house: true, lang: languePage } : { id: clan.id };
  const r = await poster('open-clan-join', corps);
  if (!r.ok) {
    toast?.(r.erreur?.statut ? r.erreur.erreur || tr('No connection to the server. Try again in a moment.') : tr('No connection to the server. Try again in a moment.'));
    return false;
  }
  await apresEntree(toast, { modele: tr('Welcome to <b>{clan}</b>.'), valeurs: { clan: r.v?.name ?? r.v?.clan?.name ?? clan?.name ?? clan?.nom ?? '' } });
  return true;
}

export async function demanderAEntrer(clan, toast) {
  const r = await poster('api/clan/find-request', { id: clan.id });
  if (!r.ok) {
    toast?.(r.erreur?.statut ? r.erreur.erreur || TEXTE_SANS_REPONSE : TEXTE_SANS_REPONSE);
    return false;
  }
  if (r.v?.member) await apresEntree(toast, { modele: tr('Welcome to <b>{clan}</b>.'), valeurs: { clan: clan.nom } });
  else toast?.(tr('Request sent to <b>{clan}</b>.'), { clan: clan.nom });
  return true;
}

export const lireSansReponse = TEXTE_SANS_REPONSE;

// The clan goal's celebration is checked once the start-up read the goal, then every minute.
chaque('demarrage', () => verifierCelebration());
chaque(60, () => verifierCelebration());
