#!/usr/bin/env bash
# Installs what is missing, builds (optimised, see tools/build.sh), and starts
# velmo on the demo application.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
./tools/build.sh
BIN="${VELMO_BUILD_DIR:-build}/bin"
# Register Keystash into the user's registry store, as an installer would
# (registering again only rewrites the same entries).
"$BIN/velmo-regsvr" -s "$(realpath "$BIN/libkeystash.so")"
# The demo application (an SQLite database and a project) is generated once
# into build/demo, whichever folder the program is built in; the user's
# changes to it are kept on later runs.
DEMO="$PWD/build/demo/Demo.vmp"
if [[ ! -f "$DEMO" ]]; then
  "$BIN/velmo-make-demo" "$PWD/build/demo" >/dev/null
fi
exec "$BIN/velmo" "$DEMO" "$@"
