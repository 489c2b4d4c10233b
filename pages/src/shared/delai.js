// A promise's value, or `sinon` once `ms` have passed, whichever comes first; the
// timer is cleared either way.
export function avecDelai(promesse, ms, { sinon, minuterie = globalThis } = {}) {
  let id;
  const delai = new Promise((ok) => { id = minuterie.setTimeout(() => ok(sinon), ms); });
  return Promise.race([promesse, delai]).finally(() => minuterie.clearTimeout(id));
}
