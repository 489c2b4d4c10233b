import { mount } from 'svelte';
import '../shared/commun.css';
import { languePage, suivreLaLangue } from '../shared/api.js';
import Menu from './Menu.svelte';

document.documentElement.lang = languePage;
mount(Menu, { target: document.getElementById('app') });
suivreLaLangue();
