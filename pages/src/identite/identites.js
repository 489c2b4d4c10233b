// Kit options from the server's identity records: a clan's crest record, a
// photo with its framing, a clan's identity. Addresses are read through the
// context's base; colours and keys are checked by the kit itself.
import { adresseImage } from '../shared/lecture-serveur.js';

// A crest record (shape, color1…, emblem or monogram) drawn in a tier's frame.
export function optionsBlason(b, tier = 'commun', decor) {
  const c = b && typeof b === 'object' ? b : {};
  const o = {
    shape: c.shape ?? 'ecu',
    c1: c.color1,
    c2: c.color2,
    pat: c.pattern ?? 'uni',
    font: Number.isInteger(c.monoStyle) ? c.monoStyle : 0,
    em: c.metal ?? 'fer',
    tier,
    decor: Array.isArray(decor) ? decor : Array.isArray(c.decor) ? c.decor : [],
  };
  if (c.color3) o.c3 = c.color3;
  if (c.monogram) o.mono = c.monogram;
  else o.emb = c.emblem ?? 'loup';
  return o;
}

// A photo record {url, status, crop} as the options of a round or square crest.
export function optionsPhoto(photo, tier = 'commun', base = '', decor = []) {
  if (!photo || (photo.status && photo.status !== 'ok')) return null;
  const url = adresseImage(photo.url, base);
  if (!url) return null;
  const crop = photo.crop ?? {};
  return {
    shape: crop.shape === 'carre' ? 'carre' : 'rond',
    photo: url,
    crop: { x: Number(crop.x) || 0, y: Number(crop.y) || 0, zoom: Number(crop.zoom) || 1 },
    tier,
    decor,
  };
}

// The default crest of a clan that has no identity.
export const BLASON_DEFAUT = { shape: 'ecu', c1: '#2a2520', c2: '#5f564e', c3: '#f2b544', pat: 'demi', emb: 'loup', em: 'fer' };

// A clan's picture: its photo when it has an address, else its crest, else the default.
export function optionsIdentite(identite, tier = 'commun', base = '') {
  const decor = Array.isArray(identite?.crest?.decor) ? identite.crest.decor : [];
  return optionsPhoto(identite?.photo, tier, base, decor)
    ?? (identite?.crest ? optionsBlason(identite.crest, tier) : { ...BLASON_DEFAUT, tier });
}

// The player's photo as kit options: a picked photo not saved yet, else the
// room's photo, else the initials on the player's colour; round, in `tier`.
export function optionsPhotoJoueur(e, tier = 'commun', decor = []) {
  const moi = e?.img?.me;
  if (moi?.data && !moi.saved) {
    const c = moi.crop ?? {};
    return { shape: 'rond', photo: moi.data, crop: { x: Number(c.x) || 0, y: Number(c.y) || 0, zoom: Number(c.zoom) || 1 }, tier, decor };
  }
  const p = optionsPhoto(e?.room?.photo, tier, e?.ctx?.base ?? '', decor);
  if (p) return { ...p, shape: 'rond' };
  const me = e?.ctx?.me ?? {};
  return { shape: 'rond', initials: me.initials || '?', c1: me.color || '#FF6A3D', tier, decor };
}

// The crest of the player's clan: the context's, else the crest record's, else the default.
export function blasonDuClan(e, decor) {
  if (e?.ctx?.crest) return optionsBlason(e.ctx.crest, e.ctx.clanTier ?? 'commun', decor);
  if (e?.crest?.crest) return optionsBlason(e.crest.crest, e.crest.tier ?? 'commun', decor);
  return { ...BLASON_DEFAUT, decor: decor ?? [] };
}
