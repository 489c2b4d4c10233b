// Local day keys (YYYY-MM-DD in the local time zone).
const deux = (n) => String(n).padStart(2, '0');

export function cleDuJour(date = new Date()) {
  const d = new Date(date);
  return `${String(d.getFullYear()).padStart(4, '0')}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;
}

export function decalageMinutes(date = new Date()) {
  return -new Date(date).getTimezoneOffset();
}

// Calendar arithmetic on local dates (setDate keeps DST days whole).
export function jourAvant(n, date = new Date()) {
  const d = new Date(date);
  d.setHours(12, 0, 0, 0);
  d.setDate(d.getDate() - n);
  return cleDuJour(d);
}

export function lundiDeLaSemaine(date = new Date()) {
  const d = new Date(date);
  const depuisLundi = (d.getDay() + 6) % 7;
  return jourAvant(depuisLundi, d);
}

export function dateDeCle(cle) {
  const [a, m, j] = String(cle).split('-').map(Number);
  return new Date(a, m - 1, j, 12, 0, 0, 0);
}
