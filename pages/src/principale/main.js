import { mount } from 'svelte';
import '../shared/commun.css';
import Racine from './Racine.svelte';

mount(Racine, { target: document.getElementById('app') });
