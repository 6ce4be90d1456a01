#!/bin/sh
# Installs @xterm/headless from the lockfile into BUILD_DIR/tests/xtermjs/npm, for ctest.
#   install.sh BUILD_DIR SOURCE_DIR
set -eu
npm_dir=$1/tests/xtermjs/npm
mkdir -p "$npm_dir"
cp "$2/package.json" "$2/package-lock.json" "$npm_dir/"
cd "$npm_dir"
exec npm ci --no-audit --no-fund --ignore-scripts
