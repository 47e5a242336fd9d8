#!/usr/bin/env bash
# Builds everything and runs every test: the core and window suites, the command-line
# suite, the pixel tests and the desktop tests, the same again under AddressSanitizer
# and UndefinedBehaviorSanitizer, clang-tidy and cppcheck, a fuzz run with a fixed seed
# (FUZZ_RUNS, default 100000), and the desktop entry and AppStream checks. Under CI
# (CI=true), or with INSTALL_CHECK=1, it also builds the Debian package, installs it,
# runs the command-line suite and the bare desktop's test against the installed program
# and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONVERTER_WERROR=ON \
    -DCONVERTER_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCONVERTER_SANITIZE=ON \
    -DCONVERTER_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"

echo "== static checks"
bash scripts/lint.sh build/test
desktop-file-validate packaging/com.example.OxbrinConverter.desktop
appstreamcli validate --no-net packaging/com.example.OxbrinConverter.metainfo.xml
echo "== fuzzing: ${FUZZ_RUNS:-100000} runs with a fixed seed"
bash scripts/fuzz.sh "${FUZZ_RUNS:-100000}"

if [ "${CI:-}" = true ] || [ "${INSTALL_CHECK:-}" = 1 ]; then
    echo "== the package"
    install_missing "${PACKAGE_CHECK_PACKAGES[@]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    rm -f build/test/*.deb
    (cd build/test && cpack >/dev/null 2>&1) || (cd build/test && cpack)
    debs=(build/test/*_"$(dpkg --print-architecture)".deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]
    deb=$(pwd)/${debs[0]}
    # The package's copyright file is made from the REUSE data.
    reuse lint --quiet || reuse lint
    tags=$(lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" 2>&1) || {
        echo "$tags"
        exit 1
    }
    tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
    echo "lintian --pedantic -I: ${tags:-no tags}"
    unpacked=$(mktemp -d)
    dpkg-deb -x "$deb" "$unpacked"
    # Control-flow protection is not among Debian 12's default flags, and Debian 13's
    # C start files lack the mark of it, so no program built there has it. Branch
    # protection is an arm64 feature, which Debian 13's hardening-check asks of every
    # program.
    hardening=(--nocfprotection)
    if [ "$(dpkg --print-architecture)" != arm64 ] &&
        [[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]]; then
        hardening+=(--nobranchprotection)
    fi
    hardening-check "${hardening[@]}" "$unpacked/usr/bin/oxbrin-converter"
    rm -rf "$unpacked"

    echo "== the installed package"
    # Installing would replace a copy the user has, and the removal at the end
    # would leave none: with one installed, this check is left out.
    previous=$(dpkg-query -W -f='${db:Status-Status} ${Version}' oxbrin-converter 2>/dev/null || true)
    if [ -n "$previous" ] && [ "${previous%% *}" != not-installed ]; then
        echo "skipped: this machine has oxbrin-converter ${previous#* } (${previous%% *}), which this" \
            "check would replace and then remove"
    else
        remove_package() { "${sudo[@]}" apt-get purge -y -q oxbrin-converter >/dev/null; }
        trap remove_package EXIT
        trap 'exit 1' INT TERM HUP
        "${sudo[@]}" apt-get install -y -q "$deb" >/dev/null
        desktop-file-validate /usr/share/applications/com.example.OxbrinConverter.desktop
        appstreamcli validate --no-net /usr/share/metainfo/com.example.OxbrinConverter.metainfo.xml
        test -f /usr/share/icons/hicolor/32x32/apps/com.example.OxbrinConverter.png
        test -f /usr/share/man/man1/oxbrin-converter.1.gz
        test -f /usr/share/doc/oxbrin-converter/copyright
        build/test/tests/command_line_test /usr/bin/oxbrin-converter
        tests/tools/xvfb_run.sh -s "-screen 0 1024x768x24" tests/desktops/bare.sh /usr/bin/oxbrin-converter \
            build/test/tests/wm_close build/test/installed-screenshot.png
        trap - EXIT INT TERM HUP
        remove_package
    fi
fi
[ "${CI:-}" != true ] || bash scripts/repro.sh

# Both passes run, whatever the first gives; either failing fails the command. The
# desktop sessions run two at a time (tests/CMakeLists.txt), mostly waiting: at least
# three tests run at once, however few the cores, so that the other tests need not wait
# for a session to end.
test_jobs=$((jobs < 3 ? 3 : jobs))
failed=()
echo "== tests with sanitizers"
ctest --test-dir build/asan --output-on-failure -j "$test_jobs" || failed+=("the tests with sanitizers")
echo "== tests"
ctest --test-dir build/test --output-on-failure -j "$test_jobs" || failed+=("the tests")
if [ ${#failed[@]} -gt 0 ]; then
    list=$(printf '%s, ' "${failed[@]}")
    echo "test.sh: failed: ${list%, }" >&2
    exit 1
fi
