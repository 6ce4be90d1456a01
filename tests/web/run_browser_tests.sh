#!/bin/sh
# Runs one browser test file, or installs the test's npm packages (with "install"), for ctest.
# Exits 77, which ctest reports as skipped, when the build or machine lacks what the browser
# tests need, and says so.
#
#   run_browser_tests.sh BUILD_DIR SOURCE_DIR install|TEST_FILE
set -eu
build_dir=$1 source_dir=$2 what=$3
npm_dir=$build_dir/tests/web/npm

skip() { echo "skipped: $*"; exit 77; }
[ -f "$build_dir/web/page_template.html" ] ||
  skip "Emscripten was not found when this build was configured; browser tests need it (.ci/run installs it)"
command -v chromium >/dev/null 2>&1 || skip "no chromium on PATH; browser tests need it (.ci/run installs it)"
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 ||
  skip "no node or npm on PATH; browser tests need them (.ci/run installs them)"

if [ "$what" = install ]; then
  mkdir -p "$npm_dir"
  cp "$source_dir/package.json" "$source_dir/package-lock.json" "$npm_dir/"
  cd "$npm_dir"
  exec npm ci --no-audit --no-fund --ignore-scripts
fi

[ -d "$npm_dir/node_modules/playwright-core" ] || { echo "playwright-core is not installed in $npm_dir"; exit 1; }
export SELFDOC_BUILD_DIR="$build_dir" SELFDOC_NODE_MODULES="$npm_dir/node_modules"
exec node --test --test-concurrency=1 "$source_dir/$what"
