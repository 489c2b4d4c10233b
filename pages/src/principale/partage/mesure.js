// The blocks a drawn card leaves out: the blocks' box has a fixed height and a block that
// does not fit whole wraps into a second column, outside the card.
export function blocsHorsCarte(carte) {
  const boite = carte?.querySelector('.blocs')?.getBoundingClientRect();
  if (!boite) return [];
  return [...carte.querySelectorAll('[data-bloc]')]
    .filter((b) => {
      const r = b.getBoundingClientRect();
      return r.left >= boite.right - 0.5 || r.bottom > boite.bottom + 0.5;
    })
    .map((b) => b.dataset.bloc);
}
