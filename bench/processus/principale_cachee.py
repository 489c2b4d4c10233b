#!/usr/bin/env python3
"""The main window hidden for a long while: the real program signed in against the
end-to-end fake server (its page timers keep reading the server), its main window
closed (hidden) by the page's own Fermer. Every --pas seconds: the CPU time and the
memory (PSS, private) of kavro and of each WebKit process. Prints the figures at the
start and the end of the hidden period, and the mean CPU over it.

    dbus-run-session -- python3 bench/processus/principale_cachee.py --kavro build/src/kavro [--minutes 30]
"""
import argparse
import os
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
sys.path.insert(0, os.path.join(racine, "bench", "demarrage"))
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, WebDriver, attendre  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from en_direct import arreter, se_connecter, ATTENDRE_LA_MARQUE  # noqa: E402
from lecture_proc import descendants, est_webkit, memoire_ko, nom, temps_cpu  # noqa: E402


def releve(pid):
    processus = [pid] + [p for p in descendants(pid) if est_webkit(p)]
    return {p: {"nom": nom(p), "cpu": temps_cpu(p), **memoire_ko(p)} for p in processus}


def mio(ko):
    return f"{ko / 1024:.1f} MiB"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--minutes", type=float, default=30.0)
    p.add_argument("--pas", type=float, default=60.0)
    a = p.parse_args()
    os.environ["KAVRO_BINAIRE"] = os.path.abspath(a.kavro)
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        se_connecter(donnees)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            pilote.script_async(ATTENDRE_LA_MARQUE)
            time.sleep(10)
            pilote.script("document.querySelector('[data-test=fermer]').click(); return 1;")
            attendre(lambda: pilote.script_async(INVOQUER, "window|is_visible", {})["valeur"] is False, quoi="the hidden window")
            cache_depuis = time.time()
            premier = releve(pid)
            fin = time.monotonic() + a.minutes * 60
            dernier = premier
            while time.monotonic() < fin:
                time.sleep(min(a.pas, max(0.0, fin - time.monotonic())))
                dernier = releve(pid)
                web = [v for q, v in dernier.items() if q != pid]
                print(f"{(time.time() - cache_depuis) / 60:5.1f} min: kavro PSS {mio(dernier[pid]['pss'])}, "
                      f"web processes PSS {mio(sum(v['pss'] for v in web))}", flush=True)
            duree = time.time() - cache_depuis
            requetes = serveur.requetes(apres=cache_depuis)
            par_chemin = {}
            for r in requetes:
                par_chemin[f"{r.methode} {r.chemin}"] = par_chemin.get(f"{r.methode} {r.chemin}", 0) + 1
        finally:
            pilote.fermer()
            arreter(donnees)
    print(f"hidden for {duree / 60:.1f} min; {len(requetes)} server requests meanwhile, the most frequent: "
          + ", ".join(f"{c} {n}" for c, n in sorted(par_chemin.items(), key=lambda x: -x[1])[:12]))
    for q, v in dernier.items():
        avant = premier.get(q)
        if not avant:
            continue
        cpu = (v["cpu"] - avant["cpu"]) / duree * 100
        print(f"  {v['nom']} ({q}): CPU {cpu:.2f} % of one core; PSS {mio(avant['pss'])} → {mio(v['pss'])}, "
              f"private {mio(avant['prive'])} → {mio(v['prive'])}")


if __name__ == "__main__":
    main()
