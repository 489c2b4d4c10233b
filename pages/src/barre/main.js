import { mount } from 'svelte';
import '../shared/commun.css';
import { languePage, suivreLaLangue } from '../shared/api.js';
import Barre from './Barre.svelte';

document.documentElement.lang = languePage;
mount(Barre, { target: document.getElementById('app') });
suivreLaLangue();
