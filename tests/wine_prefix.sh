#!/usr/bin/env bash
# The Wine prefix the Windows end-to-end tests share in one test run.
#   wine_prefix.sh setup DIR     makes a fresh prefix in DIR (nothing when Wine is absent)
#   wine_prefix.sh cleanup DIR   ends its wineserver and removes DIR
set -euo pipefail
action=$1 dir=$2
loader=$(command -v wine64 || true)
[ -n "$loader" ] || [ ! -x /usr/lib/wine/wine64 ] || loader=/usr/lib/wine/wine64
server=$(command -v wineserver || true)
[ -n "$server" ] || [ ! -x /usr/lib/wine/wineserver64 ] || server=/usr/lib/wine/wineserver64
export WINEPREFIX=$dir WINEDEBUG=-all
case $action in
  setup)
    rm -rf "$dir"
    [ -n "$loader" ] || { echo "wine64 is not installed: the Windows programs are not run"; exit 0; }
    mkdir -m 700 "$dir"
    "$loader" wineboot -i >/dev/null 2>&1
    ;;
  cleanup)
    [ -z "$server" ] || [ ! -d "$dir" ] || "$server" -k 2>/dev/null || true
    rm -rf "$dir"
    ;;
  *) echo "usage: wine_prefix.sh setup|cleanup DIR" >&2; exit 2 ;;
esac
