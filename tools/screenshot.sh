#!/usr/bin/env bash
# Makes docs/screenshot.png: the program itself, run headless on a small sample file, with a
# highlighted section and a selection. Run from the repository root after building.
set -euo pipefail
program=${1:-build/program/corvanectrl}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/sample.bin" <<'PY'
import sys
data = b"CORV\x01\x00\x00\x00" + b"Hex editing with CorvaneCtrl: every byte in place.\n"
data += bytes(range(256)) + b"\n-- end of sample --\n"
open(sys.argv[1], "wb").write(data)
PY

cat > "$work/script.txt" <<'SCRIPT'
wait 50
# View > Highlight Section...: first address 24, last 70.
command 32786
wait 50
key TAB TAB
type 24
key TAB
type 70
key RETURN
wait 50
# Select a few bytes of the second row with the mouse and the keyboard.
click 60 45
key shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT
wait 50
snapshot docs/screenshot.png
SCRIPT

"$program" --headless --size 720x400 --script "$work/script.txt" "$work/sample.bin"
