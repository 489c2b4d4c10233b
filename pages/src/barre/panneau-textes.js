// Texts of the panel, kept apart so the component imports one place.
export { francais, tr, trDe } from '../shared/api.js';
export { rangTexte as rangTexteProxy } from '../shared/formats.js';
