// Kit options of a trophy's medal, shared by the screens.
export function optionsMedaille(t, w, { fixe = false } = {}) {
  const cache = !!t?.secret && !t?.earned;
  return { tier: t?.tier, ic: t?.icon, sp: t?.special, locked: !t?.earned, secret: cache, w, fixe: fixe || !t?.earned };
}

export function trophee(room, id) {
  return (room?.trophies ?? []).find((t) => t?.id === id) ?? null;
}
