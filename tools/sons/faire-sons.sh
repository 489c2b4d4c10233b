#!/usr/bin/env bash
# Makes the pages' 13 short sounds from synthetic tones (sox), encoded as
# AAC in an .m4a container (ffmpeg's ipod muxer, brand "M4A ").
# Usage: tools/sons/faire-sons.sh [output folder]   (default pages/public/sons)
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
sortie=${1:-$racine/pages/public/sons}
mkdir -p "$sortie"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

# name | sox synth arguments (each "note" is: length type frequency), joined in order
recettes=(
  "agent-waiting|0.12 sine 880 ; 0.12 sine 1320"
  "break-taken|0.25 sine 523.25 ; 0.35 sine 392"
  "evening-verdict|0.3 sine 392 ; 0.3 sine 523.25 ; 0.3 sine 659.25 ; 0.6 sine 783.99"
  "forced-end|0.35 square 220 ; 0.5 square 146.83"
  "half-rate|0.3 triangle 440 ; 0.3 triangle 330"
  "level-up|0.12 sine 523.25 ; 0.12 sine 659.25 ; 0.12 sine 783.99 ; 0.4 sine 1046.5"
  "red-screen|0.25 sawtooth 330 ; 0.25 sawtooth 247 ; 0.25 sawtooth 330 ; 0.25 sawtooth 247"
  "red-screen-soft|0.6 sine 330 ; 0.6 sine 294 ; 0.6 sine 262 ; 1.2 sine 247"
  "season-start|0.15 triangle 392 ; 0.15 triangle 523.25 ; 0.15 triangle 659.25 ; 0.5 triangle 1046.5"
  "session-end|0.3 sine 659.25 ; 0.5 sine 523.25"
  "session-start|0.2 sine 523.25 ; 0.4 sine 783.99"
  "special-sound|0.1 square 1046.5 ; 0.1 square 1318.5 ; 0.1 square 1568 ; 0.3 square 2093"
  "streak-kept|0.15 sine 783.99 ; 0.3 sine 1046.5"
)

for recette in "${recettes[@]}"; do
  nom=${recette%%|*}
  notes=${recette#*|}
  morceaux=()
  i=0
  IFS=';' read -ra liste <<< "$notes"
  for note in "${liste[@]}"; do
    read -r duree forme frequence <<< "$note"
    fichier="$travail/$nom-$i.wav"
    sox -q -n -r 44100 -c 1 -b 16 "$fichier" synth "$duree" "$forme" "$frequence" fade q 0.01 "$duree" 0.04 vol 0.5
    morceaux+=("$fichier")
    i=$((i + 1))
  done
  sox -q "${morceaux[@]}" "$travail/$nom.wav"
  ffmpeg -loglevel error -y -i "$travail/$nom.wav" -c:a aac -b:a 96k -map_metadata -1 -fflags +bitexact "$sortie/$nom.m4a"
  marque=$(dd if="$sortie/$nom.m4a" bs=1 skip=4 count=7 2>/dev/null)
  [ "$marque" = "ftypM4A" ] || { echo "faire-sons: $nom.m4a is not an M4A file" >&2; exit 1; }
done
echo "faire-sons: ${#recettes[@]} sounds in $sortie"
