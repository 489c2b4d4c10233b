// Pictures of the pages' cards: an element drawn into a PNG with html-to-image,
// its faces inlined by us, and the two ways out (the clipboard, or base64 for
// the core's enregistrer_image). html-to-image is a chunk of its own, loaded by
// the first picture made.

function enDataUrl(adresse, fenetre) {
  return fenetre.fetch(adresse).then((r) => {
    if (!r.ok) throw new Error(`${r.status}`);
    return r.blob();
  }).then(async (b) => `data:${b.type || 'application/octet-stream'};base64,${await enBase64(b)}`);
}

const FAMILLE = /font-family\s*:\s*["']?([^"';]+)["']?/i;

// The @font-face rules of a window's style sheets, their files inlined as data
// addresses; `familles` keeps only those faces. html-to-image walks a page with
// its own window's element types, which misses the faces of another window
// (a frame), and its own fetches are not needed twice: we give it this text.
export async function policesDuDocument(fenetre, familles = null) {
  const regles = [];
  for (const feuille of fenetre.document.styleSheets) {
    let liste = [];
    try {
      liste = [...feuille.cssRules];
    } catch {
      continue;
    }
    for (const r of liste) {
      if (r.constructor?.name !== 'CSSFontFaceRule' && r.type !== 5) continue;
      const famille = FAMILLE.exec(r.cssText)?.[1]?.trim();
      if (familles && !familles.includes(famille)) continue;
      regles.push([r.cssText, feuille.href ?? fenetre.location.href]);
    }
  }
  const textes = await Promise.all(regles.map(async ([texte, base]) => {
    const adresses = [...texte.matchAll(/url\(["']?([^"')]+)["']?\)/g)].map((m) => m[1]).filter((u) => !u.startsWith('data:'));
    let sortie = texte;
    for (const u of adresses) {
      try {
        sortie = sortie.split(u).join(await enDataUrl(new URL(u, base).href, fenetre));
      } catch {
        /* a face that cannot be read falls back to the system's */
      }
    }
    return sortie;
  }));
  return textes.join('\n');
}

let policesGardees = new WeakMap();

// The inlined faces are read again by the next picture.
export function oublierPolices() {
  policesGardees = new WeakMap();
}

// The inlined faces of a window, read once per window and list of families.
export function policesEnCache(fenetre, familles = null) {
  const cle = (familles ?? []).join('|');
  let parFenetre = policesGardees.get(fenetre);
  if (!parFenetre) policesGardees.set(fenetre, (parFenetre = new Map()));
  if (!parFenetre.has(cle)) {
    const p = policesDuDocument(fenetre, familles);
    p.catch(() => parFenetre.delete(cle));
    parFenetre.set(cle, p);
  }
  return parFenetre.get(cle);
}

// The element as a PNG blob, once the window's faces are loaded. Options: pixelRatio
// (default 3), width/height (CSS px), fond (background colour), familles (faces to embed).
export async function rendrePng(noeud, { pixelRatio = 3, largeur, hauteur, fond, familles = null, fenetre = noeud.ownerDocument.defaultView } = {}) {
  await fenetre.document.fonts?.ready;
  const fontEmbedCSS = await policesEnCache(fenetre, familles);
  const options = { pixelRatio, fontEmbedCSS, cacheBust: false };
  if (largeur) options.width = largeur;
  if (hauteur) options.height = hauteur;
  if (fond) options.backgroundColor = fond;
  const { toBlob } = await import('html-to-image');
  const blob = await toBlob(noeud, options);
  if (!blob || blob.size === 0) throw new Error('no image');
  return blob;
}

// A blob's bytes in base64 (a PNG as enregistrer_image takes it).
export async function enBase64(blob) {
  const octets = new Uint8Array(await blob.arrayBuffer());
  let texte = '';
  for (let i = 0; i < octets.length; i += 0x8000) texte += String.fromCharCode(...octets.subarray(i, i + 0x8000));
  return btoa(texte);
}

// Writes the image to the clipboard. Call it inside the click: the ClipboardItem
// is made at once, holding the image's promise, so the engine keeps the gesture.
// Resolves only once the write is done.
export function copierImage(promessePng, fenetre = globalThis) {
  const Element = fenetre.ClipboardItem;
  if (!Element || !fenetre.navigator?.clipboard?.write) return Promise.reject(new Error('no clipboard'));
  return fenetre.navigator.clipboard.write([new Element({ 'image/png': promessePng })]);
}

// Width and height of a PNG, read from its header; null when it is not one.
export async function tailleDuPng(blob) {
  const octets = new Uint8Array(await blob.slice(0, 24).arrayBuffer());
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (octets.length < 24 || signature.some((o, i) => octets[i] !== o)) return null;
  const vue = new DataView(octets.buffer);
  return { largeur: vue.getUint32(16), hauteur: vue.getUint32(20) };
}

// Where the core saved a picture, from the path it answers: its last two folders
// ("Pictures › Kavro", or "Downloads › Kavro" on a desktop without a pictures
// folder); empty when the answer is no path.
export function dossierDeLImage(chemin) {
  if (typeof chemin !== 'string') return '';
  return chemin.split(/[\\/]+/).filter(Boolean).slice(0, -1).slice(-2).join(' › ');
}
