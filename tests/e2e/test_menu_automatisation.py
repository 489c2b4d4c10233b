"""The tray menu under WebDriver (kavro --automation), opened by the tray item's right
click: the menu window shows at the click, drawn; its page answers the driver with its
items; a second right click reloads the open menu at the new place; its "Ouvrir Kavro"
clicked through the driver closes it. All along the session and the main page answer,
and the web process that started with the session still runs (a crash of it ends the
session: the menu's view once crashed it when the menu sized its window)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (Bureau, BusPrive, DossierDonnees, EcranX11, Verifications, WebDriver, attendre,  # noqa: E402
                       clic_droit_plateau, descendants, fenetres_du_processus, nom_processus)
from lecture_proc import a_fini  # noqa: E402

# Where the tray is right-clicked, one after the other: the menu's bottom-right corner
# goes there (its size rounded up, its place to the nearest pixel).
CLICS = ((1500, 850), (700, 560))


def processus_web(pilote):
    return {p for p in descendants(pilote.pilote.pid) if nom_processus(p).startswith("WebKitWebProc")}


def menu_a(bureau, pid, clic):
    """(x, y, width, height) of the program's window whose bottom-right corner is at `clic`, or None."""
    for _, x, y, largeur, hauteur in fenetres_du_processus(bureau.env, pid, "^Kavro$"):
        if abs(x + largeur - clic[0]) <= 1 and abs(y + hauteur - clic[1]) <= 1:
            return x, y, largeur, hauteur
    return None


def page_du_menu(pilote, principale):
    """Makes the menu's page the driver's current one. The main page is not tried: the
    driver switching to it may raise the main window, and the menu closes on losing the focus."""
    def trouver():
        for h in pilote.requete("GET", f"/session/{pilote.session}/window/handles"):
            if h == principale:
                continue
            pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": h})
            try:
                if pilote.script("return window.__KAVRO__ && window.__KAVRO__.label;") == "menu":
                    return h
            except AssertionError:  # a page reloading answers nothing yet
                pass
        return None
    return attendre(trouver, delai=20, quoi="the menu's page")


ACTIONS = "return [...document.querySelectorAll('[data-test=menu] [data-action]')].map((b) => b.dataset.action);"


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive() as bus, DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre]');"), delai=20,
                     quoi="the main frame")
            principale = pilote.requete("GET", f"/session/{pilote.session}/window")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            web = processus_web(pilote)
            assert web, "no web process"

            def toujours_vivants():
                finis = [p for p in web if a_fini(p)]
                assert not finis, f"the web process {finis} ended{pilote.contexte()}"

            def ouvrir_a(clic):
                attendre(lambda: clic_droit_plateau(bus, pid, *clic), delai=20, quoi="the tray item")
                # A crash of the web process fails this at once, not at the end of the wait.
                x, y, largeur, hauteur = attendre(lambda: toujours_vivants() or menu_a(bureau, pid, clic), delai=20,
                                                  quoi=f"the menu window at {clic}")
                with EcranX11(bureau.affichage) as ecran:
                    attendre(lambda: ecran.lire(x, y, largeur, hauteur).couleurs() > 12, delai=20,
                             quoi="the menu drawn in its window")
                page_du_menu(pilote, principale)
                actions = attendre(lambda: pilote.script(ACTIONS), quoi="the menu's items")
                assert "ouvrir_kavro" in actions and "quitter" in actions, actions
                toujours_vivants()

            v.verifier("a right click opens the menu: shown at the click, drawn, its page answering the driver",
                       lambda: ouvrir_a(CLICS[0]))
            v.verifier("a second right click reloads the open menu at the new place, its page answering",
                       lambda: ouvrir_a(CLICS[1]))

            def ouvrir_kavro():
                page_du_menu(pilote, principale)
                pilote.script("document.querySelector('[data-action=ouvrir_kavro]').click(); return 1;")
                attendre(lambda: menu_a(bureau, pid, CLICS[1]) is None, quoi="the menu closed")
                pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": principale})
                assert pilote.script("return window.__KAVRO__.label;") == "principale"
                assert pilote.script("return !!document.querySelector('[data-test=cadre]');")
                toujours_vivants()
            v.verifier("its item clicked through the driver closes it; the session goes on on the main page",
                       ouvrir_kavro)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
