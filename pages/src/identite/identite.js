// The trophy room's page: mounts the frame, puts G on the window for the host,
// reports errors, then says "ready" (inside the application) or shows sample
// data (preview mode, with the address parameter s).
import { mount } from 'svelte';
import './identite.css';
import './art.css';
import Identite from './Identite.svelte';
import { G, envoyer, etat, signalerErreur } from './page.svelte.js';
import { donneesDeBase, ecranApercu, ongletApercu } from './apercu.js';

window.addEventListener('error', (e) => signalerErreur(e.error ?? e.message));
window.addEventListener('unhandledrejection', (e) => signalerErreur(e.reason));

const parametres = new URLSearchParams(window.location.search);
const s = parametres.get('s');
const host = parametres.has('host');

G.start = (racine = document.getElementById('app'), apercu = null) => mount(Identite, { target: racine, props: { apercu } });
window.G = G;

async function demarrerApercu() {
  const { default: exemple } = await import('./exemple.json');
  const still = parametres.has('still');
  const depart = ecranApercu(s, parametres.get('m'), exemple);
  const barre = !host && depart.ecran !== 'deblocage';
  if (!host) document.body.classList.add('preview', 'opaque', ...(depart.ecran === 'deblocage' ? ['unlock'] : []));
  // Inside the main page's preview, as in the application once ready: the room paints its ground.
  else if (depart.ecran !== 'medaille') document.body.classList.add('opaque');
  G.start(undefined, { barre, onglet: ongletApercu(s) });
  G.show(depart.ecran, { ...donneesDeBase(exemple, { host, still }), ...depart.donnees });
  if (depart.apres) Object.assign(etat, depart.apres);
}

if (s === null) {
  G.start();
  envoyer({ type: 'ready' });
} else {
  demarrerApercu().catch((e) => signalerErreur(e));
}
