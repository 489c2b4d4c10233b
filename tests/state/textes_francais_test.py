#!/usr/bin/env python3
"""Fails on a French text written in the core's sources outside the translation table.

Every text the user reads, the standard-error lines included, is an English key of
src/state/traductions.json, translated where it is used. French may stand in the
sources only where the code chooses between two languages itself: in a statement
that tests the language (`fr ? "…" : "…"`, `if (francais) return …`), or in a table
named `…_fr` that sits beside its English one. Names that are French by design
(commands, keys, thread names, a page title Kavro recognises) are listed below.

Usage: textes_francais_test.py <src folder>   (the checker checks itself first)
"""
import os
import re
import sys

# Letters that English texts do not use.
ACCENTS = re.compile(r"[àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ]")
# Words of a French sentence that are no English words.
MOTS = frozenset(
    "à au aux avec ce cette ces dans de depuis des du elle est et il jour la le les mise ne nous "
    "pas pour puis que qui sont sur ta tes toi ton tu un une vous".split()
)
# An elided article or pronoun: d'avant, l'adresse, n'a, qu'une, s'arrête.
ELISION = re.compile(r"(?<![\w])(?:[dlnsjmt]|qu)['’][aeiouyhàâéèêîôû]", re.IGNORECASE)

# French by design: not texts the user reads.
PERMIS = {
    # A page title of Facebook's ads tool in French, recognised in window titles.
    "gestionnaire de publicités",
    # The beginning of the message the pages post to the clan's chat for a sale.
    "💰 j'ai encaissé",
    # Thread names the process reports when one cannot start.
    "fil des capteurs",
    "fil du compteur",
}

# A statement that chooses the language itself.
LANGUE = r"(?:fr|francais|en_francais|est_francais\(\)|francais\(\))"
CHOIX_LANGUE = re.compile(rf"\b{LANGUE}\s*\?|\bif\s*\(\s*{LANGUE}\s*\)")
TABLE_FRANCAISE = re.compile(r"\b\w+_fr\s*(?:\{|=)")

EXTENSIONS = (".cpp", ".h", ".in")


def litteraux(source):
    """(offset, text) of each string literal outside comments, escapes decoded."""
    i, n = 0, len(source)
    while i < n:
        if source.startswith("//", i):
            fin = source.find("\n", i)
            i = n if fin < 0 else fin
            continue
        if source.startswith("/*", i):
            fin = source.find("*/", i + 2)
            i = n if fin < 0 else fin + 2
            continue
        brut = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', source[i : i + 24])
        if brut and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            debut = i + brut.end()
            fin = source.find(")" + brut.group(1) + '"', debut)
            fin = n if fin < 0 else fin
            yield i, source[debut:fin]
            i = fin + len(brut.group(1)) + 2
            continue
        c = source[i]
        if c == "'":
            if i > 0 and source[i - 1].isalnum() and source[i - 1] not in "uUL8":
                i += 1  # a digit separator
                continue
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
            continue
        if c == '"':
            j, octets = i + 1, bytearray()
            while j < n and source[j] != '"':
                if source[j] == "\\":
                    hexa = re.match(r"\\x([0-9a-fA-F]{1,2})", source[j : j + 4])
                    if hexa:
                        octets.append(int(hexa.group(1), 16))
                        j += len(hexa.group(0))
                        continue
                    point = re.match(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})", source[j : j + 10])
                    if point:
                        octets += chr(int(point.group(1) or point.group(2), 16)).encode()
                        j += len(point.group(0))
                        continue
                    octets += {"n": "\n", "t": "\t"}.get(source[j + 1], source[j + 1]).encode()
                    j += 2
                    continue
                octets += source[j].encode()
                j += 1
            yield i, octets.decode("utf-8", "replace")
            i = j + 1
            continue
        i += 1


def francais(texte):
    if texte.strip().lower() in PERMIS:
        return False
    if ACCENTS.search(texte) or ELISION.search(texte):
        return True
    if not re.search(r"\s", texte):
        return False  # a name: a key, a command, a file
    mots = re.findall(r"[a-zà-ÿ]+", texte.lower())
    return sum(m in MOTS for m in mots) >= 2


def instruction(source, position):
    """The statement around a position: from the last ';' before it to the next one."""
    debut = source.rfind(";", 0, position) + 1
    fin = source.find(";", position)
    return source[debut : len(source) if fin < 0 else fin]


def fautes(source):
    for position, texte in litteraux(source):
        if not francais(texte):
            continue
        autour = instruction(source, position)
        if CHOIX_LANGUE.search(autour) or TABLE_FRANCAISE.search(autour):
            continue
        yield source.count("\n", 0, position) + 1, texte


def verifier_dossier(dossier):
    trouvees = []
    for racine, _, fichiers in os.walk(dossier):
        for nom in sorted(fichiers):
            if not nom.endswith(EXTENSIONS):
                continue
            chemin = os.path.join(racine, nom)
            with open(chemin, encoding="utf-8") as f:
                source = f.read()
            trouvees += [f"{os.path.relpath(chemin, dossier)}:{ligne}: {texte!r}" for ligne, texte in fautes(source)]
    return trouvees


def essai():
    """The checker itself, on small sources: what it must find, and what it must let through."""
    cas = [
        ('std::cerr << "kavro: mise à jour automatique ratée : " << e;', True),
        ('ligne = std::string("kavro: session d\'avant la mise \\xC3\\xA0 jour ") + x;', True),
        ('return fmt::format("Tu viens de revenir : Kavro attend {} min", 5);', True),
        ('fatal("Kavro n\'a pas pu d\\u00e9marrer");', True),
        ('auto t = "La fen\\u00EAtre";', True),
        ('auto t = "Ta pause dure depuis longtemps";', True),
        ('auto t = R"(Le serveur ne répond pas)";', True),
        ('return fr ? "Ta journée" : "Your day";', False),
        ('return est_francais() ? Textes{"Off terminé."} : Textes{"Off over."};', False),
        ('const std::array<Message, 2> normal_fr{{ {"DEBOUT", "Ton clavier s\'ennuie de toi."} }};', False),
        ('// un commentaire en français : mise à jour\nint a = 1;', False),
        ('/* réglages */ auto k = "derniereVerification";', False),
        ('auto t = traduire("kavro: automatic update failed: %@");', False),
        ('auto n = 1\'000\'000; auto t = "Kavro\'s update";', False),
        ('auto t = "gestionnaire de publicités";', False),
        ('auto t = "I\'m done, don\'t wait";', False),
        ('r.enregistrer("journee_du_jour", f);', False),
        ('auto t = "Pour the water on the table";', False),
        ('if (francais)\n  return {"Tu veux compter ce temps ?"};', False),
        ('if (!francais)\n  return {"Tu veux compter ce temps ?"};', True),
    ]
    rates = [(s, attendu) for s, attendu in cas if bool(list(fautes(s))) != attendu]
    for s, attendu in rates:
        print(f"the checker {'missed' if attendu else 'refused'}: {s}")
    return not rates


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not essai():
        return 1
    trouvees = verifier_dossier(sys.argv[1])
    for t in trouvees:
        print("French text outside the translation table:", t)
    return 1 if trouvees else 0


if __name__ == "__main__":
    sys.exit(main())
