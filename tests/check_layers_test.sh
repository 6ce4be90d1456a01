#!/usr/bin/env bash
# scripts/check-layers on a small tree: it names each include that runs up and only those.
set -euo pipefail
check=$1/scripts/check-layers
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{base,pc,image,viewer,terminal,app}
touch "$tree"/base/e.h "$tree"/pc/a.h "$tree"/image/b.h "$tree"/viewer/c.h "$tree"/terminal/d.h
cat >"$tree"/viewer/c.cpp <<'SRC'
#include "viewer/c.h"
#include "image/b.h"
#include "pc/a.h"
#include "terminal/d.h"
#include <vector>
#include "gtest/gtest.h"
SRC
printf '#include "viewer/c.h"\n' >"$tree"/terminal/d.cpp
printf '#include "viewer/c.h"\n#include "terminal/d.h"\n' >"$tree"/app/main.cpp
printf '#include "image/b.h"\n#include "base/e.h"\n' >"$tree"/pc/a.cpp
printf '#include "pc/a.h"\n' >"$tree"/base/e.cpp
printf '  #  include "pc/a.h"\n' >"$tree"/image/b.cpp

status=0
out=$("$check" "$tree" 2>&1) || status=$?
expected='src/base/e.cpp:1: base/ may not include pc/: #include "pc/a.h"
src/pc/a.cpp:1: pc/ may not include image/: #include "image/b.h"
src/terminal/d.cpp:1: terminal/ may not include viewer/: #include "viewer/c.h"
src/viewer/c.cpp:4: viewer/ may not include terminal/: #include "terminal/d.h"'
if [ "$status" -ne 1 ] || [ "$(sort <<<"$out")" != "$expected" ]; then
    printf 'check-layers answered %s with:\n%s\nwanted 1 with:\n%s\n' "$status" "$out" "$expected"
    exit 1
fi
rm "$tree"/base/e.cpp "$tree"/terminal/d.cpp
sed -i '/image/d' "$tree"/pc/a.cpp
sed -i '/terminal/d' "$tree"/viewer/c.cpp
"$check" "$tree" || { echo "check-layers refused a tree that keeps the rule"; exit 1; }
