#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in Release and prints the DES engine's speed
# beside OpenSSL's libcrypto (bench/des). Run it on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BENCH_PACKAGES[@]}"

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_BENCH=ON \
  -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_APP=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_des
exec "$build"/bench/des/bench_des
