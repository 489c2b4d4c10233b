"""The real program's life: both windows mapped, one instance per data folder
(a second launch hands over and exits 0, also while 2,000 silent clients hold
connections to the socket under an open-file limit of 1024), and the quit paths
(SIGTERM, the "quit" line on the socket) that end it with status 0."""
import json
import os
import resource
import signal
import socket
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import DossierDonnees, Verifications, attendre, envoyer_sur_prise, fenetres_visibles, lancer  # noqa: E402


def demarrer(donnees):
    kavro = lancer(donnees)
    attendre(lambda: donnees.pid_en_cours() == kavro.pid and os.path.exists(donnees.prise()),
             quoi="the lock and the socket")
    return kavro


def finir(kavro):
    if kavro.poll() is None:
        kavro.kill()
    kavro.wait()


def descripteurs(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def clients_muets(donnees, nombre):
    """Connections that send the start of a launch message and stay silent."""
    clients = []
    try:
        for _ in range(nombre):
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            clients.append(client)
            # Blocking while kavro's queue is full (a socket with a timeout would get EAGAIN), for 30 s at most.
            client.setsockopt(socket.SOL_SOCKET, socket.SO_SNDTIMEO, struct.pack("ll", 30, 0))
            client.connect(donnees.prise())
            client.sendall(b'{"arguments":')
    except BaseException:
        for client in clients:
            client.close()
        raise
    return clients


def sous_des_clients_muets(v):
    nombre = 2000
    _, plafond = resource.getrlimit(resource.RLIMIT_NOFILE)
    # This test's own ends of the connections.
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(plafond, nombre + 1024), plafond))

    def seconde_instance_sauvegarde_et_sortie():
        with DossierDonnees() as donnees:
            kavro = demarrer(donnees)
            try:
                resource.prlimit(kavro.pid, resource.RLIMIT_NOFILE, (1024, plafond))
                attendre(lambda: len(fenetres_visibles(kavro.pid)) >= 2, delai=30, quoi="both windows")
                au_repos = descripteurs(kavro.pid)
                clients = clients_muets(donnees, nombre)
                try:
                    sous_charge = descripteurs(kavro.pid)
                    seconde = lancer(donnees, "kavro://join/ab12")
                    assert seconde.wait(timeout=30) == 0
                    assert seconde.stderr.read() == b"", "the second launch could not reach kavro"
                    reglages = os.path.join(donnees.chemin, "reglages.json")

                    def code_garde():
                        with open(reglages, encoding="utf-8") as f:
                            return json.load(f).get("pendingClanCode") == "AB12"
                    attendre(code_garde, quoi="the link's code saved in reglages.json")
                    apres = descripteurs(kavro.pid)
                    print(f"measure: kavro's open descriptors: {au_repos} at rest, {sous_charge} under "
                          f"{nombre} idle socket clients, {apres} after a second launch among them")
                    # A few connections at a time, beside what the program holds anyway.
                    assert max(sous_charge, apres) <= au_repos + 8 + 16, (au_repos, sous_charge, apres)

                    jour = os.path.join(donnees.chemin, "days", "accounts", "guest",
                                        time.strftime("%Y-%m-%d") + ".json")
                    avant = os.stat(jour).st_mtime_ns if os.path.exists(jour) else 0
                    kavro.send_signal(signal.SIGTERM)
                    code = kavro.wait(timeout=30)
                    erreurs = kavro.stderr.read().decode()
                    assert code == 0, (code, erreurs)
                    assert "temps compté" not in erreurs, erreurs
                    assert os.stat(jour).st_mtime_ns > avant, "today's file was not written at quit"
                finally:
                    for client in clients:
                        client.close()
            finally:
                finir(kavro)
    v.verifier(f"under {nombre} silent socket clients and 1024 files, a second launch gets through, "
               "descriptors stay few, the day is saved and Kavro quits with 0", seconde_instance_sauvegarde_et_sortie)


def main():
    v = Verifications()
    with DossierDonnees() as donnees:
        kavro = demarrer(donnees)
        try:
            def fenetres_montrees():
                fenetres = attendre(lambda: len(fenetres_visibles(kavro.pid)) >= 2 and fenetres_visibles(kavro.pid),
                                    quoi="the main window and the bar")
                assert len(fenetres) == 2, fenetres
            v.verifier("both windows are mapped", fenetres_montrees)

            def seconde_instance():
                seconde = lancer(donnees, "kavro://clan/essai")
                code = seconde.wait(timeout=15)
                assert code == 0, (code, seconde.stderr.read())
                assert kavro.poll() is None, "the first instance ended"
                assert donnees.pid_en_cours() == kavro.pid
            v.verifier("a second launch hands over and exits 0", seconde_instance)

            def sigterm():
                kavro.send_signal(signal.SIGTERM)
                code = kavro.wait(timeout=15)
                assert code == 0, (code, kavro.stderr.read())
            v.verifier("SIGTERM ends Kavro with status 0", sigterm)
        finally:
            finir(kavro)

        def quit_sur_la_prise():
            suivant = demarrer(donnees)
            try:
                envoyer_sur_prise(donnees, "quit")
                assert suivant.wait(timeout=15) == 0
            finally:
                finir(suivant)
        v.verifier("a quit line on the socket ends Kavro with status 0", quit_sur_la_prise)

        def rien_ne_reste():
            # A quit request leaves nothing behind: the next start keeps running.
            apres = demarrer(donnees)
            try:
                try:
                    apres.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    pass
                assert apres.poll() is None, "a new start ended at once"
                os.kill(apres.pid, signal.SIGINT)
                assert apres.wait(timeout=15) == 0
            finally:
                finir(apres)
        v.verifier("the next start after a quit keeps running; SIGINT ends it", rien_ne_reste)
    sous_des_clients_muets(v)
    v.terminer()


if __name__ == "__main__":
    main()
