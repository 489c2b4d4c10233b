#!/usr/bin/env python3
"""Turns a folder of built pages into the embedded asset set.

Every file is brotli-compressed; the program embeds the compressed bytes with
.incbin (a generated assembler file) and reads them through a generated table
of path, stored size and decompressed size. The content-security hashes of the
scripts (every .js file) and of each page's inline scripts are computed here
from the files as embedded.

Usage: generer_actifs.py <pages folder> <output folder>
"""
import base64
import concurrent.futures
import hashlib
import os
import re
import subprocess
import sys

TEXTES = {".html", ".js", ".mjs", ".css", ".json", ".svg", ".txt", ".ttf", ".otf"}


def fichiers(dossier):
    for racine, _, noms in os.walk(dossier):
        for nom in sorted(noms):
            complet = os.path.join(racine, nom)
            relatif = os.path.relpath(complet, dossier).replace(os.sep, "/")
            yield "/" + relatif, complet


def compresser(source, cible):
    qualite = "11" if os.path.splitext(source)[1].lower() in TEXTES else "5"
    with open(cible, "wb") as sortie:
        subprocess.run(["brotli", "-c", "-q", qualite, source], stdout=sortie, check=True)


def hachage(octets):
    return "'sha256-" + base64.b64encode(hashlib.sha256(octets).digest()).decode() + "'"


SCRIPT_EN_LIGNE = re.compile(rb"<script\b([^>]*)>(.*?)</script\s*>", re.S | re.I)


def hachages_en_ligne(page):
    resultat = []
    for attributs, corps in SCRIPT_EN_LIGNE.findall(page):
        if re.search(rb"\bsrc\s*=", attributs, re.I):
            continue
        resultat.append(hachage(corps))
    return sorted(set(resultat))


def chaine_cpp(texte):
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ecrire(chemin, contenu):
    # Always written: the assembler file must be rebuilt when a blob changes.
    with open(chemin, "w", encoding="utf-8") as f:
        f.write(contenu)


def main():
    dossier, sortie = sys.argv[1], sys.argv[2]
    blobs = os.path.join(sortie, "actifs")
    os.makedirs(blobs, exist_ok=True)
    entrees = sorted(fichiers(dossier))  # sorted by path: the program looks up by binary search
    if not entrees:
        sys.exit(f"generer_actifs: no file in {dossier}")

    cibles = [os.path.join(blobs, f"{i}.br") for i in range(len(entrees))]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(compresser, [c for _, c in entrees], cibles))

    scripts, pages = [], []
    for chemin, complet in entrees:
        with open(complet, "rb") as f:
            octets = f.read()
        if chemin.endswith((".js", ".mjs")):
            scripts.append(hachage(octets))
        if chemin.endswith(".html"):
            pages.append((chemin, hachages_en_ligne(octets)))
    scripts.sort()

    asm = ["/* Generated from the built pages: do not edit. */", '.section .rodata', ""]
    for i, cible in enumerate(cibles):
        asm += [f".global kavro_actif_{i}", ".balign 16", f"kavro_actif_{i}:",
                f'.incbin "{cible}"', ""]
    asm.append('.section .note.GNU-stack,"",@progbits')
    ecrire(os.path.join(sortie, "actifs_embarques.S"), "\n".join(asm) + "\n")

    cpp = ["// Generated from the built pages: do not edit.",
           '#include "app/actifs.h"', "", "extern \"C\" {"]
    cpp += [f"extern const unsigned char kavro_actif_{i}[];" for i in range(len(entrees))]
    cpp += ["}", "", "namespace kavro {", "namespace {", "",
            "const EntreeActif entrees[] = {"]
    for i, ((chemin, complet), cible) in enumerate(zip(entrees, cibles)):
        cpp.append(f"    {{{chaine_cpp(chemin)}, kavro_actif_{i}, {os.path.getsize(cible)}u, "
                   f"{os.path.getsize(complet)}u}},")
    cpp += ["};", "", "const std::string_view hachages_scripts[] = {"]
    cpp += [f"    {chaine_cpp(h)}," for h in scripts] or ['    ""']
    cpp += ["};", ""]
    for i, (_, hs) in enumerate(pages):
        cpp.append(f"const std::string_view en_ligne_{i}[] = {{{', '.join(chaine_cpp(h) for h in hs) or chaine_cpp('')}}};")
    cpp += ["", "const HachagesPage hachages_pages[] = {"]
    for i, (chemin, hs) in enumerate(pages):
        cpp.append(f"    {{{chaine_cpp(chemin)}, std::span(en_ligne_{i}, {len(hs)})}},")
    cpp += ["};", "", "}  // namespace", "",
            "const EnsembleActifs& actifs_embarques() {",
            "  static const EnsembleActifs ensemble{",
            "      std::span(entrees),",
            f"      std::span(hachages_scripts, {len(scripts)}),",
            "      std::span(hachages_pages)};",
            "  return ensemble;", "}", "", "}  // namespace kavro", ""]
    ecrire(os.path.join(sortie, "actifs_embarques.cpp"), "\n".join(cpp))


if __name__ == "__main__":
    main()
