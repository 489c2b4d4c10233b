// Saves a file the page made (an export…) as a download. In the application the
// shell writes it into the user's download folder and says how it went (event
// "telechargement" {fichier, ok, erreur}); success is only what it says. In an
// ordinary browser the browser's own download takes it.
import { ecouter, enApplication } from './pont.js';

export const DELAI_TELECHARGEMENT_MS = 30000;

// → { ok, fichier, erreur }
export async function telecharger(nom, contenu, type = 'application/octet-stream', {
  document: doc = globalThis.document, application = enApplication, attendreEvenement = ecouter, delai = DELAI_TELECHARGEMENT_MS,
} = {}) {
  const adresse = URL.createObjectURL(new Blob([contenu], { type }));
  let arreter = () => {};
  let minuteur = null;
  const issue = application
    ? new Promise((resoudre) => {
      minuteur = setTimeout(() => resoudre({ ok: false, fichier: null, erreur: 'no answer from the shell' }), delai);
      attendreEvenement('telechargement', ({ payload }) => resoudre({
        ok: payload?.ok === true,
        fichier: typeof payload?.fichier === 'string' ? payload.fichier : null,
        erreur: typeof payload?.erreur === 'string' ? payload.erreur : null,
      })).then((f) => { arreter = f; });
    })
    : null;
  try {
    if (issue) await Promise.resolve(); // the listener is in place before the click
    const lien = doc.createElement('a');
    lien.href = adresse;
    lien.download = nom;
    lien.style.display = 'none';
    doc.body.append(lien);
    lien.click();
    lien.remove();
    if (!issue) return { ok: true, fichier: nom, erreur: null };
    return await issue;
  } finally {
    clearTimeout(minuteur);
    arreter();
    setTimeout(() => URL.revokeObjectURL(adresse), 1000);
  }
}
