#!/usr/bin/env bash
# Installs what Quillmere needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
exec build/cli/quillmere-cli --help
