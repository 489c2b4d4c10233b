#!/usr/bin/env bash
# Makes the intro video of the entry flow: our own frames (a dark field, the
# brand's orange flame drawn as boxes, three titles fading in), a short sox tone
# as its sound, H.264 + AAC in MP4 (yuv420p, faststart), small enough to embed.
# Usage: tools/video/faire-video.sh [output file]   (default pages/public/intro/kavro-intro.mp4)
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
sortie=${1:-$racine/pages/public/intro/kavro-intro.mp4}
police=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$(dirname "$sortie")"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

sox -n -r 44100 -c 2 "$travail/son.wav" synth 0.5 sine 392 synth 0.5 sine 523.25 : synth 0.5 sine 659.25 : synth 1.5 sine 783.99 fade 0 1.5 1.2 : synth 5 sine 523.25 vol 0.15 fade 0.5 5 2

texte() { # text, start, end, y, size
  printf "drawtext=fontfile=%s:text='%s':fontcolor=0xf5f1ec:fontsize=%s:x=(w-text_w)/2:y=%s:enable='between(t,%s,%s)':alpha='min(1,(t-%s)*3)'" \
    "$police" "$1" "$5" "$4" "$2" "$3" "$2"
}
flamme="drawbox=x=(iw-60)/2:y=ih/2-150:w=60:h=110:color=0xff6a3d:t=fill,drawbox=x=(iw-28)/2:y=ih/2-80:w=28:h=40:color=0xffb38a:t=fill"
filtre="$flamme,fade=t=in:st=0:d=0.8,fade=t=out:st=7.3:d=0.7,$(texte 'KAVRO' 0.6 8 'h/2+0' 96),$(texte 'Tes vraies heures de travail.' 2.2 8 'h/2+120' 34),$(texte 'Comptées. Classées. Sans tricher.' 4.2 8 'h/2+170' 28)"

ffmpeg -loglevel error -y -f lavfi -i "color=c=0x0f0d0b:s=1280x720:r=25:d=8" -i "$travail/son.wav" \
  -vf "$filtre" -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -c:a aac -b:a 64k -shortest \
  -movflags +faststart "$sortie"
ls -l "$sortie"
