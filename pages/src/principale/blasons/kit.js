// The import point of the drawing kit: the classic script /identite/art.js,
// loaded by index.html, whose globals are crest, medal and defsSVG.
// Tests put a stand-in on globalThis.

export function kitDessin(portee = globalThis) {
  const crest = portee?.crest;
  const medal = portee?.medal;
  if (typeof crest !== 'function' || typeof medal !== 'function') return null;
  const defs = portee.defsSVG;
  return { crest, medal, defs: typeof defs === 'function' ? defs : () => (typeof defs === 'string' ? defs : '') };
}
