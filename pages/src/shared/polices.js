import { avecDelai } from './delai.js';

// The faces a page's first screen draws with. A page laid out before its faces are in
// lays out first with the fallback faces, and on Linux each fallback face looked up
// (one per size and weight) is a fontconfig search of a few milliseconds: about two
// hundred milliseconds for the main page. So the pages fetch these faces with their
// HTML (see vite.config.js) and draw once they are in.

export const FACES_PRINCIPALE = [
  ['Barlow Condensed', 700], ['Barlow Condensed', 800], ['Barlow Condensed', 900],
  ['Inter', 400], ['Inter', 600], ['Inter', 700],
];

// The pill's: its timer, texts, faces and buttons.
export const FACES_BARRE = [['Barlow Condensed', 700], ['Inter', 500], ['Inter', 600], ['Inter', 700]];

// The file @fontsource gives a face's Latin part, as the build names it.
export function fichierDeLaFace([famille, graisse]) {
  return new RegExp(`^${famille.toLowerCase().replaceAll(' ', '-')}-latin-${graisse}-normal-.*\\.woff2$`);
}

// Resolves once the faces are loaded, or after `delai` ms: a face that is slow or
// missing only means a first layout with the fallback faces. Never rejects.
export async function chargerFaces(faces, { delai = 500, polices = globalThis.document?.fonts, minuterie = globalThis } = {}) {
  if (!polices?.load) return;
  const chargees = Promise.all(faces.map(([famille, graisse]) => polices.load(`${graisse} 1em "${famille}"`).catch(() => {})));
  await avecDelai(chargees, delai, { minuterie });
}
