#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in Release and prints the DES engine's speed
# beside OpenSSL's libcrypto (bench/des). Run it on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BENCH_PACKAGES[@]}"

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target bench_des
exec build-bench/bench/des/bench_des
