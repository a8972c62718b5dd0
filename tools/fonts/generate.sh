#!/bin/sh
# Rebuilds the compiled-in font tables in platform/gfx/fonts/ from the fonts installed by
# Debian's xfonts-base and fonts-dejavu-core packages (FreeType reads both).
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -o "$tmp/generate_fonts" "$here/generate_fonts.cpp" \
    $(pkg-config --cflags --libs freetype2)
"$tmp/generate_fonts" "$root/platform/gfx/fonts"
