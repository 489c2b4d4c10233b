// The DOM event "kavro-ajouter-app" (detail: the element clicked, from this screen, the
// settings or the arrival) opens the add-an-app popover under that element.
import { placementPopover } from './apps.js';

export function ecouterAjoutDApp(page, fenetre = window) {
  const ouvrir = (e) => {
    const cadre = fenetre.document.querySelector('[data-test=cadre]');
    const b = e.detail?.getBoundingClientRect?.();
    if (!cadre || !b) {
      page.ajouterApp = placementPopover({ bottom: 100, right: 600 }, 760);
      return;
    }
    // The frame is zoomed: its own box against its layout size gives the scale, whichever
    // way the engine reports boxes inside a zoomed element.
    const c = cadre.getBoundingClientRect();
    const echelle = c.width / (cadre.offsetWidth || c.width) || 1;
    page.ajouterApp = placementPopover({ bottom: (b.bottom - c.top) / echelle, right: (b.right - c.left) / echelle }, cadre.offsetHeight);
  };
  fenetre.addEventListener('kavro-ajouter-app', ouvrir);
  return () => fenetre.removeEventListener('kavro-ajouter-app', ouvrir);
}
