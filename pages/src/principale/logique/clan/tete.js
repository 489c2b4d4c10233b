// The clan's head: totals, facts, the house clan's arrival line and its
// captain of the week, and the rail's lines.
import { dureeBas, heures, ordinal, isole } from '../../../shared/formats.js';
import { periodeDe } from './tableau.js';
import { tr, trCle } from '../../../shared/traduction.js';

const enMs = (t) => (typeof t === 'number' && Number.isFinite(t) ? (t > 1e11 ? t : t * 1000) : null);

export const ENTREES = { open: tr('Open to all'), cand: tr('By application'), inv: tr('By invitation') };

// "Clan · <time> <period>" with " · <n> sur <members> en game", and the average per member.
export function totauxDuClan(membres, periode) {
  const total = membres.reduce((s, m) => s + (m[periode]?.secondes ?? 0), 0);
  const enGame = membres.filter((m) => m.etat === 'live' || m.etat === 'meet').length;
  const p = periodeDe(periode);
  return {
    total: `${tr('Clan')} · ${dureeBas(total)} ${p.texte}${enGame ? ` · ${tr('%@ of %@ in game', enGame, membres.length)}` : ''}`,
    moyenne: membres.length > 1 ? tr('%@ per member', dureeBas(Math.floor(total / membres.length))) : null,
    enGame,
  };
}

// The entry mode the header tells: the clan's own look says it; without it (not read yet,
// offline) only a clan the list says is open is known to be open: "on invitation" and "on
// application" are not told apart there, so nothing is said.
export const entreeDuClan = (look, clan) => (Object.hasOwn(ENTREES, look?.entry ?? '') ? look.entry : clan?.ouvert === true ? 'open' : null);

// The facts: house clan capacity or the entry mode, the week's rank second, the season's rank.
// `n` null: the member count is not known (nothing read yet), so none is told; `entree`
// null: nor is the entry mode.
export function faitsDuClan({ n, maison = null, entree = null, rangSemaine = null, rangSaison = null }) {
  const faits = [];
  const texteEntree = entree !== null && Object.hasOwn(ENTREES, entree) ? ENTREES[entree] : null;
  if (n === null) {
    if (texteEntree) faits.push({ texte: texteEntree });
  } else if (maison) {
    faits.push({ texte: trCle('%lld members of %@', n, maison.capacite), info: tr('Places of the clan of the week: when it is full, the next one opens on its own') });
    faits.push({ texte: n >= maison.capacite ? tr('Full') : tr('Open to newcomers') });
  } else {
    faits.push({ texte: trCle('%lld members', n) });
    if (texteEntree) faits.push({ texte: texteEntree });
  }
  if (rangSemaine) faits.splice(1, 0, { texte: tr('%@ of the clans', ordinal(rangSemaine)), info: tr('Your clan’s rank this week, in hours per member') });
  if (rangSaison) faits.push({ texte: tr('%@ of the clans this season', ordinal(rangSaison)) });
  return faits;
}

// Within 24 h of the user's arrival in a house clan.
export function ligneArriveeMaison({ maison, nomClan, membres, maintenantMs = Date.now() }) {
  const arrivee = enMs(maison?.arriveeA);
  if (!maison || arrivee === null || maintenantMs - arrivee > 86400000 || maintenantMs < arrivee) return null;
  const debut = maison.apresPlein ? tr('The first clan of the week is full, you enter %@', isole(nomClan)) : tr('You enter %@', isole(nomClan));
  if (membres.length <= 1) return tr('%@: you’re the first, the next newcomers arrive here.', debut);
  const enGame = membres.filter((m) => m.etat === 'live' || m.etat === 'meet').length;
  return enGame
    ? tr('%@: %@ players, %@ of them in game.', debut, membres.length, enGame)
    : tr('%@: %@ players, nobody in game for now.', debut, membres.length);
}

// The house clan record of a clan entry, or null.
export function maisonDe(clan) {
  if (!clan || clan.house !== true) return null;
  const n = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
  const h = clan.houseInfo && typeof clan.houseInfo === 'object' ? { ...clan, ...clan.houseInfo } : clan;
  const moi = (clan.members ?? []).find((m) => m?.isMe);
  return {
    capacite: n(h.capacity, 20),
    volontaire: h.captainOffer === true,
    capitaine: h.iAmCaptain === true,
    joursRequis: n(h.captainDays, 5),
    apresPlein: h.afterFull === true,
    arriveeA: n(h.joinedAt, null) ?? n(moi?.joinedAt, null),
    capitaines: (clan.members ?? []).filter((m) => m?.captain === true).map((m) => m.code),
  };
}

// The captain panel of a house clan.
export function panneauCapitaine(maison) {
  if (!maison) return null;
  const info = tr('On Monday, the most regular volunteer (at least %@ days in game out of the last 7) becomes chief of the week. They can take a message out of the chat, nothing more: they remove nobody and see nothing more than you.', maison.joursRequis);
  if (maison.capitaine) return { texte: tr('You’re chief this week: you can take a message out of the chat.'), bouton: null, info };
  if (maison.volontaire) {
    return { texte: tr('You’re a volunteer for Monday: it takes at least %@ days in game out of the last 7.', maison.joursRequis), bouton: tr('Stop volunteering'), offre: false, info };
  }
  return { texte: null, bouton: tr('Be chief next week'), offre: true, info };
}

// The errors of the captain offer and of a message's removal.
export function erreurCapitaine(erreur, genre) {
  const s = erreur?.statut ?? null;
  if (s === null) return tr('Kavro isn’t answering. Check your connection, then try again.');
  if (s === 404 || s === 405 || s === 501 || erreur?.inconnue === true) {
    return genre === 'retrait' ? tr('This message is no longer in the chat.') : tr('Kavro doesn’t know the chief of the week yet. Try again after the update.');
  }
  if (s === 403) {
    if (genre !== 'retrait') return tr('You’re no longer in this clan.');
    const mots = `${erreur?.erreur ?? ''} ${erreur?.raison ?? ''}`.toLowerCase();
    return /system|kavro/.test(mots) ? tr('Kavro’s messages stay in the chat.') : tr('Only the chief of the week can take a message out.');
  }
  if (s === 400 && genre !== 'retrait') return tr('Only a House clan has a chief of the week.');
  if (s === 429) return tr('Too many tries at once. Try again in a minute.');
  return genre === 'retrait' ? tr('Not removed. Try again in a while.') : tr('Not saved. Try again in a while.');
}

// The rail's line of the user's clan.
export function ligneDuRail(n, role) {
  return trCle('%lld members', n) + (role === 'chef' ? tr(', you’re the chief') : role === 'adjoint' ? tr(', you’re a deputy') : '');
}

// A pending join request: "Demande envoyée à l'instant" or "il y a <d>".
export function texteDemandeEnvoyee(createdAt, maintenantMs = Date.now()) {
  const t = enMs(createdAt);
  const minutes = t === null ? 0 : Math.floor((maintenantMs - t) / 60000);
  if (minutes < 1) return tr('Request sent just now');
  if (minutes < 60) return tr('Request sent %@ min ago', minutes);
  if (minutes < 1440) return tr('Request sent %@ ago', heures(Math.floor(minutes / 60)));
  return tr('Request sent %@ ago', trCle('%lld days', Math.floor(minutes / 1440)));
}

// Texts of a request's decision, and of a removed member let back.
export function texteDecision(nom, accepte) {
  return accepte ? tr('%@ enters the clan.', isole(nom)) : tr('%@’s request turned down. Nobody tells them.', isole(nom));
}
export function erreurDecision(erreur) {
  if (erreur?.statut === 409) return tr('This request has already been decided.');
  if (erreur?.statut === null || erreur?.statut === undefined) return tr('Kavro isn’t answering. Check your connection, then try again.');
  return erreur.erreur || tr('Kavro isn’t answering. Check your connection, then try again.');
}
