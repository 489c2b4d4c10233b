// A text field that takes at most n letters as its label counts them: a flag, an accented
// letter or an emoji is one (the field's own maxlength counts UTF-16 units, two for an emoji).
// Cut in the capture phase, before the page's own input listeners read the value.
import { couperA } from './formats.js';

export function auPlus(champ, n) {
  let max = n;
  const couper = () => {
    const coupe = couperA(champ.value, max);
    if (coupe !== champ.value) champ.value = coupe;
  };
  champ.addEventListener('input', couper, true);
  return {
    update(m) { max = m; },
    destroy() { champ.removeEventListener('input', couper, true); },
  };
}
