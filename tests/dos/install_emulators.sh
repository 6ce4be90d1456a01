#!/bin/sh
# Installs the npm package the DOS tests run DOSBox with (emulators, from the lockfile) into
# BUILD_DIR/tests/dos/npm, for ctest. Exits 77, which ctest reports as skipped, when the
# machine has no node or npm, and says so.
#
#   install_emulators.sh BUILD_DIR SOURCE_DIR
set -eu
build_dir=$1 source_dir=$2
npm_dir=$build_dir/tests/dos/npm

command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || {
  echo "skipped: no node or npm on PATH; the DOS tests need them (.ci/run installs them)"
  exit 77
}
mkdir -p "$npm_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$npm_dir/"
cd "$npm_dir"
exec npm ci --no-audit --no-fund --ignore-scripts
