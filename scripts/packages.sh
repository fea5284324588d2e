# The Debian packages each of the project's commands needs; sourced by run.sh, test.sh, bench.sh.
# qt6-translations-l10n gives Qt's own texts (OK button, context menus) in Chinese.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev fonts-arphic-uming
  qt6-translations-l10n)
# openbox and x11-utils for the X11 end-to-end script, weston, xwayland and qt6-wayland for the
# window on a Wayland compositor; qt6-base-private-dev for the test that switches on Qt's
# accessibility events as a screen reader would. emscripten and nodejs build the offline page and
# run its core; the page's tests drive chromium and firefox-esr with npm's puppeteer-core (test.sh
# installs it into tests/web/node_modules) and WebKitGTK's MiniBrowser through webkit2gtk-driver,
# under xvfb with openbox. The benchmarks drive chromium with chromium-driver and python3-selenium.
# clang-tidy-14 checks every C++ file against .clang-tidy.
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" qt6-base-private-dev libgtest-dev libssl-dev xvfb xauth
  xdotool xclip x11-utils openbox weston xwayland qt6-wayland valgrind
  clang libclang-rt-14-dev clang-format clang-tidy-14
  libicu-dev icu-devtools
  debhelper lintian dpkg-dev file desktop-file-utils appstream groff-base binutils
  emscripten nodejs chromium firefox-esr webkit2gtk-driver)
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev libssl-dev openssl time
  emscripten nodejs chromium chromium-driver python3-selenium)
