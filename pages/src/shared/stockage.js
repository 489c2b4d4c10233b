// Local storage that never throws: a full or refused storage loses the write, never the screen.

function zone() {
  try {
    return typeof localStorage !== 'undefined' ? localStorage : null;
  } catch {
    return null;
  }
}

export function lireStockage(cle) {
  try {
    return zone()?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

export function ecrireStockage(cle, valeur) {
  try {
    zone()?.setItem(cle, String(valeur));
    return true;
  } catch {
    return false;
  }
}

export function effacerStockage(cle) {
  try {
    zone()?.removeItem(cle);
    return true;
  } catch {
    return false;
  }
}

export function lireStockageJson(cle) {
  const texte = lireStockage(cle);
  if (texte === null) return null;
  try {
    return JSON.parse(texte);
  } catch {
    return null;
  }
}

// Writes only when the value changed (other windows hear a "storage" event per write).
export function ecrireSiChange(cle, valeur) {
  if (lireStockage(cle) === String(valeur)) return false;
  return ecrireStockage(cle, valeur);
}
