// The moment check (2 s after start, then every 300 s): one moment at a time, chosen by
// the chooser the moments register. With an account, the first check also waits for the
// start-up reads (`avant`): the day and week verdicts their checks raise come before any
// moment, however long the reads take on a slow start.
import { page } from '../magasin.svelte.js';
import { essayer } from '../services/canal.js';

export async function chercherMoment({ moments, avant = null, p = page, compteActuel = () => essayer('etat_compte') }) {
  if (!moments.choisir || p.moment || p.entree) return null;
  const compte = await compteActuel();
  if (compte?.connecte !== true) {
    moments.horsConnexion?.();
    return null;
  }
  await avant;
  if (p.moment) return null;
  try {
    const m = await moments.choisir(compte);
    if (m) p.moment = m;
    return m ?? null;
  } catch {
    return null; // no moment this time
  }
}
