// Telling namesakes apart: among the other members of the board and the other
// authors of the chat, a name held by more than one person gets " · <handle>"
// (or " · <tag>"). The user is never suffixed.

// Compatibility decomposition, combining marks removed, lower case, blanks collapsed.
export function cleDeNom(nom) {
  return String(nom ?? '').normalize('NFKD').replace(/\p{M}/gu, '').toLowerCase().replace(/\s+/g, ' ').trim();
}

export const handleValide = (h) => typeof h === 'string' && /^[a-z0-9-]{3,20}$/.test(h);
export const tagValide = (t) => typeof t === 'string' && /^[A-HJ-NP-Z2-9]{2,3}$/.test(t);

export function suffixeDe(personne) {
  if (handleValide(personne?.handle)) return ` · ${personne.handle}`;
  if (tagValide(personne?.tag)) return ` · ${personne.tag}`;
  return '';
}

// From the board's members and the chat's messages, a function giving the shown
// name of a person {code, nom, handle, tag, moi, systeme}.
export function desambiguer(membres = [], messages = []) {
  const gens = [
    ...membres.filter((m) => !m.moi).map((m) => ({ code: m.code, nom: m.nom })),
    ...messages.filter((m) => !m.moi && !m.systeme).map((m) => ({ code: m.code, nom: m.auteur ?? m.nom })),
  ];
  const identites = new Map();
  gens.forEach((p, i) => {
    const cle = cleDeNom(p.nom);
    if (!cle) return;
    // One person: a member code with the first word of the name; without a code, each row.
    const qui = p.code ? `${p.code}|${cle.split(' ')[0]}` : `#${i}`;
    if (!identites.has(cle)) identites.set(cle, new Set());
    identites.get(cle).add(qui);
  });
  const ambigus = new Set([...identites].filter(([, s]) => s.size > 1).map(([cle]) => cle));
  return (personne) => {
    const nom = String(personne?.nom ?? personne?.auteur ?? '');
    if (personne?.moi || personne?.systeme || !ambigus.has(cleDeNom(nom))) return nom;
    return nom + suffixeDe(personne);
  };
}
