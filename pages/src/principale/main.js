import { mount } from 'svelte';
import '../shared/commun.css';
import Racine from './Racine.svelte';
import { enApplication, languePage, suivreLaLangue } from '../shared/api.js';
import { rechargerDansLaLangue } from './ecrans/reglages/reglages.svelte.js';
import { demarrerMusique } from './musique/demarrer.js';
import { chargerFaces, FACES_PRINCIPALE } from '../shared/polices.js';

document.documentElement.lang = languePage;
await chargerFaces(FACES_PRINCIPALE);

mount(Racine, { target: document.getElementById('app') });
// The core's language is the page's: a change made anywhere (this page, the core) reloads it in that language.
suivreLaLangue(rechargerDansLaLangue);

// Focus music plays from this page, also while its window is hidden.
if (enApplication) demarrerMusique();
