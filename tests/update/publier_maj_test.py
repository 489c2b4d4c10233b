"""scripts/publier_maj.sh signs only what every client accepts: each folder below
holds one thing the client refuses when it unpacks (links are followed through
the folder's other links, as the client does), and the script must refuse it
without writing a manifest; a --date that is not a day is refused too, and so is
an archive that comes out of tar damaged (64 bytes changed inside a stored block
of random data: only the gzip stream's CRC-32 tells).

Usage: publier_maj_test.py <scripts/publier_maj.sh>
"""
import errno
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

PROGRAMME = "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 2.0.0; fi\n"


def programme_sain(dossier):
    os.makedirs(os.path.join(dossier, "bin"))
    os.makedirs(os.path.join(dossier, "share", "sons"))
    with open(os.path.join(dossier, "bin", "kavro"), "w") as f:
        f.write(PROGRAMME)
    os.chmod(os.path.join(dossier, "bin", "kavro"), 0o755)
    with open(os.path.join(dossier, "share", "sons", "a.m4a"), "w") as f:
        f.write("son")
    os.symlink("../share", os.path.join(dossier, "bin", "partage"))  # stays inside


def publier(script, cle, programme, sortie, *extra, env=None):
    return subprocess.run([script, "--cle", cle, "--version", "2.0.0", "--programme", programme,
                           "--sortie", sortie, *extra], capture_output=True, text=True, env=env)


# A tar that writes its archive, then changes 64 bytes in its middle.
TAR_QUI_ABIME = """#!/bin/sh
"{tar}" "$@" || exit $?
precedent= archive=
for a; do [ "$precedent" = -czf ] && archive=$a; precedent=$a; done
[ -n "$archive" ] || exit 0
exec python3 -c '
import sys
with open(sys.argv[1], "r+b") as f:
    octets = bytearray(f.read())
    milieu = len(octets) // 2
    octets[milieu:milieu + 64] = bytes(b ^ 0x5A for b in octets[milieu:milieu + 64])
    f.seek(0)
    f.write(octets)
' "$archive"
"""


def main():
    script = os.path.abspath(sys.argv[1])
    echecs = []
    with tempfile.TemporaryDirectory() as tmp:
        cle = os.path.join(tmp, "cle.pem")
        subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", cle], check=True, capture_output=True)

        def cas(nom, abimer, attendu, *extra, env=None):
            dossier = os.path.join(tmp, nom.replace(" ", "-"))
            programme = os.path.join(dossier, "programme")
            sortie = os.path.join(dossier, "sortie")
            programme_sain(programme)
            if abimer and abimer(programme) is False:
                print(f"skipped: {nom} (not allowed here)")
                return
            r = publier(script, cle, programme, sortie, *extra, env=env)
            manifeste = os.path.join(sortie, "version-linux")
            if attendu is None:
                if r.returncode != 0:
                    echecs.append(f"{nom}: refused: {r.stderr}")
                    return
                with open(manifeste) as f:
                    ecrit = json.load(f)
                date = ecrit["date"]
                if len(date) != 10 or date[4] != "-":
                    echecs.append(f"{nom}: date {date!r}")
                taille = os.path.getsize(os.path.join(sortie, "Kavro-Linux-x86_64.tar.gz"))
                if ecrit.get("taille") != taille:
                    echecs.append(f"{nom}: taille {ecrit.get('taille')!r}, the archive holds {taille} bytes")
                return
            if r.returncode == 0 or attendu not in r.stderr or os.path.exists(manifeste):
                echecs.append(f"{nom}: expected a refusal saying {attendu!r}, got {r.returncode}: {r.stderr}")

        def set_uid(p):
            os.chmod(os.path.join(p, "bin", "kavro"), 0o4755)

        def fifo(p):
            os.mkfifo(os.path.join(p, "share", "tube"))

        def peripherique(p):
            try:
                os.mknod(os.path.join(p, "share", "nul"), 0o600 | stat.S_IFCHR, os.makedev(1, 3))
            except PermissionError:
                return False

        def lien_dur(p):
            os.link(os.path.join(p, "share", "sons", "a.m4a"), os.path.join(p, "share", "b.m4a"))

        def lien_absolu(p):
            os.symlink("/usr/lib", os.path.join(p, "share", "lib"))

        def lien_qui_remonte(p):
            os.symlink("../../x", os.path.join(p, "share", "sortie"))

        def chaine_qui_sort(p):
            # sub/up is the top itself; four times through it, then four times "..": above the top.
            os.makedirs(os.path.join(p, "sub"))
            os.symlink("..", os.path.join(p, "sub", "up"))
            os.symlink("sub/up/sub/up/sub/up/sub/up/../../../../OUT", os.path.join(p, "esc"))

        def lien_vers_un_lien_vers_le_haut(p):
            os.makedirs(os.path.join(p, "sub"))
            os.symlink("..", os.path.join(p, "sub", "up"))
            os.symlink("up", os.path.join(p, "sub", "haut"))
            os.symlink("sub/haut/sub/haut/../../OUT", os.path.join(p, "esc"))

        def lien_dans_un_dossier_lie(p):
            os.makedirs(os.path.join(p, "a", "b"))
            os.symlink("../..", os.path.join(p, "a", "b", "up"))
            os.symlink("a/b", os.path.join(p, "deep"))
            os.symlink("deep/up/..", os.path.join(p, "esc"))

        def boucle(p):
            os.symlink("y/z", os.path.join(p, "x"))
            os.symlink("x/z", os.path.join(p, "y"))

        def chaine_de(n):
            """share/c1 -> c2 -> ... -> cn -> sons/a.m4a: opening share/c1 follows n links,
            which the system allows up to 40 (checked here too, so that both counts agree)."""
            def faire(p):
                for i in range(1, n + 1):
                    os.symlink(f"c{i + 1}" if i < n else "sons/a.m4a", os.path.join(p, "share", f"c{i}"))
                try:
                    os.stat(os.path.join(p, "share", "c1"))
                    ouvert = True
                except OSError as e:
                    if e.errno != errno.ELOOP:
                        raise
                    ouvert = False
                if ouvert != (n <= 40):
                    echecs.append(f"a chain of {n} links: the system {'opens' if ouvert else 'refuses'} it")
            return faire

        def chaine_qui_reste(p):
            os.symlink("..", os.path.join(p, "share", "haut"))
            os.symlink("../share/haut/bin/kavro", os.path.join(p, "bin", "kavro2"))
            os.symlink("../bin/partage/sons/a.m4a", os.path.join(p, "share", "son"))

        def bruit(p):
            with open(os.path.join(p, "share", "bruit"), "wb") as f:
                f.write(os.urandom(256 * 1024))

        faux = os.path.join(tmp, "faux-tar")
        os.makedirs(faux)
        with open(os.path.join(faux, "tar"), "w") as f:
            f.write(TAR_QUI_ABIME.format(tar=shutil.which("tar")))
        os.chmod(os.path.join(faux, "tar"), 0o755)
        tar_qui_abime = dict(os.environ, PATH=faux + os.pathsep + os.environ.get("PATH", ""))

        cas("a sound folder", None, None)
        cas("random data, a sound archive", bruit, None)
        cas("an archive damaged inside a stored block", bruit, "the archive made is damaged", env=tar_qui_abime)
        cas("links through links that stay inside", chaine_qui_reste, None)
        cas("a set-id file", set_uid, "bin/kavro: a set-id bit")
        cas("a fifo", fifo, "share/tube: neither a file, a folder nor a link")
        cas("a device", peripherique, "share/nul: neither a file, a folder nor a link")
        cas("a hard link", lien_dur, "a hard link")
        cas("a link to /usr/lib", lien_absolu, "share/lib: a link leading outside")
        cas("a link above the folder", lien_qui_remonte, "share/sortie: a link leading outside")
        cas("a link chain out of the folder", chaine_qui_sort, "esc: a link leading outside")
        cas("a link to a link to ..", lien_vers_un_lien_vers_le_haut, "esc: a link leading outside")
        cas("a link inside a linked folder", lien_dans_un_dossier_lie, "esc: a link leading outside")
        cas("links that lead to each other", boucle, "x: a loop of links, or more than 40 in a row")
        cas("a chain of 40 links", chaine_de(40), None)
        cas("a chain of 41 links", chaine_de(41), "share/c1: a loop of links, or more than 40 in a row (c2)")
        cas("a date that is not a day", None, "--date must be a day", "--date", "next week")
        cas("a day that does not exist", None, "--date must be a day", "--date", "2026-02-30")
        cas("a given day", None, None, "--date", "2026-03-04")
    for e in echecs:
        print(f"FAILED {e}")
    sys.exit(1 if echecs else 0)


if __name__ == "__main__":
    main()
