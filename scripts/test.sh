#!/usr/bin/env bash
# Builds everything and runs every test: the core and window suites and the smoke
# test, the same again under AddressSanitizer and UndefinedBehaviorSanitizer,
# clang-tidy and cppcheck, a bounded fuzz run (FUZZ_SECONDS, default 60), and the
# desktop entry and AppStream checks. Under CI (CI=true), or with INSTALL_CHECK=1, it
# also builds the Debian package, installs it, runs the smoke test against the
# installed program and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev xvfb xauth xdotool xclip \
    x11-utils imagemagick clang libclang-rt-dev clang-tidy cppcheck desktop-file-utils appstream \
    dpkg-dev openbox weston dbus-daemon dbus-bin at-spi2-core python3-pyatspi strace
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONVERTER_WERROR=ON \
    -DCONVERTER_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCONVERTER_SANITIZE=ON \
    -DCONVERTER_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"

echo "== static checks"
bash scripts/lint.sh build/test 2>&1 | grep -v -E '^[0-9]+ warnings generated\.$'
desktop-file-validate packaging/com.example.OxbrinConverter.desktop
appstreamcli validate --no-net packaging/com.example.OxbrinConverter.metainfo.xml
echo "== fuzzing for ${FUZZ_SECONDS:-60} s"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

if [ "${CI:-}" = true ] || [ "${INSTALL_CHECK:-}" = 1 ]; then
    echo "== the installed package"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    (cd build/test && cpack >/dev/null)
    "${sudo[@]}" apt-get install -y -q "$(pwd)/build/test/oxbrin-converter_1.0.0_amd64.deb" >/dev/null
    desktop-file-validate /usr/share/applications/com.example.OxbrinConverter.desktop
    appstreamcli validate --no-net /usr/share/metainfo/com.example.OxbrinConverter.metainfo.xml
    test -f /usr/share/icons/hicolor/32x32/apps/com.example.OxbrinConverter.png
    installed=0
    xvfb-run -a -s "-screen 0 1024x768x24" tests/smoke_test.sh /usr/bin/oxbrin-converter \
        build/test/tests/wm_close build/test/installed-screenshot.png || installed=$?
    "${sudo[@]}" apt-get remove -y -q oxbrin-converter >/dev/null
    [ "$installed" -eq 0 ]
fi

echo "== tests with sanitizers"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
echo "== tests"
ctest --test-dir build/test --output-on-failure -j "$jobs"
