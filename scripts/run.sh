#!/usr/bin/env bash
# Sets up, builds and runs the game; extra arguments go to the executable (see --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DMORVENFOLD_TESTS=OFF -DMORVENFOLD_BENCH=OFF
exec "$root/build/release/app/morvenfold" "$@"
