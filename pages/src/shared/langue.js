// The page language, chosen once when the module is evaluated:
// the address's "lang", then the stored choice, then the browser's language.

const LANGUES = ['en', 'fr'];

export function choisirLangue({ parametre, lireStockage, navigateur }) {
  if (LANGUES.includes(parametre)) return parametre;
  let stockee = null;
  try {
    stockee = lireStockage();
  } catch {
    stockee = null;
  }
  if (LANGUES.includes(stockee)) return stockee;
  return String(navigateur || 'en').toLowerCase().startsWith('fr') ? 'fr' : 'en';
}

function langueDeLaPage() {
  if (typeof window === 'undefined') return 'en';
  let parametre = null;
  try {
    parametre = new URLSearchParams(window.location?.search ?? '').get('lang');
  } catch {
    parametre = null;
  }
  return choisirLangue({
    parametre,
    lireStockage: () => window.localStorage?.getItem('kavro.langue') ?? null,
    navigateur: typeof navigator !== 'undefined' ? navigator.language : 'en',
  });
}

export const languePage = langueDeLaPage();
export const francais = languePage === 'fr';
