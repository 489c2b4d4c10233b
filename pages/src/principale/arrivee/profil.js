// The player profile: what the arrival asks and POST api/profile saves.
import { tr } from '../../shared/traduction.js';
import { couperA } from '../../shared/formats.js';

export const JOBS = ['closer', 'saas', 'form', 'ecom', 'agence', 'rep', 'media', 'free', 'monteur', 'crea', 'trader', 'immo', 'other'];
export const OBJECTIFS_H = [4, 6, 8, 10, 12];
// The goals' names; French keeps the English slang of the four above "TOURISTE", as the product says them.
export const NOMS_OBJECTIFS = [tr('TOURIST'), tr('HUSTLER'), tr('MAKE MONEY'), tr('MACHINE'), tr('NO LIFE')];
export const MONTANTS = [1000, 2000, 3000, 5000, 7500, 10000, 15000, 20000, 30000, 50000, 75000, 100000, 150000, 250000, 500000, 1000000];
export const VOLEURS = [
  { id: 'social', nom: tr('Social media and videos'), detail: 'YouTube, TikTok, Instagram, X', minutes: 64, genre: 'p' },
  { id: 'phone', nom: tr('The phone'), detail: tr('you pick it up “for 2 seconds”'), minutes: 55, genre: 'p' },
  { id: 'messages', nom: tr('E-mails and messages'), detail: 'Slack, WhatsApp, Gmail', minutes: 48, genre: 'n' },
  { id: 'admin', nom: tr('Paperwork'), detail: tr('invoices, accounts, bank'), minutes: 40, genre: 'n' },
  { id: 'team', nom: tr('Redoing your team’s work'), detail: tr('check, fix, redo'), minutes: 45, genre: 'n' },
  { id: 'markets', nom: tr('Prices and news'), detail: tr('stocks, crypto, news'), minutes: 30, genre: 'p' },
];
export const VOLEURS_DEFAUT = ['social', 'phone', 'admin', 'team'];
export const APPS_MAX = 60;

export function nomDuMontant(eur) {
  if (eur < 3000) return tr('FIRST PAYCHECK');
  if (eur < 7500) return tr('IT PAYS THE RENT');
  if (eur < 15000) return tr('10K CLUB');
  if (eur < 50000) return tr('BYE BYE 9-5');
  if (eur < 150000) return tr('BIG FISH');
  if (eur < 500000) return tr('SHARK');
  return tr('WHALE');
}

// What one hour is worth: the monthly goal over the hours of a month.
export function valeurDeLHeure(montantMois, heuresJour, jours) {
  const heures = heuresJour * jours * 52 / 12;
  return heures > 0 ? montantMois / heures : 0;
}

const indexDe = (liste, v, defaut) => {
  const i = liste.indexOf(v);
  return i < 0 ? defaut : i;
};

export function profilVide() {
  return {
    existe: false, job: 0, goal: 2, days: 5, money: 5, dists: [...VOLEURS_DEFAUT], apps: [], verdictH: 20,
    montrerSalle: true, start: 'salle', metier: '', metierTexte: '', joursTravail: [1, 2, 3, 4, 5],
  };
}

// The server's profile read into the store's form.
export function profilDepuisServeur(v) {
  const p = profilVide();
  if (!v || typeof v !== 'object') return p;
  p.existe = v.exists === true;
  p.job = v.job === undefined || v.job === null ? 0 : indexDe(JOBS, v.job, JOBS.length - 1);
  p.goal = indexDe(OBJECTIFS_H, v.hoursGoal, 2);
  const jours = Array.isArray(v.workDays) ? v.workDays.filter((j) => Number.isInteger(j) && j >= 0 && j <= 7) : null;
  if (jours) {
    p.joursTravail = jours;
    p.days = Math.min(7, Math.max(5, jours.length || 5));
  }
  p.money = indexDe(MONTANTS, v.monthlyGoalEur, 5);
  if (Array.isArray(v.stealers)) p.dists = v.stealers.filter((s) => VOLEURS.some((x) => x.id === s));
  if (Array.isArray(v.countedApps)) p.apps = v.countedApps.filter((a) => typeof a === 'string').slice(0, APPS_MAX);
  if (Number.isInteger(v.verdictHour) && v.verdictHour >= 18 && v.verdictHour <= 22) p.verdictH = v.verdictHour;
  if (typeof v.showInRoom === 'boolean') p.montrerSalle = v.showInRoom;
  if (['join', 'new', 'salle'].includes(v.start)) p.start = v.start;
  if (typeof v.metier === 'string') p.metier = v.metier;
  if (typeof v.metierText === 'string') p.metierTexte = couperA(v.metierText, 40);
  for (const [de, vers] of [['hiddenSites', 'sitesCaches'], ['hiddenApps', 'appsCachees'], ['workSites', 'sitesDeTravail']]) {
    p[vers] = Array.isArray(v[de]) ? v[de].filter((x) => typeof x === 'string') : [];
  }
  p.argentDansLeClan = v.moneyInClan === true;
  p.motArgent = typeof v.moneyWord === 'string' ? v.moneyWord : '';
  p.famille = typeof v.family === 'string' ? v.family : '';
  p.metierMontre = v.metierShown !== false;
  p.objectifAppelsH = typeof v.callGoalHours === 'number' ? v.callGoalHours : null;
  p.arriveLe = v.onboardedAt ?? null;
  p.compteCreeLe = v.accountCreatedAt ?? null;
  return p;
}

const fuseau = () => {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone ?? '';
  } catch {
    return '';
  }
};

// The body of POST api/profile.
export function corpsDuProfil(p, { tz = fuseau() } = {}) {
  const corps = {
    job: JOBS[p.job] ?? 'closer',
    hoursGoal: OBJECTIFS_H[p.goal] ?? 8,
    workDays: Array.from({ length: Math.min(7, Math.max(5, p.days)) }, (_, i) => i + 1),
    monthlyGoalEur: MONTANTS[p.money] ?? 10000,
    stealers: [...p.dists],
    countedApps: [...(p.apps ?? [])].slice(0, APPS_MAX),
    verdictHour: p.verdictH,
    showInRoom: p.montrerSalle,
    start: p.start,
    tz,
  };
  if (p.metier) corps.metier = p.metier;
  if (p.metier === 'ecrit' && p.metierTexte) corps.metierText = couperA(p.metierTexte, 40);
  return corps;
}
