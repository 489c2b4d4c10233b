"""The main window of the real program against a fake server: the sign-in, the tabs,
a page opened by the core, Fermer hides and a second launch shows, the timers keep
reading while the window is hidden, a storage write of another page reloads the money.
Screenshots of the real window are kept next to the test's build output."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, attendre, capture,  # noqa: E402
                       geometries_kavro, lancer)
from kavro_e2e import cliquer  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402


def attribut(pilote, selecteur, nom):
    return pilote.script("const e = document.querySelector(arguments[0]); return e ? e.getAttribute(arguments[1]) : null;",
                         selecteur, nom)


def recharger(pilote):
    """Reloads the page and waits for the new one's signed-in frame."""
    pilote.script("window.__ancienne = true; location.reload(); return 1;")
    attendre(lambda: pilote.script("return !window.__ancienne && !!document.querySelector('[data-test=puce-profil]') && "
                                   "!!document.querySelector('[data-test=onglet-today]');"), delai=20, quoi="the reloaded frame")


def capture_fenetre(bureau, pid, nom):
    grandes = [g for g in geometries_kavro(bureau.env, pid) if g[2] >= 800]
    if not grandes:
        return None
    x, y, l, h = max(grandes, key=lambda g: g[2] * g[3])
    sortie = os.path.join(os.getcwd(), nom)
    capture(bureau.env, max(x, 0), max(y, 0), l, h, sortie)
    return sortie


def main():
    # The screens, the entry flow and the intro video are looked at: from 20 h the day verdict
    # and the evening's moments would come over them.
    a_l_heure(14)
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
                capture_fenetre(bureau, pid, "principale-arrivee.png")
                cliquer(pilote, "[data-test=deja-un-compte]")
                attendre(lambda: attribut(pilote, "[data-test=compte]", "data-vue") == "connexion", quoi="the sign-in view")
                for champ, valeur in (("connexion-email", "camille@example.com"), ("connexion-mdp", "correct-horse")):
                    pilote.script("""const e = document.querySelector(arguments[0]);
                      e.value = arguments[1]; e.dispatchEvent(new Event('input', { bubbles: true })); return 1;""",
                                  f"[data-test={champ}]", valeur)
                capture_fenetre(bureau, pid, "principale-connexion.png")
                cliquer(pilote, "[data-test=me-connecter]")
                attendre(lambda: "Camille Durand" in (pilote.script(
                    "const e = document.querySelector('[data-test=puce-profil]'); return e ? e.innerText : '';") or ""),
                    delai=20, quoi="the signed-in frame")
                connexion = serveur.requetes("POST", "login")[-1]
                assert connexion.corps["email"] == "camille@example.com", connexion.corps
                serveur.attendre_requete("GET", "api/profile")
                assert serveur.attendre_requete("GET", "clan-board").entetes.get("Authorization", "").startswith("Bearer ")
                capture_fenetre(bureau, pid, "principale-connecte.png")
            v.verifier("sign in through the arrival's sign-in view (connexion): the frame shows the account", connexion)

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

            def mise_a_jour_forcee():
                serveur.toujours("GET", "api/app-config", corps={"features": {"room": True}, "minVersion": "99.0.0"})
                pilote.script("location.reload(); return 1;")
                attendre(lambda: pilote.script("return !!document.querySelector('[data-test=maj-forcee]');"), delai=20,
                         quoi="the forced-update screen")
                texte = pilote.script("return document.querySelector('[data-test=maj-forcee]').innerText;")
                assert "Il faut au moins la 99.0.0" in texte, texte
                capture_fenetre(bureau, pid, "principale-maj-forcee.png")
                serveur.oublier("GET", "api/app-config")
                recharger(pilote)
            v.verifier("a minimum version above ours shows the forced-update screen", mise_a_jour_forcee)

            def video_d_introduction():
                # Read through our own scheme, the video plays in WebKitGTK only from a blob.
                assert pilote.script_async(INVOQUER, "ouvrir_page", {"page": "entree:video"})["ok"]
                attendre(lambda: pilote.script("const v = document.querySelector('[data-test=video-intro]');"
                                               "return !!v && v.currentTime > 0.5;"), quoi="the intro video playing")
                capture_fenetre(bureau, pid, "principale-entree-video.png")
                pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' })); return 1;")
                attendre(lambda: attribut(pilote, "[data-test=entree]", "data-etape") != "video", quoi="Enter to go on")
                recharger(pilote)
            v.verifier('"entree:video" plays the intro video', video_d_introduction)

            def plein_ecran_rendu_au_rechargement():
                plein = "return innerWidth === screen.width && innerHeight === screen.height;"
                assert pilote.script_async(INVOQUER, "plein_ecran", {"actif": True})["ok"]
                attendre(lambda: pilote.script(plein), quoi="the window full screen")
                # The page that asked for it is gone: the new one starts in the window's own size.
                recharger(pilote)
                attendre(lambda: not pilote.script(plein), quoi="the window out of full screen")
            v.verifier("a reload leaves the full screen the previous page asked for", plein_ecran_rendu_au_rechargement)

            def parcours_d_entree():
                assert pilote.script_async(INVOQUER, "ouvrir_page", {"page": "entree:regles"})["ok"]
                attendre(lambda: attribut(pilote, "[data-test=entree]", "data-etape") == "regles", quoi="the entry flow")
                capture_fenetre(bureau, pid, "principale-entree-regles.png")
                cliquer(pilote, "[data-test=entree] .retour")
                attendre(lambda: attribut(pilote, "[data-test=entree]", "data-etape") == "accueil", quoi="the welcome step")
                capture_fenetre(bureau, pid, "principale-entree-accueil.png")
                recharger(pilote)
            v.verifier('"entree:<step>" opens the entry flow in its plain frame', parcours_d_entree)

            def fermer_cache_et_les_minuteries_lisent():
                attendre(lambda: pilote.script("return !!document.querySelector('[data-test=onglet-salle]');"), quoi="the lobby tab")
                cliquer(pilote, "[data-test=onglet-salle]")
                attendre(lambda: attribut(pilote, "[data-test=cadre]", "data-ecran") == "salle", quoi="the lobby")
                cliquer(pilote, "[data-test=fermer]")
                attendre(lambda: pilote.script_async(INVOQUER, "window|is_visible", {})["valeur"] is False, quoi="the window hidden")
                assert pid == donnees.pid_en_cours(), "the program ended"
                cache_depuis = time.time()
                # The lobby is read every 30 s while it is the screen shown, hidden or not: a read
                # 20 s or more after hiding can only come from that timer.
                serveur.attendre_requete("GET", "api/room", apres=cache_depuis + 20, delai=45)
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
