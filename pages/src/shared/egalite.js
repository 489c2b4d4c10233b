// Equality of plain data (what JSON carries): the same values, whatever the objects.
// A page that builds a new model each second keeps the old one when nothing changed,
// so what reads it is not recomputed nor redrawn.
export function memesDonnees(a, b) {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) {
    return Number.isNaN(a) && Number.isNaN(b);
  }
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const cles = Object.keys(a);
  if (cles.length !== Object.keys(b).length) return false;
  return cles.every((k) => Object.hasOwn(b, k) && memesDonnees(a[k], b[k]));
}

// A keeper of the last value: given a new value with the same data, it gives back the
// previous one, so a derived value that is rebuilt each second stays the same object.
export function gardien() {
  let precedent;
  return (valeur) => (memesDonnees(valeur, precedent) ? precedent : (precedent = valeur));
}
