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

// The language a choice gives: "en" or "fr" as chosen, anything else (automatic) the browser's.
export function langueDuChoix(choix, navigateur) {
  return choisirLangue({ parametre: choix, lireStockage: () => null, navigateur });
}

// The page's own address with its language set, so that the reload cannot read an older
// "kavro.langue" than the choice it follows.
export function adresseAvecLangue(adresse, langue) {
  const u = new URL(adresse);
  u.searchParams.set('lang', langue);
  return u.href;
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
