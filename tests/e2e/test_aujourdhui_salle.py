"""The today screen and the lobby in the real window against the fake server: both with
data, "Lancer une session" turning the state line to EN GAME through the real counter,
the cash modal, the day sheet, the add-an-app popover, a clan's page and the squad-end
overlay. Screenshots are kept next to the test's build output. With --mesurer it also
prints latencies read from the page over WebDriver: a "compteur" event to the dial
repainted (played in the page, and sent through the shell as the core's events are), and a
tab click to the screen painted."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre, demarrer_connecte  # noqa: E402
from kavro_e2e import COMPTE, cliquer, texte  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402


# One "compteur" event with a day count of its own (so that the dial's time changes), then
# the time until the dial shows that count ("5 h 33" in French, "5h33" in English; read without
# its spaces) and two frames went by (the frame after the change
# is painted). "page": played into the page's listeners as the shell plays an event;
# "coquille": sent to the shell, which plays it into every page the way it plays the core's
# (the page's message to the shell comes on top).
CADRAN_PEINT = """
const [secondesJour, chemin, fini] = arguments;
const cadran = document.querySelector('[data-test=cadran]');
const attendu = Math.floor(secondesJour / 3600) + 'h' + String(Math.floor(secondesJour % 3600 / 60)).padStart(2, '0');
const avant = cadran.innerText;
const etat = { statut: 'ACTIVE', sessionEnCours: true, secondesSession: 600, secondesJour,
  enPause: false, enAppel: false, etat: 'working', app: 'Mesure', ecransRouges: 0 };
const t0 = performance.now();
const peint = () => requestAnimationFrame(() => requestAnimationFrame(() => {
  fini({ ms: performance.now() - t0, avant, apres: cadran.innerText });
}));
new MutationObserver((l, o) => { if (cadran.innerText.replace(/\s/g, '').startsWith(attendu)) { o.disconnect(); peint(); } })
  .observe(cadran, { attributes: true, childList: true, subtree: true, characterData: true });
if (chemin === 'coquille') window.__KAVRO__.emit('compteur', etat);
else window.__KAVRO__._emit('compteur', etat);
"""

# A tab clicked, then the time until its screen is in the page and two frames went by.
ONGLET_PEINT = """
const [ecran, selecteur, fini] = arguments;
const t0 = performance.now();
performance.mark('kavro-mesure-clic');
document.querySelector('[data-test=onglet-' + ecran + ']').click();
const pret = () => document.querySelector(selecteur);
const peint = () => requestAnimationFrame(() => requestAnimationFrame(() => {
  performance.mark('kavro-mesure-ecran-peint');
  fini(performance.now() - t0);
}));
if (pret()) peint();
else new MutationObserver((l, o) => { if (pret()) { o.disconnect(); peint(); } }).observe(document.body, { childList: true, subtree: true });
"""


def photo(bureau, pid, nom):
    """The real window once the page has painted its last change."""
    capture_fenetre(bureau, pid, nom)


def main():
    mesurer = "--mesurer" in sys.argv
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pid = demarrer_connecte(pilote, donnees)

            def aujourdhui_avec_donnees():
                attendre(lambda: pilote.script(COMPTE, "[data-test=course-ligne]") >= 4, delai=20, quoi="the clan race")
                assert texte(pilote, "[data-test=ligne-etat]") == "PAS DE SESSION", texte(pilote, "[data-test=ligne-etat]")
                assert texte(pilote, "[data-test=bouton-session]") == "Lancer une session"
                assert "Sam <b>Roux</b>" in texte(pilote, "[data-test=course]"), "a member's name stays text"
                attendre(lambda: "250 € encaissés aujourd'hui" in texte(pilote, "[data-test=argent]"), quoi="the cash of the day")
                attendre(lambda: "sur 76 gagnés" in texte(pilote, "[data-test=trophees]"), quoi="the trophies")
                photo(bureau, pid, "aujourdhui-arrete.png")
            v.verifier("today with data: the race, cash, trophies; no session yet", aujourdhui_avec_donnees)

            def lancer_une_session():
                cliquer(pilote, "[data-test=bouton-session]")
                attendre(lambda: texte(pilote, "[data-test=ligne-etat]").startswith("EN GAME"), delai=15, quoi="EN GAME")
                attendre(lambda: texte(pilote, "[data-test=bouton-session]") == "Mettre en pause", quoi="the pause button")
                assert pilote.script(COMPTE, "[data-test=terminer]") == 1
                photo(bureau, pid, "aujourdhui-en-game.png")
            v.verifier('"Lancer une session" turns the state line to EN GAME', lancer_une_session)

            def superpositions_du_jour():
                cliquer(pilote, "[data-test=bouton-cash]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=modale-encaisse]") == 1, quoi="the cash modal")
                cliquer(pilote, "[data-test=montant-250]")
                attendre(lambda: texte(pilote, "[data-test=cash-collecte]") == "💰 Cash collecté : 250 €", quoi="250 chosen")
                photo(bureau, pid, "encaisse.png")
                cliquer(pilote, "[data-test=montant-250]")
                attendre(lambda: texte(pilote, "[data-test=cash-collecte]") == "💰 Cash collecté", quoi="250 cleared")
                pilote.script("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); "
                              "window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); return 1;")
                attendre(lambda: pilote.script(COMPTE, "[data-test=modale-encaisse]") == 0, quoi="the modal closed")
                cliquer(pilote, "[data-test=argent] button")
                attendre(lambda: "Compté aujourd'hui" in texte(pilote, "[data-test=feuille]"), quoi="the day sheet")
                photo(bureau, pid, "feuille-du-jour.png")
                pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); return 1;")
                attendre(lambda: pilote.script(COMPTE, "[data-test=feuille]") == 0, quoi="the day sheet closed")
                cliquer(pilote, "[data-test=ajouter-app]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=ajouter-app-pop] li") >= 25, quoi="the add-an-app popover")
                photo(bureau, pid, "ajouter-app.png")
                pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); return 1;")
            v.verifier("today's cash modal (250 twice clears), day sheet and add-an-app popover", superpositions_du_jour)

            def salle_avec_donnees():
                cliquer(pilote, "[data-test=onglet-salle]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=places] .place") == 10, delai=20, quoi="the seats")
                assert texte(pilote, "[data-test=compteurs]").startswith("37 en game"), texte(pilote, "[data-test=compteurs]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=clans-du-lobby] li") == 5, quoi="the lobby's clans")
                attendre(lambda: "Toi" in texte(pilote, "[data-test=classement]"), quoi="the ranking around the user")
                serveur.attendre_requete("GET", "api/ranking/around")
                photo(bureau, pid, "salle.png")
                cliquer(pilote, "[data-test=clan-clan-loups]")
                attendre(lambda: "Face à ton clan" in texte(pilote, "[data-test=page-clan]"), quoi="a clan's page")
                assert serveur.requetes("GET", "api/ranking/clans/clan-loups"), "the clan page's read"
                photo(bureau, pid, "salle-page-clan.png")
                pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); return 1;")
            v.verifier("the lobby with data: seats, counts, clans, ranking, a clan's page", salle_avec_donnees)

            def fin_d_escouade():
                fin = int(time.time()) - 600
                serveur.toujours("GET", "api/squad", corps={"last": {
                    "id": "fin-e2e", "by": "MOI00001", "minutes": 30, "startsAt": fin - 1800, "endsAt": fin, "state": "over", "joined": True,
                    "members": [{"code": "MOI00001", "name": "Camille Durand", "isMe": True, "joinedAt": fin - 1800, "countedSeconds": 1740},
                                {"code": "LEA00002", "name": "Léa Martin", "joinedAt": fin - 1739, "countedSeconds": 1600}]}})
                # The squad is read at start-up and every 20 s: a reload reads it at once.
                pilote.script("location.reload(); return 1;")
                attendre(lambda: pilote.script(COMPTE, "[data-test=fin-escouade]") == 1, delai=30, quoi="the squad-end overlay")
                assert "entré à la 2e min" in texte(pilote, "[data-test=fin-escouade]")
                photo(bureau, pid, "fin-escouade.png")
                cliquer(pilote, "[data-test=fermer-fin]")
                attendre(lambda: pilote.script("return localStorage.getItem('kavro-181-escouade-vues');") == '["fin-e2e"]',
                         quoi="the squad marked seen")
                serveur.oublier("GET", "api/squad")
            v.verifier("a finished squad raises its end overlay at its next read; closing marks it seen", fin_d_escouade)

            if mesurer:
                def mesures():
                    cliquer(pilote, "[data-test=onglet-today]")
                    attendre(lambda: pilote.script(COMPTE, "[data-test=cadran]") == 1, quoi="the dial")
                    cadran = {"page": [], "coquille": []}
                    for i in range(40):
                        for chemin, valeurs in cadran.items():
                            r = pilote.script_async(CADRAN_PEINT, 20000 + i * 240 + (120 if chemin == "coquille" else 0), chemin)
                            if r["avant"] != r["apres"]:
                                valeurs.append(r["ms"])
                            time.sleep(0.15)
                    onglets = []
                    for i in range(15):
                        onglets.append(pilote.script_async(ONGLET_PEINT, "salle", "[data-test=ecran-salle] [data-test=salle]"))
                        time.sleep(0.3)
                        onglets.append(pilote.script_async(ONGLET_PEINT, "today", "[data-test=ecran-today] [data-test=cadran]"))
                        time.sleep(0.3)
                    pilote.script("performance.clearMarks(); return 1;")
                    for nom, valeurs in (("compteur event played in the page to the dial painted", cadran["page"]),
                                         ("compteur event sent through the shell to the dial painted", cadran["coquille"]),
                                         ("tab click to the screen painted", onglets)):
                        valeurs = sorted(valeurs)
                        print(f"mesure {nom}: n={len(valeurs)} median={statistics.median(valeurs):.1f} ms "
                              f"p90={valeurs[int(len(valeurs) * 0.9) - 1]:.1f} ms max={valeurs[-1]:.1f} ms")
                v.verifier("latencies", mesures)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
