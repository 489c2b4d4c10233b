import { mount } from 'svelte';
import '../shared/commun.css';
import Principale from './Principale.svelte';

mount(Principale, { target: document.getElementById('app') });
