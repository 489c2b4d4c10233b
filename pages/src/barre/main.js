import { mount } from 'svelte';
import '../shared/commun.css';
import Barre from './Barre.svelte';

mount(Barre, { target: document.getElementById('app') });
