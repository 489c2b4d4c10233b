// The week the week views show (shared by "Semaine" and "Heure par heure"): its
// offset (0 this week, −1 the one before…) and the state of its read.
import { page } from '../../magasin.svelte.js';
import { services } from '../../services/index.js';
import { cleDuJour } from '../../../shared/jours.js';
import { modeleSemaine, titreSemaine } from '../../logique/progression/semaine.js';
import { lundiDuDecalage } from '../../services/lectures.js';
import { tr } from '../../../shared/traduction.js';

export const affichee = $state({ decalage: 0, etat: 'attente' });

export function changerSemaine(decalage) {
  const d = Math.min(0, decalage);
  affichee.decalage = d;
  affichee.etat = 'attente';
  return services.lireSemaine(d).then((ok) => {
    if (affichee.decalage === d) affichee.etat = ok ? 'ok' : 'hors';
  });
}

// The model of the week shown, or null while it is not there.
export function modeleAffiche() {
  const raw = affichee.decalage === 0 ? page.semaine.raw : page.semaine.passee?.decalage === affichee.decalage ? page.semaine.passee.raw : null;
  if (!raw) return null;
  return modeleSemaine(raw, {
    aujourdhui: cleDuJour(), objectifJour: page.jour?.objectif ?? 28800,
    joursTravail: page.profil?.joursTravail ?? [1, 2, 3, 4, 5], decalage: affichee.decalage,
  });
}

// The title of the week shown, known from its offset even while its figures are not there.
export const titreAffiche = () => titreSemaine(lundiDuDecalage(affichee.decalage));

// When the figures shown were kept (ms), for their age; 0 when they are live.
export function gardeAffichee() {
  if (affichee.decalage === 0) return page.semaine.lu === 'garde' ? page.semaine.gardeQuand : 0;
  return page.semaine.passee?.decalage === affichee.decalage ? page.semaine.passee.gardeQuand ?? 0 : 0;
}

export const TEXTE_ATTENTE = tr('Loading your hours…');
export const TEXTE_HORS = tr('No answer from the server for now: this view comes back as soon as it answers. Your hours are kept.');
