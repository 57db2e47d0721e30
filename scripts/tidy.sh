#!/usr/bin/env bash
# Runs clang-tidy with the project's checks (.clang-tidy) over the program's
# own sources, from the compile commands of a configured build folder.
# Usage: scripts/tidy.sh [build-folder]   (default build/default)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
build=${1:-build/default}
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "tidy: $build/compile_commands.json is missing; configure and build first (./ozmira test)" >&2
    exit 2
fi
# The generated sources (moc, the lunar table) must exist: they are compiled
# into the program and included by its files.
git ls-files 'app/*.cpp' 'cipher/*.cpp' 'core/*.cpp' 'common/*.cpp' 'frame/*.cpp' 'persons/*.cpp' 'translations/*.cpp' |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
