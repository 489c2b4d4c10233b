// Versions compared as dot-separated numbers (unreadable or missing parts are 0).

function parties(v) {
  return String(v ?? '').split('.').map((p) => (/^\s*\d+\s*$/.test(p) ? Number(p) : 0));
}

export function comparerVersions(a, b) {
  const pa = parties(a);
  const pb = parties(b);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const x = pa[i] ?? 0;
    const y = pb[i] ?? 0;
    if (x !== y) return x < y ? -1 : 1;
  }
  return 0;
}

export const MESSAGE_MAJ_DEFAUT = 'Ta version de Kavro est trop vieille. Mets-la à jour pour continuer.';

// The forced-update part of an api/app-config reply.
export function lireForcage(reponse, version) {
  const r = reponse && typeof reponse === 'object' ? reponse : {};
  const min = typeof r.minVersion === 'string' ? r.minVersion.trim() : '';
  const forcee = r.mustUpdate === true || (min !== '' && comparerVersions(min, version) > 0);
  const message = typeof r.message?.fr === 'string' && r.message.fr ? r.message.fr : MESSAGE_MAJ_DEFAUT;
  return { forcee, min, message };
}
