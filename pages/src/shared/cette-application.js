// The program's own windows: the core counts their time under the name "Kavro" (at most
// 15 min a day), but they are never an app of the day, an app to suggest as work, nor the
// app one is "in game" on. The name, trimmed and lower-cased, is "kavro" or begins "kavro ".
export function estCetteApplication(nom) {
  const n = String(nom ?? '').trim().toLowerCase();
  return n === 'kavro' || n.startsWith('kavro ');
}
