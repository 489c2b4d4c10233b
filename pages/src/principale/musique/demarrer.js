// Start of the focus-music engine in the main page (app mode only): real audio
// elements, the core's commands and events, the preferences, Ctrl+Shift+M.
import {
  adresseLocale, appeler, ecrirePreference, francais, lirePreferences, suivreCompteur, suivreEvenement, tr, trDe,
} from '../../shared/api.js';
import { audioLocal, libererAudio } from '../../shared/audio-local.js';
import { adresseDuSon } from '../../shared/sons.js';
import { creerMoteurMusique } from './moteur.js';
import { lirePreferencesMusique } from './regles.js';

const ADRESSE_JINGLE = adresseDuSon('special-sound');

// The elements stay in the document, hidden, while they play.
function creerAudio(adresse) {
  const audio = audioLocal(adresse, { garder: adresse === ADRESSE_JINGLE });
  audio.preload = 'auto';
  audio.dataset.musique = '';
  document.body?.appendChild(audio);
  return audio;
}

function jeterAudio(audio) {
  libererAudio(audio);
  audio.remove();
}

export const estToucheMusique = (e) => e.ctrlKey && e.shiftKey && !e.altKey && (e.code === 'KeyM' || e.key?.toLowerCase() === 'm');

export async function demarrerMusique() {
  const reglages = lirePreferencesMusique(await lirePreferences());
  const moteur = creerMoteurMusique(
    {
      appeler,
      adresseLocale,
      creerAudio,
      jeterAudio,
      adresseJingle: ADRESSE_JINGLE,
      ecrirePreference,
      textes: { tr, trDe, francais },
      maintenant: () => Date.now(),
      aleatoire: Math.random,
      minuteur: { poser: (f, ms) => setTimeout(f, ms), annuler: (h) => clearTimeout(h) },
    },
    reglages,
  );
  const arrets = [
    suivreEvenement('musique-commande', (c) => moteur.commande(c?.commande, c?.valeur)),
    suivreEvenement('micro', (allume) => moteur.micro(allume === true)),
  ];
  appeler('micro_allume', {}).then((v) => moteur.micro(v === true), () => {});
  arrets.push(suivreCompteur((s) => moteur.statut(s)));
  const touche = (e) => {
    if (!estToucheMusique(e)) return;
    e.preventDefault();
    moteur.commande('basculer');
  };
  window.addEventListener('keydown', touche);
  arrets.push(() => window.removeEventListener('keydown', touche));
  moteur.rapporter(true);
  moteur.chargerStyles();

  const arreter = () => {
    arrets.splice(0).forEach((f) => f());
    moteur.arreter();
  };
  window.addEventListener('pagehide', arreter, { once: true });
  return arreter;
}
