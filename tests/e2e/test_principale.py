"""The main window of the real program against a fake server: the sign-in, the tabs,
a page opened by the core, Fermer hides and a second launch shows, the timers keep
reading while the window is hidden, a storage write of another page reloads the money.
Screenshots of the real window are kept next to the test's build output."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre, geometries_kavro, lancer  # noqa: E402,E501
from serveur_factice import ServeurFactice  # noqa: E402


def cliquer(pilote, selecteur):
    assert pilote.script("const e = document.querySelector(arguments[0]); if (e) e.click(); return !!e;", selecteur), selecteur


def attribut(pilote, selecteur, nom):
    return pilote.script("const e = document.querySelector(arguments[0]); return e ? e.getAttribute(arguments[1]) : null;",
                         selecteur, nom)


def capture_fenetre(bureau, pid, nom):
    grandes = [g for g in geometries_kavro(bureau.env, pid) if g[2] >= 800]
    if not grandes:
        return None
    x, y, l, h = max(grandes, key=lambda g: g[2] * g[3])
    sortie = os.path.join(os.getcwd(), nom)
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", f"{l}x{h}",
                    "-i", f"{bureau.env['DISPLAY']}+{max(x, 0)},{max(y, 0)}", "-frames:v", "1", sortie],
                   env=bureau.env, check=True)
    return sortie


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        # A keyring of the test's own keeps the session token.
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre]');"), delai=20, quoi="the main frame")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")

            def sans_compte_l_arrivee():
                attendre(lambda: attribut(pilote, "[data-test=arrivee]", "data-etape"), quoi="the arrival")
                config = serveur.attendre_requete("GET", "api/app-config")
                assert config.requete.get("platform") == "linux", config.requete
            v.verifier("signed out, start-up asks the config as linux and opens the arrival", sans_compte_l_arrivee)

            def connexion():
                r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
                assert r["ok"] and r["valeur"]["ok"] is True, r
                pilote.script("location.reload(); return 1;")
                attendre(lambda: "Camille Durand" in (pilote.script(
                    "const e = document.querySelector('[data-test=puce-profil]'); return e ? e.innerText : '';") or ""),
                    delai=20, quoi="the signed-in frame")
                serveur.attendre_requete("GET", "api/profile")
                capture_fenetre(bureau, pid, "principale-connecte.png")
            v.verifier("sign in by connexion: the frame shows the account", connexion)

            def onglets():
                for ecran in ("clan", "salle", "week", "today"):
                    cliquer(pilote, f"[data-test=onglet-{ecran}]")
                    attendre(lambda: attribut(pilote, "[data-test=cadre]", "data-ecran") == ecran, quoi=f"screen {ecran}")
            v.verifier("tabs switch the screens", onglets)

            def page_ouverte_par_le_coeur():
                r = pilote.script_async(INVOQUER, "ouvrir_page", {"page": "settings:privacy"})
                assert r["ok"], r
                attendre(lambda: (attribut(pilote, "[data-test=cadre]", "data-ecran"),
                                  attribut(pilote, "[data-test=cadre]", "data-volet")) == ("set", "p-see"),
                         quoi="settings on the privacy panel")
            v.verifier('ouvrir_page "settings:privacy" opens the settings on their privacy panel', page_ouverte_par_le_coeur)

            def fermer_cache_et_les_minuteries_lisent():
                cliquer(pilote, "[data-test=onglet-salle]")
                attendre(lambda: attribut(pilote, "[data-test=cadre]", "data-ecran") == "salle", quoi="the lobby")
                cliquer(pilote, "[data-test=fermer]")
                attendre(lambda: pilote.script_async(INVOQUER, "window|is_visible", {})["valeur"] is False, quoi="the window hidden")
                assert pid == donnees.pid_en_cours(), "the program ended"
                cache_depuis = time.time()
                # The lobby is read every 30 s while it is the screen shown, hidden or not.
                serveur.attendre_requete("GET", "api/room", apres=cache_depuis, delai=45)
            v.verifier("Fermer hides the window; its timers still read while hidden", fermer_cache_et_les_minuteries_lisent)

            def second_lancement_montre():
                second = lancer(donnees)
                assert second.wait(timeout=20) == 0
                attendre(lambda: pilote.script_async(INVOQUER, "window|is_visible", {})["valeur"] is True, quoi="the window shown")
            v.verifier("a second launch shows the window again", second_lancement_montre)

            def ecriture_d_une_autre_page():
                pilote.script_async("""
                  const fini = arguments[0];
                  const cadre = document.createElement('iframe');
                  cadre.style.display = 'none';
                  cadre.onload = () => fini(true);
                  cadre.src = '/barre.html';
                  document.body.append(cadre);""")
                avant = time.time()
                pilote.script("document.querySelector('iframe').contentWindow.localStorage.setItem('kavro-145-declare', String(Date.now())); return 1;")
                serveur.attendre_requete("GET", "api/money", apres=avant, delai=10)
                serveur.attendre_requete("GET", "api/manual-time", apres=avant, delai=10)
            v.verifier("a storage write of the bar's declared time reloads the money", ecriture_d_une_autre_page)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
