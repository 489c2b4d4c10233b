// A component whose code is a chunk of its own, loaded when it is first shown (or
// ahead of it, by `charger`): `composant` is null until the chunk is in, then the
// component, and reading it starts the load. `extras` are copied onto the object
// (a screen's title, say), so a table entry stays one object.
export function paresseux(importer, extras = {}) {
  const etat = $state({ composant: null });
  let promesse = null;
  const objet = {
    paresseux: true,
    get composant() {
      if (!etat.composant) objet.charger().catch(() => {});
      return etat.composant;
    },
    // The component, once its chunk is in; a failed load is tried again on the next call.
    charger() {
      promesse ??= importer().then((module) => {
        etat.composant = module.default;
        return module.default;
      }, (erreur) => {
        promesse = null;
        throw erreur;
      });
      return promesse;
    },
  };
  return Object.assign(objet, extras);
}

// Loads each lazy entry of `entrees` one after the other, `pause` ms apart, so that
// the chunks a user may open next are in before they are asked for, without a burst.
export function chargerEnFond(entrees, { pause = 150, minuterie = globalThis } = {}) {
  const restants = entrees.filter((e) => e?.paresseux);
  let arrete = false;
  const suivant = () => {
    const e = restants.shift();
    if (!e || arrete) return;
    e.charger().catch(() => {}).finally(() => { if (!arrete) minuterie.setTimeout(suivant, pause); });
  };
  suivant();
  return () => { arrete = true; };
}
