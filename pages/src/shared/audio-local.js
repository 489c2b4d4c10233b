// Audio of our own schemes. WebKitGTK's media player loads only http(s), blob,
// data and file addresses: a sound of the pages (kavro-app:) or a music track
// (kavro-fichier:) is read with fetch() and played from a blob instead.

const LISIBLES = ['http:', 'https:', 'blob:', 'data:'];
const gardees = new Map(); // address → blob address, for the small sounds played again and again

export function aLireEnBlob(adresse, base = globalThis.location?.href) {
  try {
    return !LISIBLES.includes(new URL(adresse, base).protocol);
  } catch {
    return false;
  }
}

// A playable address for `adresse`; `garder` keeps the blob for the page's life.
export async function adresseJouable(adresse, { garder = false, lire = (a) => fetch(a) } = {}) {
  if (!aLireEnBlob(adresse)) return adresse;
  if (garder && gardees.has(adresse)) return gardees.get(adresse);
  const reponse = await lire(adresse);
  if (!reponse.ok) throw new Error(`HTTP ${reponse.status}`);
  const blob = URL.createObjectURL(await reponse.blob());
  if (garder) gardees.set(adresse, blob);
  return blob;
}

// An audio element for `adresse`. With an address of our schemes its source
// arrives once read: play() waits for it, and a pause() before that wins.
export function audioLocal(adresse, { garder = false } = {}) {
  if (!aLireEnBlob(adresse)) return new Audio(adresse);
  const audio = new Audio();
  const jouer = HTMLMediaElement.prototype.play;
  const arreter = HTMLMediaElement.prototype.pause;
  let voulu = false;
  const pret = adresseJouable(adresse, { garder }).then((source) => {
    audio.src = source;
    if (!garder) audio.dataset.blob = source;
  });
  pret.catch(() => {}); // a failed read shows when play() is asked
  audio.play = () => {
    voulu = true;
    return pret.then(() => (voulu ? jouer.call(audio) : undefined));
  };
  audio.pause = () => {
    voulu = false;
    arreter.call(audio);
  };
  return audio;
}

// Frees what audioLocal made for an element that is no longer used.
export function libererAudio(audio) {
  const blob = audio.dataset?.blob;
  audio.removeAttribute('src');
  try {
    audio.load(); // lets go of the decoder
  } catch {
    /* nothing loaded */
  }
  if (blob) URL.revokeObjectURL(blob);
}

// WebKitGTK leaves a video whose blob source arrives after it was made paused,
// autoplay or not: given as its oncanplay, this starts it once it can play.
export function jouerDesQuePossible(evenement) {
  evenement.currentTarget.play()?.catch?.(() => {});
}
