"""A fake Kavro server on 127.0.0.1 (port 0) for the end-to-end tests of the real
window. It answers from the same fixtures as the pages (pages/src/principale/
echantillons/serveur: <path>.json for GET, <path>.post.json for POST, with their
"$jour"/"$t-600" values and "$variantes"), speaks the account calls (login,
register, sync…) with a small memory of accounts, logs every request, and can be
scripted per test:

    with ServeurFactice() as serveur:
        serveur.repondre("GET", "api/profile", statut=500)          # the next request only
        serveur.toujours("GET", "api/room", corps={"inGame": 3})    # every request
        serveur.attendre_requete("GET", "api/room", apres=instant)  # waits on the log
        serveur.repondre("GET", "clans", flux=200 << 20)             # 200 MB of blanks, as fast as read
        serveur.repondre("GET", "clans", delai=3600)                 # a server that never answers
        serveur.couper_apres = ("POST", "login")                     # gone once it has answered that
        serveur.relancer()                                           # back, on the same address
"""
import json
import math
import os
import re
import socket
import threading
import time
import urllib.parse
from collections import deque
from dataclasses import dataclass, field
from datetime import date, datetime, timedelta
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "..", "pages", "src", "principale", "echantillons", "serveur")


# ---- the fixtures' small language (the same as echantillons/resoudre.js): "$jour-3",
# "$lundi+2", "$t-600", "$ms-600", "$requete.<key>" (that key of the query or body), "$variantes" ----

with open(os.path.join(FIXTURES, "..", "compte.json"), encoding="utf-8") as _f:
    COMPTE = json.load(_f)


def _jour(maintenant, n):
    return (datetime.fromtimestamp(maintenant).date() + timedelta(days=n)).isoformat()


def _rang_dans_la_semaine(maintenant):
    return datetime.fromtimestamp(maintenant).weekday()


def resoudre_valeur(texte, maintenant):
    if texte.startswith("$compte."):
        v = COMPTE
        for cle in texte[8:].split("."):
            if isinstance(v, list):
                v = v[int(cle)] if cle.isdigit() and int(cle) < len(v) else None
            else:
                v = v.get(cle) if isinstance(v, dict) else None
        if v is None:
            raise KeyError(f"fixtures: no {texte} in compte.json")
        return resoudre(v, maintenant)
    m = re.fullmatch(r"\$(jour|lundi|t|ms)([+-]\d+)?", texte)
    if not m:
        return texte
    n = int(m.group(2)) if m.group(2) else 0
    if m.group(1) == "jour":
        return _jour(maintenant, n)
    if m.group(1) == "lundi":
        return _jour(maintenant, -_rang_dans_la_semaine(maintenant) + n)
    if m.group(1) == "t":
        return int(maintenant) + n
    return int(maintenant * 1000) + n


def _date(entree, jour, cle_nombre=None):
    if isinstance(entree, (int, float)) and not isinstance(entree, bool) and cle_nombre:
        return {cle_nombre: entree, "date": jour}
    return {**entree, "date": jour} if isinstance(entree, dict) else entree


def _calculer(o, maintenant):
    if "$semaine" in o:
        rang = _rang_dans_la_semaine(maintenant)
        semaine = o["$semaine"] if isinstance(o["$semaine"], list) else []
        avant = [_date(e, _jour(maintenant, i - rang), o.get("cle")) for i, e in enumerate(semaine[:rang])]
        return avant + [_date(o.get("aujourdhui"), _jour(maintenant, 0), o.get("cle"))]
    if "$selon-jour" in o:
        return (o.get("valeurs") or [])[date.fromisoformat(o["$selon-jour"]).weekday()]
    if "$total" in o:
        liste = o["$total"] if isinstance(o["$total"], list) else []
        de = o.get("de")
        return sum((e.get(de) or 0) if de is not None and isinstance(e, dict) else (e or 0) for e in liste)
    if "$part" in o:
        return math.floor(o["$part"] / o["sur"] + 0.5)  # JavaScript's Math.round
    return o


def resoudre(valeur, maintenant):
    if isinstance(valeur, str):
        return resoudre_valeur(valeur, maintenant)
    if isinstance(valeur, list):
        return [resoudre(v, maintenant) for v in valeur]
    if isinstance(valeur, dict):
        return _calculer({k: resoudre(v, maintenant) for k, v in valeur.items()}, maintenant)
    return valeur


def remplir_requete(valeur, requete):
    """The "$requete.<key>" values of a reply, from the request (None for a key it lacks)."""
    if isinstance(valeur, str):
        champ = re.fullmatch(r"\$requete\.(.+)", valeur)
        if not champ:
            return valeur
        return requete.get(champ.group(1)) if isinstance(requete, dict) else None
    if isinstance(valeur, list):
        return [remplir_requete(v, requete) for v in valeur]
    if isinstance(valeur, dict):
        return {k: remplir_requete(v, requete) for k, v in valeur.items()}
    return valeur


def _texte(v):
    if v is True:
        return "true"
    if v is False:
        return "false"
    return str(v)


def choisir_variante(fixture, requete):
    if not isinstance(fixture, dict) or not isinstance(fixture.get("$variantes"), list):
        return fixture
    for v in fixture["$variantes"]:
        if all(_texte(requete.get(k)) == _texte(attendu) for k, attendu in (v.get("si") or {}).items()):
            return v.get("reponse")
    return fixture.get("$defaut")


def lire_fixtures(dossier=FIXTURES):
    table = {}
    for racine, _, fichiers in os.walk(dossier):
        for nom in fichiers:
            if not nom.endswith(".json"):
                continue
            chemin = os.path.relpath(os.path.join(racine, nom), dossier)[:-5]
            methode = "GET"
            if chemin.endswith(".post"):
                methode, chemin = "POST", chemin[:-5]
            with open(os.path.join(racine, nom), encoding="utf-8") as f:
                table[(methode, chemin)] = json.load(f)
    return table


# ---- the server ----

@dataclass
class Reponse:
    statut: int = 200
    corps: object = None
    entetes: dict = field(default_factory=dict)
    delai: float = 0.0
    brut: bytes | None = None  # a body sent as is (broken JSON…)
    flux: int = 0              # > 0: this many blanks streamed instead of a body
    annoncer: bool = True      # the streamed length is said (Content-Length), else sent in chunks


@dataclass
class Requete:
    methode: str
    chemin: str
    requete: dict
    corps: object
    entetes: dict
    quand: float


class ServeurFactice:
    def __init__(self, fixtures=True, exiger_jeton=True):
        self.fixtures = lire_fixtures() if fixtures else {}
        self.exiger_jeton = exiger_jeton
        self.journal = []
        self.comptes = {"camille@example.com": {"motDePasse": "correct-horse", "code": "MOI00001", "nom": "Camille Durand"}}
        self.jetons = set()
        self._scripts = {}
        self._toujours = {}
        self._verrou = threading.Lock()
        self._connexions = set()
        # Set by couper(): from then on no request is answered.
        self._coupe = False
        # (method, path) of the request after whose reply the server cuts itself (see couper).
        self.couper_apres = None
        # Cleared, the server takes every connection and request and answers none (a dead
        # network, a captive portal); set again, it answers the requests it held (see taire).
        self._parole = threading.Event()
        self._parole.set()
        # (method, path) of the request after whose reply the server falls silent.
        self.taire_apres = None
        self._nouvelle = threading.Condition(self._verrou)

    # -- lifetime
    def __enter__(self):
        self._demarrer(0)
        return self

    def relancer(self):
        """The server back on its address after couper(), with its log, scripts and accounts."""
        assert self._coupe, "relancer() is for a server that was cut"
        self.couper_apres = None
        self._coupe = False
        self._demarrer(self.port)

    def _demarrer(self, port):
        serveur = self

        class Gestionnaire(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _traiter(self):
                serveur._traiter(self)

            do_GET = do_POST = do_PUT = do_DELETE = _traiter

        class Serveur(ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                pass  # a program ended in the middle of a request is not an error of the test

            def get_request(self):
                connexion, adresse = super().get_request()
                with serveur._verrou:
                    if serveur._coupe:
                        connexion.close()
                        raise OSError("the server is cut")  # the loop drops it and goes on
                    serveur._connexions.add(connexion)
                return connexion, adresse

            def shutdown_request(self, request):
                with serveur._verrou:
                    serveur._connexions.discard(request)
                super().shutdown_request(request)

        self._http = Serveur(("127.0.0.1", port), Gestionnaire)
        self._http.daemon_threads = True
        self.port = self._http.server_address[1]
        self.base = f"http://127.0.0.1:{self.port}"
        self._fil = threading.Thread(target=self._http.serve_forever, daemon=True)
        self._fil.start()

    def __exit__(self, *exc):
        self._parole.set()  # the held requests end
        self._http.shutdown()
        self._http.server_close()

    def couper(self):
        """The server gone from this instant: its port refuses new connections, the ones its
        clients keep alive are closed (a stopped server would still answer on them), and a
        request read before the cut gets no reply. The accepting loop, which notices a stop
        only at its next poll, is stopped after."""
        with self._verrou:
            self._coupe = True
            connexions = list(self._connexions)
        # A listening socket shut down stops listening at once: a connection is refused.
        for connexion in [self._http.socket, *connexions]:
            try:
                connexion.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        self.__exit__()

    def coupe(self):
        """The server has cut itself (couper_apres) or was cut."""
        return self._coupe

    def taire(self):
        """The server silent: connections are taken, requests read, and none is answered."""
        self._parole.clear()

    def parler(self):
        """The server answers again, the requests it held included (their clients may be gone)."""
        self._parole.set()

    def muet(self):
        return not self._parole.is_set()

    # -- scripting
    def repondre(self, methode, chemin, statut=200, corps=None, entetes=None, delai=0.0, brut=None, flux=0,
                 annoncer=True):
        """One reply for the next request of this method and path."""
        with self._verrou:
            self._scripts.setdefault((methode, chemin), deque()).append(
                Reponse(statut, corps, entetes or {}, delai, brut, flux, annoncer))

    def toujours(self, methode, chemin, statut=200, corps=None, entetes=None, delai=0.0, brut=None, flux=0,
                 annoncer=True):
        """This reply for every request of this method and path (until oublier)."""
        with self._verrou:
            self._toujours[(methode, chemin)] = Reponse(statut, corps, entetes or {}, delai, brut, flux, annoncer)

    def oublier(self, methode, chemin):
        with self._verrou:
            self._toujours.pop((methode, chemin), None)
            self._scripts.pop((methode, chemin), None)

    # -- the log
    def requetes(self, methode=None, chemin=None, apres=0.0):
        with self._verrou:
            return [r for r in self.journal if (methode is None or r.methode == methode)
                    and (chemin is None or r.chemin == chemin) and r.quand >= apres]

    def attendre_requete(self, methode, chemin, apres=0.0, delai=15.0):
        fin = time.monotonic() + delai
        with self._nouvelle:
            while True:
                trouvees = [r for r in self.journal if r.methode == methode and r.chemin == chemin and r.quand >= apres]
                if trouvees:
                    return trouvees[0]
                reste = fin - time.monotonic()
                if reste <= 0:
                    vus = sorted({f"{r.methode} {r.chemin}" for r in self.journal if r.quand >= apres})
                    raise AssertionError(f"no {methode} {chemin} within {delai} s; seen: {vus}")
                self._nouvelle.wait(reste)

    # -- replies
    def _refuser_si_coupe(self, http):
        """True, the connection dropped, once the server is cut."""
        with self._verrou:
            coupe = self._coupe
        if coupe:
            http.close_connection = True
            try:
                http.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        return coupe

    def _traiter(self, http):
        if self._refuser_si_coupe(http):
            return
        adresse = urllib.parse.urlsplit(http.path)
        chemin = urllib.parse.unquote(adresse.path).lstrip("/")
        requete = {k: v[0] if len(v) == 1 else v for k, v in urllib.parse.parse_qs(adresse.query, keep_blank_values=True).items()}
        longueur = int(http.headers.get("Content-Length") or 0)
        brut = http.rfile.read(longueur) if longueur else b""
        try:
            corps = json.loads(brut) if brut else None
        except ValueError:
            corps = brut.decode("utf-8", "replace")
        entree = Requete(http.command, chemin, requete, corps, dict(http.headers.items()), time.time())
        with self._nouvelle:
            self.journal.append(entree)
            self._nouvelle.notify_all()
        self._parole.wait()
        with self._verrou:
            file = self._scripts.get((http.command, chemin))
            r = file.popleft() if file else self._toujours.get((http.command, chemin))
        if r is None:
            r = self._par_defaut(entree)
        if r.delai:
            time.sleep(r.delai)
        if self._refuser_si_coupe(http):
            return
        if r.flux:
            self._diffuser(http, r)
            return
        corps_sortie = r.brut if r.brut is not None else json.dumps(r.corps).encode()
        http.send_response(r.statut)
        http.send_header("Content-Type", "application/json")
        http.send_header("Content-Length", str(len(corps_sortie)))
        for k, v in r.entetes.items():
            http.send_header(k, v)
        http.end_headers()
        http.wfile.write(corps_sortie)
        if self.couper_apres == (http.command, chemin):
            http.wfile.flush()
            self.couper()
        if self.taire_apres == (http.command, chemin):
            self.taire_apres = None
            self.taire()

    @staticmethod
    def _diffuser(http, r):
        """Blanks by 64 KiB until r.flux bytes or until the client stops reading."""
        http.send_response(r.statut)
        http.send_header("Content-Type", "application/json")
        if r.annoncer:
            http.send_header("Content-Length", str(r.flux))
        else:
            http.send_header("Transfer-Encoding", "chunked")
        http.end_headers()
        morceau = b" " * 65536
        envoye = 0
        try:
            while envoye < r.flux:
                n = min(len(morceau), r.flux - envoye)
                if r.annoncer:
                    http.wfile.write(morceau[:n])
                else:
                    http.wfile.write(b"%x\r\n%s\r\n" % (n, morceau[:n]))
                envoye += n
            if not r.annoncer:
                http.wfile.write(b"0\r\n\r\n")
        except OSError:
            http.close_connection = True  # the client stopped reading: that is what is tested

    def _autorise(self, requete):
        entete = requete.entetes.get("Authorization", "")
        return not self.exiger_jeton or (entete.startswith("Bearer ") and entete[7:] in self.jetons)

    def _session(self, compte):
        jeton = f"jeton-{compte['code']}-{len(self.jetons) + 1}"
        self.jetons.add(jeton)
        return {"token": jeton, "code": compte["code"], "name": compte["nom"], "email": compte.get("email", ""), "shareApps": True}

    def _par_defaut(self, r):
        m, c, corps = r.methode, r.chemin, r.corps if isinstance(r.corps, dict) else {}
        if (m, c) == ("POST", "login"):
            compte = self.comptes.get(str(corps.get("email", "")).strip().lower())
            if not compte or compte["motDePasse"] != corps.get("password"):
                return Reponse(401, {"error": "wrong email or password"})
            return Reponse(200, self._session({**compte, "email": corps.get("email")}))
        if (m, c) == ("POST", "register"):
            email = str(corps.get("email", "")).strip().lower()
            if email in self.comptes:
                return Reponse(409, {"error": "already registered, log in instead"})
            compte = {"motDePasse": corps.get("password"), "code": f"NEW{len(self.comptes):05d}", "nom": corps.get("name", "")}
            self.comptes[email] = compte
            return Reponse(200, {**self._session({**compte, "email": email}), "clan": None, "pendingClan": None})
        if m == "POST" and c in ("logout", "sync", "token-usage", "api/gestures"):
            return Reponse(200, {"stored": True} if c == "sync" else {})
        if not self._autorise(r) and c not in ("api/app-config", "clan-preview", "api/room/today", "api/account/features", "open-clans"):
            return Reponse(401, {"error": "unauthorized"})
        fixture = self.fixtures.get((m, c))
        if fixture is not None:
            requete = r.requete if m == "GET" else corps
            return Reponse(200, remplir_requete(choisir_variante(resoudre(fixture, time.time()), requete), requete))
        if m != "GET":
            return Reponse(200, {"ok": True})
        return Reponse(404, {"error": "not found"})
