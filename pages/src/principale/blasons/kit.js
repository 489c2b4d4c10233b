// The one import point of the drawing kit (../../identite/art.js). Tests may put
// a stand-in in its place with poserKit.
import { crest, defsSVG, medal } from '../../identite/art.js';
import '../../identite/art.css';

const DU_KIT = { crest, medal, defs: defsSVG };
let kit = DU_KIT;

export function kitDessin() {
  return kit && typeof kit.crest === 'function' && typeof kit.medal === 'function' ? kit : null;
}

export function poserKit(autre) {
  kit = autre === undefined ? DU_KIT : autre;
}
