import { describe, expect, it } from 'vitest';
import { dossierDeLImage, enBase64, policesDuDocument, tailleDuPng } from '../../src/shared/image-carte.js';

// A window with two style sheets: faces of two families, one file that cannot be read.
function fenetreFactice() {
  const regle = (texte) => ({ type: 5, cssText: texte });
  const feuilles = [
    { href: 'kavro-app://localhost/assets/principale.css', cssRules: [
      regle('@font-face { font-family: "Inter"; src: url("/assets/inter-400.woff2") format("woff2"); }'),
      regle('@font-face { font-family: "Barlow Condensed"; src: url(./barlow-900.woff2) format("woff2"); }'),
      regle('@font-face { font-family: "Cinzel"; src: url("/assets/cinzel.woff2"); }'),
      { type: 1, cssText: 'body { color: red; }' },
    ] },
    { href: null, get cssRules() { throw new Error('cross-origin'); } },
  ];
  const lus = [];
  return {
    lus,
    document: { styleSheets: feuilles },
    location: { href: 'kavro-app://localhost/index.html' },
    fetch: async (adresse) => {
      lus.push(adresse);
      if (adresse.includes('barlow')) return { ok: false, status: 404 };
      return { ok: true, blob: async () => new Blob([adresse], { type: 'font/woff2' }) };
    },
  };
}

describe('card pictures', () => {
  // The core answers the path it wrote: the toast names the folder it went to.
  it.each([
    ['/home/camille/Pictures/Kavro/Kavro-Camille-week-story.png', 'Pictures › Kavro'],
    ['/home/camille/Downloads/Kavro/Kavro-Camille-week-story-2.png', 'Downloads › Kavro'],
    ['/home/camille/Téléchargements//Kavro/a.png', 'Téléchargements › Kavro'],
    ['a.png', ''],
    [undefined, ''],
    [{ chemin: '/x/y/z.png' }, ''],
  ])('a picture saved as %j is said to be in %j', (chemin, dossier) => expect(dossierDeLImage(chemin)).toBe(dossier));

  it('inlines only the faces asked for, and keeps a face whose file cannot be read as it was', async () => {
    const f = fenetreFactice();
    const css = await policesDuDocument(f, ['Inter', 'Barlow Condensed']);
    expect(css).toContain('font-family: "Inter"; src: url("data:font/woff2;base64,');
    expect(css).toContain('url(./barlow-900.woff2)');
    expect(css).not.toContain('Cinzel');
    expect(f.lus).toEqual(['kavro-app://localhost/assets/inter-400.woff2', 'kavro-app://localhost/assets/barlow-900.woff2']);
  });

  it('reads the size of a PNG from its header, and refuses what is not one', async () => {
    const entete = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 4, 56, 0, 0, 7, 128]);
    expect(await tailleDuPng(new Blob([entete]))).toEqual({ largeur: 1080, hauteur: 1920 });
    expect(await tailleDuPng(new Blob(['GIF89a…………………………………']))).toBeNull();
    expect(await enBase64(new Blob([entete.slice(0, 3)]))).toBe('iVBO');
  });
});
