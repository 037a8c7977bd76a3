#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Velmora needs.
# Idempotent: when everything is present it only checks and returns.
# Also generates the de_DE.UTF-8 locale the tests of numbers run under.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  # program
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-charts-dev qt6-5compat-dev qt6-tools-dev
  libqt6sql6-sqlite libqt6sql6-odbc libqt6svg6 breeze-icon-theme
  libqscintilla2-qt6-dev
  libzip-dev zipcmp zipmerge ziptool libssl-dev
  unixodbc-dev odbcinst libsqliteodbc odbc-mdbtools
  libsqlite3-dev libxlsxwriter-dev libshp-dev libfreexl-dev
  libicu-dev
  libxcb1-dev
  xdg-utils
  # tests and benchmarks
  postgresql odbc-postgresql python3-openpyxl python3-xlwt poppler-utils shapelib
  zip unzip p7zip-full sqlite3 lua5.4 liblua5.4-dev valgrind clang libclang-rt-14-dev xvfb
  xdotool xauth x11-apps imagemagick openbox xclip
  fonts-dejavu-core locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests of numbers run under a desktop locale with a decimal comma too.
if ! locale -a 2>/dev/null | grep -qx 'de_DE\.utf8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
