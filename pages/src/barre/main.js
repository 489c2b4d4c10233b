import { mount } from 'svelte';
import '../shared/commun.css';
import { languePage, suivreLaLangue } from '../shared/api.js';
import Barre from './Barre.svelte';
import { chargerFaces, FACES_BARRE } from '../shared/polices.js';

document.documentElement.lang = languePage;
await chargerFaces(FACES_BARRE);

mount(Barre, { target: document.getElementById('app') });
suivreLaLangue();
