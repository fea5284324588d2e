#!/usr/bin/env bash
# Installs what Quillmere needs, builds it and opens its window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"

# The window is built whatever an earlier configure of build/ cached.
cmake --preset release -DQUILLMERE_BUILD_APP=ON >/dev/null
cmake --build --preset release -j "$(nproc)"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "Quillmere is built, but there is no display to open its window on (DISPLAY and WAYLAND_DISPLAY are unset); run build/app/quillmere from a desktop session."
  exit 0
fi
exec build/app/quillmere
