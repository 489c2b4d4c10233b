// The only road between a page and the native core: the object the shell
// injects as window.__KAVRO__. Outside the application (an ordinary browser)
// every page runs in preview mode and no command is ever sent.

function pontInjecte() {
  return typeof window !== 'undefined' && window.__KAVRO__ ? window.__KAVRO__ : null;
}

const pont = pontInjecte();

export const enApplication = pont !== null;

export function fenetreCourante() {
  if (!pont) return null;
  return { label: pont.label, ...(pont.fenetre ?? {}) };
}

export function appeler(commande, args = {}) {
  if (!pont) return Promise.resolve(undefined);
  return pont.invoke(commande, args);
}

// The shell calls back with the event's payload; handlers receive { payload }.
export function ecouter(evenement, gestionnaire) {
  if (!pont) return Promise.resolve(() => {});
  return pont.listen(evenement, (charge) => gestionnaire({ payload: charge }));
}

export function adresseLocale(chemin) {
  if (!pont || typeof pont.adresseLocale !== 'function') return '';
  return pont.adresseLocale(chemin);
}
