// The lobby: its reply shaped for the screen (curve, seats, place, sprint), and its texts.
import { hhmm, initiales, prenom, isole } from '../../../shared/formats.js';
import { tr, trCle } from '../../../shared/traduction.js';
import { nomDUnAutreLobby, nomsDuLobby } from '../../arrivee/metiers.js';
import { majuscule } from '../progression/textes.js';

const nombre = (v, d = 0) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
const enMs = (t) => (t > 1e11 ? t : t * 1000);

// The curve's 24 buckets start at 08:00: an hour h goes to bucket (h + 16) mod 24, keeping the largest count.
export const seauDeLHeure = (h) => (((Math.floor(h) + 16) % 24) + 24) % 24;

export function courbeDesPoints(points) {
  const seaux = Array(24).fill(0);
  for (const p of points) {
    const h = Number(p?.at);
    if (!Number.isFinite(h)) continue;
    const i = seauDeLHeure(h);
    seaux[i] = Math.max(seaux[i], nombre(p.n));
  }
  return seaux;
}

const ETATS = { call: 'appel', meeting: 'appel', break: 'pause', pause: 'pause' };

function place(s) {
  const nom = String(s?.firstName ?? s?.name ?? '');
  return {
    code: s?.code ?? null,
    initiales: typeof s?.initials === 'string' && s.initials ? s.initials.slice(0, 2).toUpperCase() : initiales(nom),
    nom: prenom(nom),
    etat: ETATS[s?.state] ?? 'travail',
    minutes: Math.floor(nombre(s?.todaySeconds, nombre(s?.minutes) * 60) / 60),
    trophee: s?.trophy && typeof s.trophy === 'object' ? { rarete: s.trophy.rarity, id: s.trophy.id } : null,
    clan: s?.clan && typeof s.clan === 'object' ? { banniere: s.clan.banner, blason: s.clan.crest } : null,
    nomClan: typeof s?.clanName === 'string' ? s.clanName : '',
    photo: typeof s?.photo === 'string' ? s.photo : '',
    tag: s?.tag ?? null, handle: s?.handle ?? null, orbe: s?.orb ?? null,
    rang: typeof s?.rank === 'number' ? s.rank : null,
    enSession: s?.inSession === true,
    moi: s?.isMe === true,
  };
}

const liste = (v) => (Array.isArray(v) ? v.filter((x) => x && typeof x === 'object') : []);

// The sprint's start: "en cours" while it runs, "<H>h<MM>", and "maintenant" or "dans <n> min".
export function departDuSprint(sprint, maintenantMs) {
  if (!sprint) return null;
  const debut = enMs(nombre(sprint.startsAt, NaN));
  if (sprint.state === 'live' || sprint.state === 'running') return { heure: Number.isFinite(debut) ? hhmm(new Date(debut)) : '', quand: tr('under way') };
  if (!Number.isFinite(debut)) return null;
  const minutes = Math.ceil((debut - maintenantMs) / 60000);
  return { heure: hhmm(new Date(debut)), quand: minutes <= 0 ? tr('now') : tr('in %@ min', minutes) };
}

// The reply of api/room for the store; `avant` is what the screen shows already.
export function salleDepuisReponse(v, avant = null, maintenantMs = Date.now()) {
  const you = v.you && typeof v.you === 'object' ? v.you : {};
  const p = v.place && typeof v.place === 'object' ? v.place : {};
  const curve = v.curve && typeof v.curve === 'object' && !Array.isArray(v.curve) ? v.curve : {};
  const points = liste(curve.points);
  const s = v.sprint && typeof v.sprint === 'object' ? v.sprint : null;
  const l = v.lobby && typeof v.lobby === 'object' ? v.lobby : null;
  return {
    n: nombre(v.working), appel: nombre(v.inCall), pause: nombre(v.paused),
    dansSalleMin: Math.floor(nombre(you.inRoomSeconds) / 60),
    rang: typeof p.rank === 'number' ? p.rank : null, de: nombre(p.of), devant: nombre(p.aheadOf),
    top30Min: typeof p.toTop30Seconds === 'number' ? Math.ceil(p.toTop30Seconds / 60) : null,
    pic: typeof curve.peak?.at === 'number' ? curve.peak.at : null, picN: nombre(curve.peak?.n),
    courbe: points.length ? courbeDesPoints(points) : avant?.courbe ?? [],
    courbeMaintenant: seauDeLHeure(new Date(maintenantMs).getHours()),
    places: liste(v.seats).map(place),
    jour: liste(v.todaySeats).map(place),
    montre: you.shown !== false,
    autres: liste(v.otherRooms).map((o) => ({ job: nomDUnAutreLobby(o.job), n: nombre(o.working) })),
    sprint: s ? {
      id: s.id, debut: s.startsAt, etat: s.state, inscrits: nombre(s.joined), visages: Array.isArray(s.joinedInitials) ? s.joinedInitials.slice(0, 6).map(String) : [],
      inscrit: s.youJoined === true,
    } : null,
    lobby: l ? { genre: l.kind === 'metier' ? 'metier' : 'famille', id: l.id ?? null, famille: l.family ?? null, ...nomsDuLobby(l), enGame: nombre(l.inGame) } : avant?.lobby ?? null,
    foule: v.crowd ?? null,
    sansSprint: !s,
  };
}

// The lobby screen's heading, "Lobby des développeurs" or "Developers lobby": the English text puts
// the lobby's name first, and the server names it in lower case.
export const titreDuLobby = (nom) => majuscule(tr('%@ lobby', isole(nom || tr('players'))));

// "Lobby <job|family> · <n> en game aujourd'hui" for a job, from the day's counts (own lobby from lobbyMin players).
export function ligneLobbyDuMetier(metier, enGame) {
  if (!metier || !enGame) return null;
  const min = nombre(enGame.min, 10);
  const n = nombre(enGame.metiers?.[metier.id]);
  if (n >= min) return { titre: tr('%@ lobby · %@ in game today', metier.salle ?? metier.nom, n), note: null };
  const famille = metier.famille;
  const nf = nombre(enGame.familles?.[famille?.id]);
  return {
    titre: tr('%@ lobby · %@ in game today', isole(famille?.salle ?? famille?.nom ?? ''), nf),
    note: tr('%@: %@ in game today. Under %@, you play in the family’s lobby.', isole(metier.nom), n, min),
  };
}

// The texts of an empty or quiet lobby.
export function etatVide(salle) {
  if (salle.places.length) return null;
  const autres = salle.autres.reduce((t, o) => t + o.n, 0);
  if (!salle.jour.length) return { titre: tr('Nobody in the lobby at this hour. You open it.'), ligne: null };
  return {
    titre: trCle('%lld worked today', salle.jour.length),
    ligne: autres > 0 ? tr('Nobody live here, %@ in game in the other lobbies.', autres) : tr('Nobody live at this hour. You open the lobby.'),
  };
}

// Lines of a ranking page merged by rank (a later page replaces the lines it carries).
export function fusionnerParRang(avant, lignes) {
  const parRang = new Map((avant ?? []).map((l) => [l.rang, l]));
  for (const l of lignes) parRang.set(l.rang, l);
  return [...parRang.values()].sort((a, b) => a.rang - b.rang);
}

export function ligneDeClassement(r) {
  const nom = String(r?.name ?? '');
  return {
    rang: nombre(r?.rank), nom, code: r?.code ?? null, moi: r?.isMe === true, initiales: initiales(nom),
    secondes: nombre(r?.realSeconds, nombre(r?.seconds)), enDirect: r?.live === true || r?.working === true, photo: typeof r?.photo === 'string' ? r.photo : '',
  };
}

// The user's rank in the week's ranking around them: the reply's, else that of their own row
// (a kept ranking that lists the user ranks them).
export const rangDeLaSemaine = (autour) => (autour?.moi?.rang > 0 ? autour.moi.rang : autour?.lignes?.find((l) => l.moi)?.rang || null);

// "Voir les <n> suivants", "Voir le dernier", "Voir les <n> derniers" for the next page of 50.
export function texteSuivants(charges, total) {
  const reste = total - charges;
  if (reste <= 0) return null;
  if (reste === 1) return tr('See the last one');
  if (reste <= 50) return tr('See the last %@', reste);
  return tr('See the next 50');
}
