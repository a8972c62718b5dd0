#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, if any are missing.
# As root it installs them; otherwise it prints the one apt-get line to run and stops.
#   scripts/setup.sh          what `make run`, `make test` and `make bench` need
#   scripts/setup.sh fuzz     also clang with libFuzzer, for `make fuzz`
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libgtk-3-dev libx11-dev libxdamage-dev libxtst-dev libattr1-dev libacl1-dev
  xvfb xauth xdotool openbox
  desktop-file-utils help2man
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
