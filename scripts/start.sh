#!/usr/bin/env bash
# Sets up and builds the program alone (with the prepared camp database beside it), and starts
# Vantrel. The test command (scripts/test.sh) builds everything else.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
VT_BUILD_TARGET=Vantrel "$root/scripts/setup.sh" "$build"

program=$build/bin/Vantrel
echo "The camp is the file $build/bin/Vantrel.mdb beside the program."
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: Vantrel runs on a virtual screen (Xvfb) that nothing shows."
  echo "End it with Ctrl+C here, or: pkill -x Vantrel"
  exec xvfb-run -a "$program"
fi
exec "$program"
