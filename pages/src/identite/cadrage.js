// Framing boxes (the clan's banner and photo in the forge, the player's photo
// on the player card) and where a pointer stands in a CSS-zoomed screen.

// A point of the pointer in the element's own layout pixels. Engines differ on
// getBoundingClientRect under CSS zoom (zoomed boxes, or boxes divided by the
// zoom); comparing the box with the element's layout width tells which, so
// the result is the same in WebKitGTK and Chromium.
export function pointLocal(clientX, clientY, rect, largeurMiseEnPage, zoom) {
  const z = Number(zoom) > 0 ? Number(zoom) : 1;
  const visuel = largeurMiseEnPage > 0 && Math.abs(rect.width - largeurMiseEnPage * z) < Math.abs(rect.width - largeurMiseEnPage);
  const k = visuel ? 1 : z;
  return { x: (clientX - rect.left * k) / z, y: (clientY - rect.top * k) / z };
}

// A pointer's move in layout pixels of a screen zoomed by `zoom`.
export const deplacementLocal = (dx, dy, zoom) => ({ dx: dx / (Number(zoom) || 1), dy: dy / (Number(zoom) || 1) });

const borne = (v, min, max) => Math.min(max, Math.max(min, v));

// Dragging moves the image by (dx·2/fw, dy·2/fh) from where the drag began.
export function glisser(depart, dx, dy, fw, fh) {
  return { ...depart, x: borne((Number(depart.x) || 0) + (dx * 2) / fw, -1, 1), y: borne((Number(depart.y) || 0) + (dy * 2) / fh, -1, 1) };
}

// The zoom bar: a click at fraction t sets zoom 1 + 3t; its marker stands at (zoom − 1)/3.
export const zoomDeBarre = (t) => 1 + 3 * borne(Number(t) || 0, 0, 1);
export const marqueurZoom = (zoom) => borne(((Number(zoom) || 1) - 1) / 3, 0, 1);

// Where a picked image stands in its box: it fills the frame (cover), shifted
// by (x·fw/2, y·fh/2) and scaled by zoom about its centre.
export function placeImage(cadre, largeur, hauteur, crop = {}) {
  const { x, y, w: fw, h: fh } = cadre;
  const k = largeur > 0 && hauteur > 0 ? Math.max(fw / largeur, fh / hauteur) : 1;
  const l = largeur > 0 && hauteur > 0 ? largeur * k : fw;
  const h = largeur > 0 && hauteur > 0 ? hauteur * k : fh;
  return {
    left: x + (fw - l) / 2,
    top: y + (fh - h) / 2,
    width: l,
    height: h,
    transform: `translate(${((Number(crop.x) || 0) * fw) / 2}px, ${((Number(crop.y) || 0) * fh) / 2}px) scale(${Number(crop.zoom) || 1})`,
  };
}

// The three framing boxes: box size and frame rectangle.
export const BOITES = {
  banner: { largeur: 660, hauteur: 222, cadre: { x: 26, y: 10, w: 608, h: 196 } },
  photo: { largeur: 260, hauteur: 200, cadre: { x: 38, y: 8, w: 184, h: 184 } },
  me: { largeur: 430, hauteur: 480, cadre: { x: 45, y: 70, w: 340, h: 340 } },
};

// An element's box in the layout pixels of a screen root (both boxes come from
// getBoundingClientRect, so the engine's zoom convention cancels out).
export function boiteDans(rectElement, rectRacine, largeurRacine) {
  const k = largeurRacine > 0 ? rectRacine.width / largeurRacine : 1;
  return {
    x: (rectElement.left - rectRacine.left) / k,
    y: (rectElement.top - rectRacine.top) / k,
    w: rectElement.width / k,
    h: rectElement.height / k,
  };
}

// The hover card: centred on the medal, inside the screen's width, 4 px under
// the medal, or 4 px above it when it would pass the screen's bottom.
export function placerSurvol(medaille, carte, ecran) {
  const gauche = Math.min(Math.max(0, medaille.x + medaille.w / 2 - carte.w / 2), Math.max(0, ecran.w - carte.w));
  const dessous = medaille.y + medaille.h + 4;
  const dessus = dessous + carte.h > ecran.h;
  return { left: gauche, top: dessus ? medaille.y - 4 - carte.h : dessous, dessus };
}

// A picked image re-framed is no longer saved; only an image picked from a
// file (a data: address) is ever sent, so re-framing the saved photo alone
// leaves nothing to send.
export const recadrer = (image, crop) => ({ ...image, crop: { ...(image?.crop ?? {}), ...crop }, saved: false });
export const aEnvoyer = (image) => !!image && !image.saved && String(image.data ?? '').startsWith('data:');
export const base64De = (data) => String(data).slice(String(data).indexOf(',') + 1);
