// The clan's head: totals, facts, the house clan's arrival line and its
// captain of the week, and the rail's lines.
import { dureeBas, ordinalFr } from '../../../shared/formats.js';
import { periodeDe } from './tableau.js';

const pluriel = (n, mot) => `${n} ${mot}${n > 1 ? 's' : ''}`;
const enMs = (t) => (typeof t === 'number' && Number.isFinite(t) ? (t > 1e11 ? t : t * 1000) : null);

export const ENTREES = { open: 'Ouvert à tous', cand: 'Sur candidature', inv: 'Sur invitation' };

// "Clan · <time> <period>" with " · <n> sur <members> en game", and the average per member.
export function totauxDuClan(membres, periode) {
  const total = membres.reduce((s, m) => s + (m[periode]?.secondes ?? 0), 0);
  const enGame = membres.filter((m) => m.etat === 'live' || m.etat === 'meet').length;
  const p = periodeDe(periode);
  return {
    total: `Clan · ${dureeBas(total)} ${p.texte}${enGame ? ` · ${enGame} sur ${membres.length} en game` : ''}`,
    moyenne: membres.length > 1 ? `${dureeBas(Math.floor(total / membres.length))} par membre` : null,
    enGame,
  };
}

// The facts: house clan capacity or the entry mode, the week's rank second, the season's rank.
export function faitsDuClan({ n, maison = null, entree = 'inv', rangSemaine = null, rangSaison = null }) {
  const faits = [];
  if (maison) {
    faits.push({ texte: `${pluriel(n, 'membre')} sur ${maison.capacite}`, info: 'Places du clan de la semaine : quand il est plein, le suivant s\'ouvre tout seul' });
    faits.push({ texte: n >= maison.capacite ? 'Complet' : 'Ouvert aux nouveaux' });
  } else {
    faits.push({ texte: pluriel(n, 'membre') });
    faits.push({ texte: ENTREES[entree] ?? ENTREES.inv });
  }
  if (rangSemaine) faits.splice(1, 0, { texte: `${ordinalFr(rangSemaine)} des clans`, info: 'Le rang de ton clan cette semaine, en heures par membre' });
  if (rangSaison) faits.push({ texte: `${ordinalFr(rangSaison)} des clans cette saison` });
  return faits;
}

// Within 24 h of the user's arrival in a house clan.
export function ligneArriveeMaison({ maison, nomClan, membres, maintenantMs = Date.now() }) {
  const arrivee = enMs(maison?.arriveeA);
  if (!maison || arrivee === null || maintenantMs - arrivee > 86400000 || maintenantMs < arrivee) return null;
  const debut = maison.apresPlein ? `Le premier clan de la semaine est complet, tu entres dans ${nomClan}` : `Tu entres dans ${nomClan}`;
  if (membres.length <= 1) return `${debut} : tu es le premier, les prochains nouveaux arrivent ici.`;
  const enGame = membres.filter((m) => m.etat === 'live' || m.etat === 'meet').length;
  return enGame
    ? `${debut} : ${membres.length} joueurs, dont ${enGame} en game.`
    : `${debut} : ${membres.length} joueurs, personne en game pour l'instant.`;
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
  const info = `Lundi, le volontaire le plus régulier (au moins ${maison.joursRequis} jours en game sur les 7 derniers) devient chef de la semaine. Il peut retirer un message du chat, rien de plus : il ne retire personne et ne voit rien de plus que toi.`;
  if (maison.capitaine) return { texte: 'Tu es chef cette semaine : tu peux retirer un message du chat.', bouton: null, info };
  if (maison.volontaire) {
    return { texte: `Tu es volontaire pour lundi : il faut au moins ${maison.joursRequis} jours en game sur les 7 derniers.`, bouton: 'Ne plus être volontaire', offre: false, info };
  }
  return { texte: null, bouton: 'Être chef la semaine prochaine', offre: true, info };
}

// The errors of the captain offer and of a message's removal.
export function erreurCapitaine(erreur, genre) {
  const s = erreur?.statut ?? null;
  if (s === null) return 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.';
  if (s === 404 || s === 405 || s === 501 || erreur?.inconnue === true) {
    return genre === 'retrait' ? 'Ce message n\'est plus dans le chat.' : 'Kavro ne connaît pas encore le chef de la semaine. Réessaie après la mise à jour.';
  }
  if (s === 403) {
    if (genre !== 'retrait') return 'Tu n\'es plus dans ce clan.';
    const mots = `${erreur?.erreur ?? ''} ${erreur?.raison ?? ''}`.toLowerCase();
    return /system|kavro/.test(mots) ? 'Les messages de Kavro restent dans le chat.' : 'Seul le chef de la semaine peut retirer un message.';
  }
  if (s === 400 && genre !== 'retrait') return 'Seul un clan Maison a un chef de la semaine.';
  if (s === 429) return 'Trop d\'essais d\'un coup. Réessaie dans une minute.';
  return genre === 'retrait' ? 'Pas retiré. Réessaie dans un moment.' : 'Pas enregistré. Réessaie dans un moment.';
}

// The rail's line of the user's clan.
export function ligneDuRail(n, role) {
  return `${pluriel(n, 'membre')}${role === 'chef' ? ', tu es le chef' : role === 'adjoint' ? ', tu es adjoint' : ''}`;
}

// A pending join request: "Demande envoyée à l'instant" or "il y a <d>".
export function texteDemandeEnvoyee(createdAt, maintenantMs = Date.now()) {
  const t = enMs(createdAt);
  const minutes = t === null ? 0 : Math.floor((maintenantMs - t) / 60000);
  if (minutes < 1) return 'Demande envoyée à l\'instant';
  if (minutes < 60) return `Demande envoyée il y a ${minutes} min`;
  if (minutes < 1440) return `Demande envoyée il y a ${Math.floor(minutes / 60)} h`;
  return `Demande envoyée il y a ${pluriel(Math.floor(minutes / 1440), 'jour')}`;
}

// Texts of a request's decision, and of a removed member let back.
export function texteDecision(nom, accepte) {
  return accepte ? `${nom} entre dans le clan.` : `Demande de ${nom} refusée. Personne ne le lui dit.`;
}
export function erreurDecision(erreur) {
  if (erreur?.statut === 409) return 'Cette demande a déjà été décidée.';
  if (erreur?.statut === null || erreur?.statut === undefined) return 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.';
  return erreur.erreur || 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.';
}
