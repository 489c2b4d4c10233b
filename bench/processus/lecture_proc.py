"""What /proc says of the kavro process and of the WebKit processes it started:
CPU time, memory (private, anonymous, proportional), and the process tree."""
import os


def _secondes_cpu(stat):
    """User + system CPU seconds in the text of a /proc stat file."""
    champs = stat.rsplit(")", 1)[1].split()
    return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")


def temps_cpu(pid):
    """User + system CPU seconds of one process; 0 when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return _secondes_cpu(f.read())
    except OSError:
        return 0.0


def _secondes_sur_cpu(tache, stat):
    """CPU seconds of one thread to the nanosecond from its schedstat, where the kernel
    gives one; else from its stat, to the clock tick."""
    try:
        with open(f"{tache}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        return _secondes_cpu(stat)


def temps_cpu_fils(pid):
    """CPU seconds of the threads of `pid` by name: the main thread as "<name> (main)",
    threads sharing a name summed (a thread that was never named carries the program's).
    Empty when the process is gone."""
    par_nom = {}
    try:
        fils = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return par_nom
    for tid in fils:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                texte = f.read()
        except OSError:
            continue
        nom_fil = texte[texte.index("(") + 1:texte.rindex(")")]
        if tid == str(pid):
            nom_fil += " (main)"
        par_nom[nom_fil] = par_nom.get(nom_fil, 0.0) + _secondes_sur_cpu(f"/proc/{pid}/task/{tid}", texte)
    return par_nom


def descendants(pid):
    """Every process started by `pid`, at any depth (WebKit's web and network
    processes, through bubblewrap when sandboxed)."""
    enfants = {}
    for entree in os.listdir("/proc"):
        if not entree.isdigit():
            continue
        try:
            with open(f"/proc/{entree}/stat") as f:
                champs = f.read().rsplit(")", 1)[1].split()
            enfants.setdefault(int(champs[1]), []).append(int(entree))
        except (OSError, IndexError):
            continue
    resultat, a_voir = [], [pid]
    while a_voir:
        for enfant in enfants.get(a_voir.pop(), []):
            resultat.append(enfant)
            a_voir.append(enfant)
    return resultat


def nom(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def a_fini(pid):
    """True once the process has ended: gone, or a zombie its parent has not reaped yet."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (OSError, IndexError):
        return True


def memoire_ko(pid):
    """{"pss", "prive", "anonyme", "rss"} in KiB from smaps_rollup; zeros when unreadable.
    "prive" is every private page (clean and dirty), "anonyme" the pages backed by no file."""
    valeurs = {"pss": 0, "prive": 0, "anonyme": 0, "rss": 0}
    cles = {"Pss:": "pss", "Private_Clean:": "prive", "Private_Dirty:": "prive", "Anonymous:": "anonyme",
            "Rss:": "rss"}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for ligne in f:
                morceaux = ligne.split()
                if morceaux and morceaux[0] in cles:
                    valeurs[cles[morceaux[0]]] += int(morceaux[1])
    except OSError:
        pass
    return valeurs


def est_webkit(pid):
    """A process of WebKit's own (not bubblewrap or the D-Bus proxy around it)."""
    return nom(pid).startswith("WebKit")


# Kinds of mapping in a WebKit process, tried in order on the mapping's path.
GENRES_DE_MAPPAGE = (
    ("GL driver", ("libLLVM", "/dri/", "libgallium", "mesa_shader_cache", "libGLX_mesa", "libEGL_mesa")),
    ("shared bitmaps", ("/memfd:", "/dev/shm/", "SYSV")),
    ("fonts", (".ttf", ".otf", ".ttc", ".woff", "/fonts/")),
    ("libraries", (".so",)),
)


def memoire_par_genre(pid):
    """PSS in KiB by kind of mapping: "malloc heap" ([heap], the C library's), "anonymous" (every
    other mapping backed by no file: JavaScript and WebKit heaps, decoded images, layers), "stacks",
    the kinds of GENRES_DE_MAPPAGE, and "other files"; empty when unreadable."""
    genres = {}
    genre = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for ligne in f:
                morceaux = ligne.split(None, 5)
                if len(morceaux) >= 5 and "-" in morceaux[0] and ":" in morceaux[3]:
                    genre = _genre_de_mappage(morceaux[5].strip() if len(morceaux) > 5 else "")
                elif morceaux and morceaux[0] == "Pss:" and genre:
                    genres[genre] = genres.get(genre, 0) + int(morceaux[1])
    except OSError:
        return {}
    return genres


def _genre_de_mappage(chemin):
    if not chemin:
        return "anonymous"
    if chemin == "[heap]":
        return "malloc heap"
    if chemin.startswith("[stack"):
        return "stacks"
    if chemin.startswith("["):
        return "anonymous"
    for genre, motifs in GENRES_DE_MAPPAGE:
        if any(m in chemin for m in motifs):
            return genre
    return "other files"
