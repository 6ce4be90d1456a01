#!/usr/bin/env bash
# The README shows docs/selfdoc.svg: it must be the picture the build draws of the guide.
#   readme_picture_test.sh COMMITTED BUILT
set -u
if ! cmp -s "$1" "$2"; then
    echo "docs/selfdoc.svg is not the guide's first screen as the packer draws it now;" >&2
    echo "refresh it with: cmake --build build --target readme_picture" >&2
    exit 1
fi
