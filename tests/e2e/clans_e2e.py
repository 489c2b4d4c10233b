"""Helpers of the clan end-to-end tests: the fake account server program
(tests/server/serveur_factice.h as a program, scripted through its control port),
a notification server from python3-dbusmock on a private bus, and listeners
installed in the main page."""
import json
import os
import subprocess
import urllib.request

from kavro_e2e import attendre

# Collects every payload of an event in window.__recus[name].
ECOUTER = """
const [nom, fini] = arguments;
window.__recus = window.__recus || {};
window.__recus[nom] = [];
window.__KAVRO__.listen(nom, (charge) => window.__recus[nom].push(charge)).then(() => fini(true));
"""

RECUS = "return (window.__recus || {})[arguments[0]] || [];"


class ServeurClans:
    """The fake server program: `base` for Kavro, the rest through its control port."""

    def __enter__(self):
        programme = os.environ.get("KAVRO_SERVEUR_FACTICE")
        assert programme and os.path.exists(programme), "KAVRO_SERVEUR_FACTICE must name the fake server program"
        self.processus = subprocess.Popen([programme], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        adresses = json.loads(self.processus.stdout.readline())
        self.base, self.controle = adresses["base"], adresses["controle"]
        return self

    def __exit__(self, *exc):
        self.processus.stdin.close()
        try:
            self.processus.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.processus.kill()

    def _appel(self, chemin, corps=None):
        donnees = None if corps is None else json.dumps(corps).encode()
        requete = urllib.request.Request(self.controle + chemin, data=donnees, method="GET" if corps is None else "POST",
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(requete, timeout=10) as r:
            return json.loads(r.read() or b"null")

    def compte(self, email, mdp, code, jeton):
        self._appel("/compte", {"email": email, "mdp": mdp, "code": code, "jeton": jeton})

    def clan(self, clan, ouvert=True):
        self._appel("/clan", {"clan": clan, "ouvert": ouvert})

    def donner_clan(self, compte, clan):
        self._appel("/donner_clan", {"compte": compte, "clan": clan})

    def lockin(self, id_clan, valeur):
        self._appel("/lockin", {"id": id_clan, "valeur": valeur})

    def recues(self, chemin=None):
        return [r for r in self._appel("/recues") if chemin is None or r["chemin"] == chemin]

    def lockins_rejoints(self):
        return self._appel("/lockins_rejoints")

    def attendre(self, chemin, condition=lambda r: True, delai=15.0):
        return attendre(lambda: next((r for r in self.recues(chemin) if condition(r)), None), delai=delai,
                        quoi=f"a request to {chemin}")


# Asks the notification mock on the bus given as first argument for its calls, or
# emits ActionInvoked(id, action); JSON on standard output. Run by Debian's own
# python, which has the D-Bus bindings.
MOCK = r"""
import dbus, json, sys
bus = dbus.bus.BusConnection(sys.argv[1])
mock = dbus.Interface(bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                      "org.freedesktop.DBus.Mock")
def simple(v):
    if isinstance(v, (dbus.Array, list, tuple, dbus.Struct)):
        return [simple(x) for x in v]
    if isinstance(v, (dbus.Dictionary, dict)):
        return {str(k): simple(x) for k, x in v.items()}
    if isinstance(v, (dbus.String, dbus.ObjectPath, str)):
        return str(v)
    if isinstance(v, dbus.Boolean):
        return bool(v)
    if isinstance(v, (dbus.Double, float)):
        return float(v)
    return int(v)
if sys.argv[2] == "appels":
    print(json.dumps([[str(m), simple(a)] for _, m, a in mock.GetCalls()]))
else:
    mock.EmitSignal("org.freedesktop.Notifications", "ActionInvoked", "us", [dbus.UInt32(int(sys.argv[3])), sys.argv[4]])
    print("null")
"""


class NotificationsMock:
    """A notification server (python3-dbusmock's template) on the bus `adresse`,
    with the capabilities given."""

    def __init__(self, adresse, capacites="body body-markup actions"):
        self.adresse = adresse
        self.capacites = capacites

    def __enter__(self):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.adresse)
        self.processus = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--session", "--template", "notification_daemon",
             "-p", json.dumps({"capabilities": self.capacites})],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        attendre(lambda: self._mock("appels") is not None, quoi="the notification server")
        return self

    def __exit__(self, *exc):
        self.processus.terminate()
        try:
            self.processus.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.processus.kill()

    def _mock(self, *arguments):
        r = subprocess.run(["/usr/bin/python3", "-c", MOCK, self.adresse, *arguments], capture_output=True, text=True)
        return json.loads(r.stdout) if r.returncode == 0 else None

    def notifications(self):
        """(id, summary, body, actions) of every Notify call, ids as the template gives them."""
        appels = [a for m, a in (self._mock("appels") or []) if m == "Notify"]
        return [(i + 1, a[3], a[4], a[5]) for i, a in enumerate(appels)]

    def activer(self, identifiant, action):
        self._mock("action", str(identifiant), action)
