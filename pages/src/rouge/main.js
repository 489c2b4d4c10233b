import { mount } from 'svelte';
import '../shared/commun.css';
import Rouge from './Rouge.svelte';

mount(Rouge, { target: document.getElementById('app') });
