// The figures a share card shows, per kind, read from the page's store.
import { dureeBas, ordinal } from '../../shared/formats.js';
import { cleDuJour, dateDeCle, jourAvant, lundiDeLaSemaine } from '../../shared/jours.js';
import { recordsDuClan } from '../logique/clan/objectif.js';
import { tr } from '../../shared/traduction.js';

const nombre = (v, d = 0) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

// The clan's rank of the user in the week, among the board's members.
function rangDansLeClan(p) {
  const tries = [...p.membres].sort((a, b) => (b.semaine?.secondes ?? 0) - (a.semaine?.secondes ?? 0));
  const i = tries.findIndex((m) => m.moi);
  return i < 0 ? null : { rang: i + 1, sur: tries.length };
}

const JOURS = ['L', 'M', 'M', 'J', 'V', 'S', 'D'];

// The week's days, Monday first: the week read's days placed by their date (a list without
// dates by its order), else the board's day figures; days after today count nothing.
function joursDeLaSemaine(p, maintenant) {
  const brut = (Array.isArray(p.semaine?.raw?.days) ? p.semaine.raw.days : []).filter((d) => d && typeof d === 'object');
  const datees = brut.some((d) => typeof d.date === 'string');
  const lundi = dateDeCle(lundiDeLaSemaine(maintenant));
  const aujourdhui = cleDuJour(maintenant);
  return JOURS.map((j, i) => {
    const date = jourAvant(-i, lundi);
    if (date > aujourdhui) return { j, secondes: 0 };
    const d = datees ? brut.find((x) => x.date === date) : brut[i];
    return { j, secondes: nombre(d?.realSeconds, nombre(d?.seconds, nombre(p.semaine?.jours?.[i]?.secondes))) };
  });
}

export function donneesDeCarte(genre, p, maintenant = new Date()) {
  const moi = p.membres.find((m) => m.moi);
  const rang = rangDansLeClan(p);
  const clan = p.aUnClan ? p.look?.name || p.club?.nom || '' : '';
  const tropheesTotal = nombre(p.trophees?.raw?.total, p.trophees?.liste?.length ? 76 : 0);
  const trophees = nombre(p.trophees?.raw?.earned, (p.trophees?.liste ?? []).filter((t) => t?.earned === true).length);
  const commun = { clan, membresClan: rang?.sur ?? 0, rangClan: rang?.rang ?? 0, trophees, tropheesTotal, nom: p.moi.nom, ini: p.moi.ini, photo: p.moi.photo };
  const jours = joursDeLaSemaine(p, maintenant);
  const lundiIndex = (maintenant.getDay() + 6) % 7;
  if (genre === 'week') {
    const secondes = nombre(p.semaine?.raw?.realSeconds, nombre(p.semaine?.raw?.seconds, moi?.semaine?.secondes ?? 0));
    const meilleur = Math.max(0, ...jours.map((d) => d.secondes));
    return {
      ...commun, temps: dureeBas(secondes), secondes, jours,
      joursTravailles: jours.filter((d) => d.secondes > 0).length, joursEcoules: lundiIndex + 1,
      meilleurJour: meilleur, meilleurJourTexte: dureeBas(meilleur),
    };
  }
  if (genre === 'day') {
    const secondes = Math.max(nombre(p.jour?.compte), nombre(p.statut?.secondesJour));
    const objectif = nombre(p.jour?.objectif);
    return {
      ...commun, temps: dureeBas(secondes), jourSecondes: secondes, objectif, auDessusTexte: dureeBas(Math.max(0, secondes - objectif)),
      joursSemaine: jours.filter((d) => d.secondes > 0).length, barres: jours.some((d) => d.secondes > 0), jours, record: false,
    };
  }
  if (genre === 'room') {
    const s = p.salle ?? {};
    const secondes = Math.max(nombre(p.jour?.compte), nombre(p.statut?.secondesJour));
    return {
      ...commun, rang: s.rang ? ordinal(s.rang) : '—', sur: nombre(s.de), salle: s.lobby?.salle || tr('in the lobby'),
      jourSecondes: secondes, jourTexte: dureeBas(secondes), temps: dureeBas(secondes),
      pourcentSalle: s.rang && s.de ? Math.max(1, Math.ceil(s.rang / s.de * 100)) : undefined,
    };
  }
  if (genre === 'clan') {
    const tries = [...p.membres].sort((a, b) => (b.semaine?.secondes ?? 0) - (a.semaine?.secondes ?? 0));
    const total = tries.reduce((t, m) => t + (m.semaine?.secondes ?? 0), 0);
    const records = recordsDuClan(p.recordsClan, p.club?.id, p.compte?.code);
    return {
      ...commun, temps: dureeBas(total), secondes: total, membresClan: tries.length, devise: p.look?.motto ?? '',
      podium: tries.filter((m) => (m.semaine?.secondes ?? 0) > 0).slice(0, 3).map((m) => ({ nom: m.moi ? p.moi.nom || tr('You') : m.nom, temps: dureeBas(m.semaine.secondes) })),
      classes: tries.filter((m) => (m.semaine?.secondes ?? 0) > 0).length,
      parMembre: tries.length ? dureeBas(Math.floor(total / tries.length)) : '',
      visages: tries.slice(0, 8).map((m) => ({ nom: m.moi ? p.moi.nom : m.nom, ini: m.moi ? p.moi.ini : '' })),
      records: records.length ? records : null,
    };
  }
  // The user's card.
  const saison = p.seul?.s ?? null;
  const total = nombre(p.profil?.totalSeconds, nombre(saison?.seconds, moi?.saison?.secondes ?? 0));
  const debut = typeof p.profil?.onboardedAt === 'string' ? dateDeCle(p.profil.onboardedAt.slice(0, 10)) : null;
  const rares = (p.trophees?.liste ?? []).filter((t) => t?.earned === true && ['epique', 'legendaire', 'mythique', 'epic', 'leg', 'myth'].includes(t.tier));
  return {
    ...commun, temps: dureeBas(total), secondes: total, niveau: p.saison?.level ?? null,
    rangSaison: nombre(saison?.rank, 0), joueursSaison: nombre(saison?.of, 0), saison: p.saison?.season ? tr('season %@', p.saison.season) : tr('this season'),
    meilleureSemaine: nombre(p.seul?.d?.records?.bestWeek?.seconds, 0), meilleureSemaineTexte: dureeBas(nombre(p.seul?.d?.records?.bestWeek?.seconds, 0)),
    medaillesRares: rares.length ? rares.slice(0, 3) : null,
    depuisMois: debut && cleDuJour(debut) !== cleDuJour(maintenant) ? debut.getMonth() : undefined,
  };
}
