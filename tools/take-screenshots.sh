#!/usr/bin/env bash
# Takes the README's "First steps" screenshots from the real program: the
# demo is generated into a temporary folder and driven on a private Xvfb
# server with xdotool; the pictures land in docs/first-steps-*.png.
# Needs a built tree (./tools/build.sh) and xvfb, xdotool, x11-apps (xwd)
# and imagemagick (convert).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BIN=${VELMO_BUILD_DIR:-build}/bin
OUT=$ROOT/docs

WORK=$(mktemp -d)
XVFB_PID=
VELMO_PID=
cleanup() {
  [[ -n $VELMO_PID ]] && kill "$VELMO_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A free display of our own, named by the server itself.
exec 3> "$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 50); do [[ -s $WORK/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$WORK/display")

# A fresh user: nothing is read from or written to the real one, and no
# print job reaches a real printer.
mkdir -p "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
export XDG_CACHE_HOME=$WORK/home/.cache XDG_RUNTIME_DIR=$WORK/runtime
export VELMO_HOME=$WORK/home VELMORA_REGISTRY=$WORK/home/registry.db CUPS_SERVER=$WORK/no-cups.sock
export QT_QPA_PLATFORM=xcb
cp program/Velmo.ini "$VELMO_HOME/"
"$BIN/velmo-regsvr" -s "$ROOT/$BIN/libkeystash.so" >/dev/null
QT_QPA_PLATFORM=offscreen "$BIN/velmo-make-demo" "$WORK/demo" >/dev/null

"$BIN/velmo" "$WORK/demo/Demo.vmp" &
VELMO_PID=$!

# The first window of velmo whose title matches (--all: xdotool would
# otherwise take a window that meets either condition).
window() {
  for _ in $(seq 200); do
    local id
    id=$(xdotool search --all --onlyvisible --pid "$VELMO_PID" --name "$1" 2>/dev/null | head -1 || true)
    [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window '$1'" >&2
  exit 1
}
title() { xdotool getwindowname "$MAIN"; }
wait_title() {
  for _ in $(seq 200); do [[ $(title) == "$1" ]] && return; sleep 0.1; done
  echo "the title never became '$1' (it is '$(title)')" >&2
  exit 1
}
# Without a window manager a click makes the program activate its window:
# it goes to the bottom-left corner (the status bar), where it changes nothing.
focus() {
  local height
  height=$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p')
  xdotool mousemove --window "$1" 3 $((height - 3)) click 1
  sleep 0.3
}
# The main window and whatever stands over it, as one PNG.
shot() {
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$MAIN" | sed -n 's/^X=/x=/p; s/^Y=/y=/p; s/^WIDTH=/w=/p; s/^HEIGHT=/h=/p')"
  sleep 0.8
  xwd -silent -root -out "$WORK/shot.xwd"
  convert "$WORK/shot.xwd" -crop "${w}x${h}+${x}+${y}" +repage "$OUT/$1"
  echo "$OUT/$1"
}

MAIN=$(window '^Velmora - Demo ')
xdotool windowsize --sync "$MAIN" 900 560
sleep 2
focus "$MAIN"
shot first-steps-1-design.png

xdotool key F5
wait_title 'Velmora Demo - Customers'
shot first-steps-2-run.png

# Modify, the company cell (B3) clicked and typed over, then Update and the
# Yes to the script's question. (A dialog of its own is not drawn into a
# picture of the screen on a bare X server, so the shot comes before it.)
xdotool key ctrl+F2
xdotool mousemove --window "$MAIN" 470 99 click 1
xdotool type --delay 30 -- 'Alder & Sons Ltd'
xdotool key Return
shot first-steps-3-edit.png
xdotool key F12
QUESTION=$(window '^Customers$')
focus "$QUESTION"
xdotool key Return
sleep 1

# The report from the menu tree's "Sales by country" label.
xdotool mousemove --window "$MAIN" 115 175 click 1
wait_title 'Velmora Demo - Sales by country'
shot first-steps-4-report.png

# View > Project: back to the designer.
xdotool key alt+v
sleep 0.5
xdotool key p
for _ in $(seq 100); do [[ $(title) == "Velmora - Demo "* ]] && break; sleep 0.1; done
shot first-steps-5-design.png
