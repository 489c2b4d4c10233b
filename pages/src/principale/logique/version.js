// Versions compared as dot-separated numbers (unreadable or missing parts are 0).
import { tr, languePage } from '../../shared/traduction.js';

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

export const MESSAGE_MAJ_DEFAUT = tr('Your version of Kavro is too old. Update it to go on.');

// The forced-update part of an api/app-config reply.
export function lireForcage(reponse, version) {
  const r = reponse && typeof reponse === 'object' ? reponse : {};
  const min = typeof r.minVersion === 'string' ? r.minVersion.trim() : '';
  const forcee = r.mustUpdate === true || (min !== '' && comparerVersions(min, version) > 0);
  const message = [r.message?.[languePage], r.message?.fr].find((m) => typeof m === 'string' && m) ?? MESSAGE_MAJ_DEFAUT;
  return { forcee, min, message };
}
