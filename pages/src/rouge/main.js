import { mount } from 'svelte';
import '../shared/commun.css';
import { languePage, suivreLaLangue } from '../shared/api.js';
import Rouge from './Rouge.svelte';

document.documentElement.lang = languePage;
mount(Rouge, { target: document.getElementById('app') });
suivreLaLangue();
