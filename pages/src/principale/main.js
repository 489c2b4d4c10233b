import { mount } from 'svelte';
import Principale from './Principale.svelte';

mount(Principale, { target: document.getElementById('app') });
