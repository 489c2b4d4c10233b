// Escape closes what is open (a sheet, a modal, a popover); for onMount, returns the removal.
export function fermerAEchap(fermer, fenetre = window) {
  const touche = (e) => { if (e.key === 'Escape') fermer(); };
  fenetre.addEventListener('keydown', touche);
  return () => fenetre.removeEventListener('keydown', touche);
}
