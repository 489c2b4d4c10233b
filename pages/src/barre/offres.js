// The give-back offer (red-screen minutes that were in fact work) and the
// absence question (time away declared as a meeting or a call). Pure state
// transitions over explicit instants (ms) so the page only wires timers.
import { dureeProche, NBSP } from '../shared/formats.js';
import { RENDU_MINIMUM, secondesARendre } from '../shared/rendu.js';
import { tr } from '../shared/traduction.js';

export const RENDUS_PAR_JOUR = 3;
export const ATTENTE_ECRAN_FINI_MS = 4500;
export const RESULTAT_MS = 2500;
export const PLEIN_MS = 6000;
export const ABSENCE_MINIMUM = 1200;

export function rendusDuJour(reponse) {
  if (!reponse || typeof reponse !== 'object') return 0;
  const n = reponse.returned ?? reponse.returnedToday ?? 0;
  return typeof n === 'number' ? n : 0;
}

// retire: seconds taken by the red screen; faits: give-backs used today;
// apresEcranFini: trigger (a), the red screen ended the session.
export function ouvrirOffre({ retire, faits, apresEcranFini, maintenant }) {
  if (!(retire >= RENDU_MINIMUM)) return null;
  if (faits >= RENDUS_PAR_JOUR) {
    return { faits, plein: true, sec: secondesARendre(retire), fait: '', attend: false, ouverte: maintenant, retourA: null, total: 6, finA: maintenant + PLEIN_MS };
  }
  const attend = apresEcranFini === true;
  return {
    faits, plein: false, sec: secondesARendre(retire), fait: '', attend, ouverte: maintenant, retourA: null,
    total: attend ? 30 : 15, finA: attend ? null : maintenant + 15000,
  };
}

export function resteOffre(offre, maintenant) {
  if (!offre || offre.finA === null) return offre?.total ?? 0;
  return Math.max(0, Math.ceil((offre.finA - maintenant) / 1000));
}

// One tick (every second). inactif: the last status's secondesInactif.
// Returns the offer as it goes on, or null once it closes.
export function avancerOffre(offre, { maintenant, inactif }) {
  if (!offre) return null;
  if (offre.attend) {
    const e = (maintenant - offre.ouverte) / 1000;
    const i = Number(inactif) || 0;
    if (i < e) {
      if (i >= 30) return null;
      return { ...offre, attend: false, retourA: e - i, total: 30, finA: maintenant + 30000 };
    }
    if (e >= 7200) return null;
    return offre;
  }
  return maintenant >= offre.finA ? null : offre;
}

export const minutesRendues = (sec) => `${Math.floor(sec / 60)}${NBSP}min`;

export function texteQuestion(offre) {
  return {
    titre: tr('Was it work?'),
    compte: tr('%@ of 3 today', offre.faits),
    ligne: tr('−%@ taken by the red screen. Given back, they count in your day and your clan sees it.', minutesRendues(offre.sec)),
  };
}

export const TEXTE_PLEIN = tr('You’ve already taken back the red screen’s minutes 3 times today. The next ones stay taken.');

// The answer to "Oui, rends-les": reply (ok) or error (failure).
export function resultatRendu(offre, { reponse, erreur }, maintenant) {
  let fait;
  let ecrire = false;
  if (erreur === undefined) {
    const compte = typeof reponse?.returned === 'number' ? reponse.returned : offre.faits + 1;
    fait = tr('%@ given back · %@ of 3 today', minutesRendues(offre.sec), compte);
    ecrire = true;
  } else if (erreur?.statut === 409) {
    fait = tr('%@ of 3 today', 3);
  } else {
    fait = tr('Not saved');
  }
  return { offre: { ...offre, fait, attend: false, finA: maintenant + RESULTAT_MS }, ecrireDeclaration: ecrire };
}

// Quick return: IDLE noted in a running session, then back within 60 s.
export function suivreRetourRapide(note, statut, maintenant) {
  if (!statut) return { note, offre: null };
  if (statut.sessionEnCours && statut.statut === 'IDLE') {
    return { note: { a: maintenant, inactif: Number(statut.secondesInactif) || 0, debutSession: maintenant - (Number(statut.secondesSession) || 0) * 1000 }, offre: null };
  }
  if (note && statut.sessionEnCours && (statut.statut === 'ACTIVE' || statut.statut === 'SCROLLING')) {
    const memeSession = Math.abs((maintenant - (Number(statut.secondesSession) || 0) * 1000) - note.debutSession) < 5000;
    const offre = memeSession && maintenant - note.a < 60000 && statut.rougePourSouris !== true ? note.inactif : null;
    return { note: null, offre };
  }
  if (!statut.sessionEnCours) return { note: null, offre: null };
  return { note, offre: null };
}

// ---------- absence question ----------

export function absenceEntre(precedent, courant, ecartSecondes) {
  return (Number(precedent.secondesInactif) || 0) + (ecartSecondes - 1) - (Number(courant.secondesInactif) || 0);
}

export function doitDemanderAbsence({ statut, compte, absence }) {
  return statut.etat !== 'off' && compte > 0 && (Number(statut.secondesInactif) || 0) < 60 && absence >= ABSENCE_MINIMUM;
}

export function ouvrirQuestion(absence, maintenant) {
  return { absence, fait: '', finA: maintenant + 15000 };
}

export const TEXTES_QUESTION = {
  titre: tr('Where were you?'),
  ligne: tr('Appointments and calls count in your day, in purple “declared”. With no answer, it’s a pause.'),
  loin: (absence) => tr('%@ away from the PC', dureeProche(absence)),
};

export function resultatAbsence(question, { reponse, erreur }, maintenant) {
  let fait;
  let ecrire = false;
  if (erreur === undefined) {
    const ajoute = typeof reponse?.added === 'number' ? reponse.added : question.absence;
    fait = tr('+ %@ declared', dureeProche(ajoute)) + (reponse?.capped === true ? ' · ' + tr('4H a day at most') : '');
    ecrire = true;
  } else if (erreur?.raison === 'manual_cap' || erreur?.statut === 409) {
    fait = tr('4H a day at most: all declared already');
  } else {
    fait = tr('Not saved');
  }
  return { question: { ...question, fait, finA: maintenant + RESULTAT_MS }, ecrireDeclaration: ecrire };
}
