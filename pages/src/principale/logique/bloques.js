// The blocked players a server reply lists: their code, their name (40 letters at most, none for a
// deleted account) and when they were blocked.
const objet = (v) => (v && typeof v === 'object' && !Array.isArray(v) ? v : null);

export function bloquesDepuis(liste) {
  return (Array.isArray(liste) ? liste : []).filter(objet).filter((b) => typeof b.code === 'string' && b.code).map((b) => {
    const nom = typeof b.name === 'string' && b.name !== 'Deleted account' ? [...b.name].slice(0, 40).join('') : '';
    return { code: b.code.slice(0, 64), nom, quand: b.blockedAt ?? null };
  });
}
