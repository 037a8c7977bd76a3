#!/usr/bin/env bash
# Installs what is missing, builds (optimised, see tools/build.sh), and starts
# velmo on the demo application.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
./tools/build.sh
BIN="${VELMO_BUILD_DIR:-build}/bin"
# Register Keystash into the user's registry store, as an installer would
# (registering again only rewrites the same entries), and give a user who has
# no window placement yet a main window that shows the demo's forms.
"$BIN/velmo-regsvr" -s "$(realpath "$BIN/libkeystash.so")"
"$BIN/velmo-make-demo" --place-window
# The demo application (an SQLite database and a project) is generated once
# into build/demo, whichever folder the program is built in; the user's
# changes to it are kept on later runs. The version is a digest of the demo's
# sources (its scripts, database script and generator): a demo made from other
# sources is moved aside, never deleted, and made anew.
DEMO_DIR="$PWD/build/demo"
DEMO="$DEMO_DIR/Demo.vmp"
if [[ -f "$DEMO" ]]; then
  made=$(cat "$DEMO_DIR/demo-version" 2>/dev/null || true)
  if [[ "$made" != "$("$BIN/velmo-make-demo" --version)" ]]; then
    OLD="$DEMO_DIR.old-$(date +%Y%m%d-%H%M%S)"
    mv "$DEMO_DIR" "$OLD"
    echo "run-demo: build/demo was made by another version of the demo; it is kept as ${OLD#"$PWD"/} and made anew."
  fi
fi
if [[ ! -f "$DEMO" ]]; then
  "$BIN/velmo-make-demo" "$DEMO_DIR" >/dev/null
fi
exec "$BIN/velmo" "$DEMO" "$@"
