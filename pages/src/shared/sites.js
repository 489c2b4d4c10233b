// The default distracting sites: one data file read by the pages and the core.
import liste from '../../../src/state/sites_distrayants.json';

export const SITES_DISTRAYANTS = Object.freeze([...liste]);
export const TEXTE_SITES_DISTRAYANTS = SITES_DISTRAYANTS.join(', ');
