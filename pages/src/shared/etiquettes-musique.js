// Music labels shown by the bar and the menu, from the "musique" state.
import { appeler, ecouter, enApplication, francais, tr } from './api.js';

export function titreMusique(m) {
  if (!m || !m.on) return tr('Music');
  if (m.joue) return m.joue;
  return tr('Calm');
}

export function sousTitreMusique(m, fr = francais) {
  if (m?.on && m.joue) return tr('Music for work');
  if (m?.on) return m.attente || 'Paused';
  return tr('Off · ⌘⇧M').replace('⌘⇧M', fr ? 'Ctrl+Maj+M' : 'Ctrl+Shift+M');
}

export function ligneMusique(m) {
  const quoi = m?.on ? m.joue || m.attente || 'Paused' : tr('Music off');
  return tr('Music for work') + ' · ' + quoi;
}

// Listens to "musique" and asks for the current state once registered.
export function suivreMusique(gestionnaire) {
  if (!enApplication) return () => {};
  let arreter = null;
  let fini = false;
  ecouter('musique', ({ payload }) => gestionnaire(payload)).then((f) => {
    if (fini) return f();
    arreter = f;
    appeler('musique_commande', { commande: 'etat', valeur: null }).catch(() => {});
  });
  return () => {
    fini = true;
    arreter?.();
  };
}
