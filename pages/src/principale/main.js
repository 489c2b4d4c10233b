import { mount } from 'svelte';
import '../shared/commun.css';
import Racine from './Racine.svelte';
import { enApplication, languePage } from '../shared/api.js';
import { demarrerMusique } from './musique/demarrer.js';
import { chargerFaces, FACES_PRINCIPALE } from '../shared/polices.js';

document.documentElement.lang = languePage;
await chargerFaces(FACES_PRINCIPALE);

mount(Racine, { target: document.getElementById('app') });

// Focus music plays from this page, also while its window is hidden.
if (enApplication) demarrerMusique();
