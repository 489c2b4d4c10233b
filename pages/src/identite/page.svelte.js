// The trophy room's page object: one state, the messages to the host, and the
// operations the host calls on the frame window's G.
import { ECRANS, entreeEcran } from './ecrans.js';
import { copier, ecranPrecedent, etatInitial, prendre, texteEnregistre } from './cadre.js';
import { corpsBlason } from './forge.js';
import { blasonEnregistre } from '../shared/lecture-serveur.js';

export const etat = $state(etatInitial());

let fenetre = typeof window !== 'undefined' ? window : null;

// Messages to the host: handed to window.__kavroSend once the host has set it,
// queued in window.__kavroSent until then.
export function envoyer(message) {
  if (!fenetre) return;
  try {
    if (typeof fenetre.__kavroSend === 'function') {
      fenetre.__kavroSend(message);
      return;
    }
  } catch {
    return;
  }
  (fenetre.__kavroSent ??= []).push(message);
}

// ---------------------------------------------------------------- toasts

let minuterieToast = null;

export function notifier(texte) {
  etat.toast = texte;
  clearTimeout(minuterieToast);
  minuterieToast = setTimeout(() => {
    etat.toast = null;
  }, 2600);
}

// ---------------------------------------------------------------- waiting

let minuterieAttente = null;
const dessines = new Set();
let fermetureEnvoyee = false;

function delaiAttente() {
  const ms = Number(fenetre?.__kavroWaitMs);
  return Number.isFinite(ms) && ms >= 0 ? ms : 8000;
}

export function ecranCourant() {
  return entreeEcran(etat.screen);
}

// Whether the current screen waits for its data; arms or cancels the wait.
export function evaluer() {
  const attend = !ecranCourant().pret(etat);
  etat.waiting = attend;
  if (attend && !etat.failed) {
    if (minuterieAttente === null) {
      minuterieAttente = setTimeout(() => {
        minuterieAttente = null;
        if (!ecranCourant().pret(etat) && !etat.failed) {
          etat.failed = 'late';
          envoyer({ type: 'late', screen: etat.screen });
          evaluer();
        }
      }, delaiAttente());
    }
  } else if (minuterieAttente !== null) {
    clearTimeout(minuterieAttente);
    minuterieAttente = null;
  }
  // The celebration never stays dark: a failed load closes it.
  if (etat.screen === 'deblocage' && etat.failed && !fermetureEnvoyee) {
    fermetureEnvoyee = true;
    envoyer({ type: 'close', why: 'late' });
  }
  return attend;
}

// Called once the screen stands in the page with its data.
export function marquerDessine(ecran) {
  if (dessines.has(ecran)) return;
  dessines.add(ecran);
  etat.drawn = ecran;
  envoyer({ type: 'drawn', screen: ecran });
}

export function reessayer() {
  etat.failed = null;
  etat.drawn = null;
  dessines.clear();
  fermetureEnvoyee = false;
  envoyer({ type: 'retry', screen: etat.screen });
  evaluer();
}

export function signalerErreur(message, ecran = etat.screen) {
  const texte = String(message instanceof Error ? message.message : message ?? '').slice(0, 300);
  envoyer({ type: 'pageError', ...(ecran ? { screen: ecran } : {}), message: texte });
}

// ---------------------------------------------------------------- navigation

export function aller(ecran, donnees) {
  if (donnees) prendre(etat, copier(donnees));
  if (ecran) etat.screen = ecran;
  evaluer();
}

// Goes back as the screen's link "‹ …" does; false when there is nowhere to go.
export function revenir() {
  const vers = ecranPrecedent(etat);
  if (!vers) return false;
  aller(vers);
  return true;
}

// ---------------------------------------------------------------- the host's calls

function changerImmobile() {
  fenetre?.document?.body?.classList.toggle('still', !!etat.still);
}

export const G = {
  show(ecran, donnees) {
    prendre(etat, copier(donnees));
    if (ecran) etat.screen = ecran;
    changerImmobile();
    evaluer();
  },
  update(donnees) {
    prendre(etat, copier(donnees));
    changerImmobile();
    evaluer();
  },
  imagePicked(kind, data, width, height) {
    const sorte = ['me', 'photo', 'banner'].includes(kind) ? kind : 'photo';
    const crop = { x: 0, y: 0, zoom: 1 };
    if (sorte === 'photo') crop.shape = etat.img.photo?.crop?.shape ?? etat.crest?.photo?.crop?.shape ?? 'rond';
    etat.img = { ...etat.img, [sorte]: { data: String(data ?? ''), w: Number(width) || 0, h: Number(height) || 0, crop, saved: false } };
  },
  saved(quoi, corps) {
    if (corps && typeof corps === 'object') {
      const c = copier(corps);
      if (quoi === 'crest') {
        // A body that is not a crest record keeps the draft as the saved crest.
        etat.crest = blasonEnregistre(c, etat.crest, etat.draft ? corpsBlason(etat.draft) : null);
        etat.draft = null;
      } else if (quoi === 'image') {
        etat.crest = { ...(etat.crest ?? {}), ...c };
        const { banner, photo, ...reste } = etat.img;
        void banner;
        void photo;
        etat.img = reste;
      } else if (quoi === 'me') {
        if (etat.room) etat.room = { ...etat.room, photo: c.photo ?? c };
        const { me, ...reste } = etat.img;
        void me;
        etat.img = reste;
      }
      const texte = texteEnregistre(quoi, c);
      if (texte) notifier(texte);
    }
    evaluer();
  },
  error(texte) {
    notifier(texte || 'Ça n\'a pas marché. Réessaie.');
  },
  fail(texte) {
    if (etat.waiting || !ecranCourant().pret(etat) || etat.screen === 'deblocage') {
      etat.failed = texte || 'late';
      evaluer();
    } else {
      notifier(texte || 'Le serveur n\'a pas répondu. Réessaie.');
    }
  },
  note(texte) {
    if (texte) notifier(texte);
  },
  state() {
    return etat;
  },
  // Escape, Backspace or Alt+Left in the main page while this frame shows.
  back() {
    return revenir();
  },
};

// For tests: a fresh page in a window of their own.
export function _reinitialiser(nouvelleFenetre = fenetre) {
  fenetre = nouvelleFenetre;
  Object.assign(etat, etatInitial());
  clearTimeout(minuterieAttente);
  clearTimeout(minuterieToast);
  minuterieAttente = null;
  dessines.clear();
  fermetureEnvoyee = false;
}

export { ECRANS };
