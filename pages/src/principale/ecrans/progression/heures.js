// The week hour by hour: the seven days' timeline models on one axis, from this
// PC's stored days, else from the week's blocks; the deep sessions, the worst hour
// and the places lost.
import { dateDeCle, jourAvant } from '../../../shared/jours.js';
import { modeleDuJourGarde, axeDuJour, axeDeSemaine, minuitDe, pireHeure, lieuxPerdusDeLaSemaine } from '../../jour/modele.js';
import { dureeBas } from '../../../shared/formats.js';
import { s } from '../../logique/progression/textes.js';
import { trCle, tr } from '../../../shared/traduction.js';

// A day record made of the week's blocks (each block a session), for a day this PC did not store.
export function enregistrementDesBlocs(cle, blocs) {
  const minuit = minuitDe(cle);
  const enSecondes = (h) => (h > 1e8 ? h : minuit + h * 3600);
  return {
    date: cle,
    sessions: blocs.map((b) => ({ start: enSecondes(b.debut), end: enSecondes(b.fin), seconds: enSecondes(b.fin) - enSecondes(b.debut) })),
  };
}

// The seven models of the week of `lundi` on one axis. fichiers: day key → record;
// jours: the week model's days (their blocks); maintenant in seconds.
export function modelesDeSemaine(lundi, { fichiers = {}, jours = [], maintenant, objectif = 0 }) {
  const cles = Array.from({ length: 7 }, (_, i) => jourAvant(-i, dateDeCle(lundi)));
  const aujourdhui = jourAvant(0, new Date(maintenant * 1000));
  // A stored day of this PC with nothing in it gives way to the account's blocks.
  const aDuContenu = (r) => (r?.sessions ?? []).length > 0;
  const enregistrements = cles.map((cle) => {
    if (cle > aujourdhui) return null;
    if (aDuContenu(fichiers[cle])) return fichiers[cle];
    const blocs = jours.find((j) => j.date === cle)?.blocs ?? [];
    return blocs.length ? enregistrementDesBlocs(cle, blocs) : { date: cle };
  });
  // Days drawn from this PC's own records (the others from the account's blocks).
  const locaux = cles.filter((cle) => cle <= aujourdhui && aDuContenu(fichiers[cle])).length;
  const premiers = enregistrements.map((r) => (r ? modeleDuJourGarde(r, { maintenant, objectif }) : null));
  const axe = axeDeSemaine(premiers.filter(Boolean).filter((m) => m.first !== null).map((m) => axeDuJour(m.day0, [...m.work, ...m.lost, ...m.calls], m.now)));
  const modeles = premiers.map((m, i) => (m ? { ...m, a0: axe.a0, a1: axe.a1 } : { key: cles[i], futur: true, a0: axe.a0, a1: axe.a1 }));
  return { cles, modeles, axe, locaux };
}

// "<n> session(s) de 50 min et plus sans décrocher, la plus longue <d>": the work pieces of 3000 s or more.
export function sessionsProfondes(modeles) {
  const pieces = modeles.filter((m) => !m.futur).flatMap((m) => m.work.map((p) => ({ ...p, cle: m.key, secondes: p.end - p.start })));
  const profondes = pieces.filter((p) => p.secondes >= 3000);
  const plusLongue = profondes.reduce((t, p) => Math.max(t, p.secondes), 0);
  return {
    phrase: profondes.length
      ? trCle('%lld sessions of 50 min and more without dropping off, the longest %@', profondes.length, dureeBas(plusLongue))
      : tr('No session of 50 min and more without dropping off'),
    toutes: pieces.sort((a, b) => a.start - b.start),
  };
}

export function resumeDeSemaine(modeles, aujourdhuiCle) {
  const jours = modeles.filter((m) => !m.futur);
  return {
    travail: jours.reduce((t, m) => t + m.workSeconds, 0),
    perdu: jours.reduce((t, m) => t + m.lostSeconds, 0),
    pire: pireHeure(jours, aujourdhuiCle),
    lieux: lieuxPerdusDeLaSemaine(jours),
    profondes: sessionsProfondes(jours),
  };
}

// A day row's time: the account's (the totals' source), else what its band shows.
export const tempsDuJour = (jourCompte, modele) => (jourCompte?.secondes >= 60 ? jourCompte.secondes : modele?.workSeconds ?? 0);

// The week's totals come from the account (all its PCs, as the week view shows them); the bands,
// the sessions and the lost places from what this PC saw when it stored days: then a note says so.
// m: the week model; semaine: modelesDeSemaine's result.
export function sourcesDeLaSemaine(m, semaine) {
  const cePC = (semaine?.locaux ?? 0) > 0;
  return {
    travail: m.total,
    perdu: m.perdu.secondes,
    titrePerdu: cePC ? tr('Time lost on this PC') : tr('Time lost'),
    note: cePC ? tr('The bands, sessions and lost sites are this PC’s; the hours and apps are your account’s (all your PCs).') : '',
  };
}
