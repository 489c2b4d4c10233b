import { mount } from 'svelte';
import '../shared/commun.css';
import Menu from './Menu.svelte';

mount(Menu, { target: document.getElementById('app') });
