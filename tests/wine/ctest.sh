#!/usr/bin/env bash
# Runs the cross-built tests under Wine through CTest, in a Wine prefix of
# their own. Each program runs on Qt's offscreen platform, as on Linux.
# SOURCE_DIR is the tree whose test preset "windows-tests"
# (CMakePresets.json) names the build.
# Usage: scripts/with-xserver -- ctest.sh SOURCE_DIR WINE_PREFIX [CTEST_ARG...]
set -euo pipefail
source_dir=$1
prefix=$2
shift 2
source "$(dirname "$0")/lib.sh"
use_wine_prefix "$prefix"
trap 'wineserver -k 2>/dev/null || true' EXIT
cd "$source_dir"
ctest --preset windows-tests "$@"
