"""Rounds of measures shared by the whole-process benchmarks."""
import statistics


def mesurer_tour_a_tour(fois, cas, mesure, noms):
    """Measures every case `fois` times, all cases in each round, so that they all see the same
    machine. `mesure(parametres)` gives two figures (% of one core), printed after each run under
    the two `noms`. Returns each case's two medians."""
    resultats = {c: [] for c in cas}
    for i in range(fois):
        for c, parametres in cas.items():
            premier, second = mesure(parametres)
            resultats[c].append((premier, second))
            print(f"run {i + 1}, {c}: {noms[0]} {premier:.3f} %, {noms[1]} {second:.4f} %", flush=True)
    return {c: (statistics.median(v[0] for v in valeurs), statistics.median(v[1] for v in valeurs))
            for c, valeurs in resultats.items()}
