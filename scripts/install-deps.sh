#!/usr/bin/env bash
# Installs every system package Ozmira needs to build, run, test and benchmark,
# on Debian 12 or Ubuntu 22.04 and later. Idempotent: when everything is present
# it only asks dpkg and returns.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config git
  # clang and its sanitizer/fuzzer runtime (the package name differs by release)
  clang "libclang-rt-dev|libclang-common-14-dev"
  # the house style and the checks that find faults (.clang-format, .clang-tidy)
  clang-format clang-tidy
  # Qt 6: base and its tools, print support (in base), SVG, the browser
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # Qt's own texts (standard buttons, file and print dialogs) in the interface language
  qt6-translations-l10n
  qt6-qpa-plugins qt6-svg-dev qt6-webengine-dev qt6-webengine-dev-tools
  # the one private function that lets OpenGL wait for the calendar page
  qt6-base-private-dev
  libgl-dev libxkbcommon-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libx11-dev
  poppler-utils xvfb xauth
  # the desktop data's checks: their validators, the MIME database, the manual page
  desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db
  # the installed program driven as a user would: a window manager, input, pictures
  openbox xdotool x11-apps
  # the program as assistive tools see it: a D-Bus session, the AT-SPI bus, its Python client
  dbus-daemon at-spi2-core python3-pyatspi
  # the Debian package: its dependencies and flags, its checks, a clean root to try it in
  dpkg-dev lintian debootstrap
  # Chinese text
  fonts-noto-cjk
)

installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]
}

# An entry "a|b" is satisfied by either package.
missing=()
for entry in "${packages[@]}"; do
  IFS='|' read -r -a choices <<<"$entry"
  found=
  for p in "${choices[@]}"; do
    installed "$p" && { found=1; break; }
  done
  [[ -n "$found" ]] || missing+=("$entry")
done
# Node.js may come from another source than the distribution; any working pair will do.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -q
# Of alternatives, take the first one this release has.
to_install=()
for entry in "${missing[@]}"; do
  IFS='|' read -r -a choices <<<"$entry"
  pick=${choices[0]}
  for p in "${choices[@]}"; do
    if [[ -n $(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ && $2 != "(none)" {print $2}') ]]; then
      pick=$p
      break
    fi
  done
  to_install+=("$pick")
done
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${to_install[@]}"
