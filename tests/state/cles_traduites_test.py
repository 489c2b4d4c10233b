#!/usr/bin/env python3
"""Fails on a text the core translates that the table does not hold in French.

Every literal passed to traduire, traduire_avec or traduire_avec_valeurs in the
core's sources must be a key of src/state/traductions.json with a French entry
other than itself (a key missing there would reach a French user in English).
The French entries write the apostrophe one way, the straight one: a line that
puts one text in another, or a box of two lines, never mixes ' and ’.

Usage: cles_traduites_test.py <src folder>
"""
import json
import os
import re
import sys

LITTERAL = r'"((?:[^"\\]|\\.)*)"'
# The call and its first argument, a literal or literals written one after the other.
APPEL = re.compile(r'\btraduire(?:_avec|_avec_valeurs)?\(\s*((?:' + LITTERAL + r'\s*)+)')
# Texts that read the same in both languages.
PAREILS = {"%@: %@"}


def cles(dossier):
    for racine, _, fichiers in os.walk(dossier):
        for nom in fichiers:
            if not nom.endswith((".cpp", ".h")):
                continue
            chemin = os.path.join(racine, nom)
            with open(chemin, encoding="utf-8") as f:
                for m in APPEL.finditer(f.read()):
                    texte = "".join(re.findall(LITTERAL, m.group(1)))
                    yield chemin, texte.encode().decode("unicode_escape").encode("latin-1").decode("utf-8")


def manquantes(dossier, table):
    fr = table.get("fr", {})
    for chemin, cle in cles(dossier):
        francais = fr.get(cle)
        if not isinstance(francais, str) or (francais == cle and cle not in PAREILS):
            yield f"{chemin}: {cle!r} has no French in the table"


def apostrophes_courbes(table):
    for cle, francais in table.get("fr", {}).items():
        formes = francais.values() if isinstance(francais, dict) else [francais]
        if any("\u2019" in forme for forme in formes):
            yield f"{cle!r}: its French writes the apostrophe \u2019, not '"


def se_verifier():
    table = {"fr": {"the disk is full": "le disque est plein"}}
    import tempfile
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "a.cpp"), "w", encoding="utf-8") as f:
            f.write('traduire("the disk is full"); traduire_avec("no such %@", x); traduire("the disk "\n "is full");\n')
        trouvees = list(manquantes(d, table))
    assert len(trouvees) == 1 and "no such %@" in trouvees[0], trouvees
    courbes = list(apostrophes_courbes({"fr": {"a": "n'a", "b": "n\u2019a", "c": {"one": "l\u2019un"}}}))
    assert len(courbes) == 2 and "'b'" in courbes[0] and "'c'" in courbes[1], courbes


def main():
    se_verifier()
    dossier = sys.argv[1]
    with open(os.path.join(dossier, "state", "traductions.json"), encoding="utf-8") as f:
        table = json.load(f)
    fautes = list(manquantes(dossier, table)) + list(apostrophes_courbes(table))
    for faute in fautes:
        print(faute)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
