# The Debian packages each of the project's commands needs; sourced by run.sh, test.sh, bench.sh.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev fonts-arphic-uming)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libssl-dev xvfb xauth xdotool xclip valgrind
  clang libclang-rt-14-dev
  lintian dpkg-dev file desktop-file-utils appstream groff-base)
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev libssl-dev openssl time)
