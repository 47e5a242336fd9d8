#!/usr/bin/env bash
# Static checks over the program's own sources: the layout that .clang-format
# describes, clang-tidy with the checks in .clang-tidy, and cppcheck with the
# suppressions in .cppcheck-suppressions. The layout holds for clang-format 14 to 21.
# Each new clang-tidy or cppcheck finds new things, so those two run only at the
# versions that the sources are kept clean with (as docs/testing.md says: clang-tidy
# 14, 19 and 21, cppcheck 2.10 and 2.17); with any other version the output says
# that they did not run.
# Usage: scripts/lint.sh BUILD_DIR (a configured and built tree with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
tidy_versions=(14 19 21)
cppcheck_versions=(2.10 2.17)
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
checked=(clang-format)

# kept VERSION LIST...: whether VERSION is one of LIST
kept() {
    local version=$1 known
    shift
    for known in "$@"; do [ "$version" = "$known" ] && return 0; done
    return 1
}

tidy=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\).*/\1/p')
if kept "$tidy" "${tidy_versions[@]}"; then
    run-clang-tidy -quiet -p "$build" -j "$(nproc)" \
        "$(pwd)/(form|convert|checks|terminal|desktop|accessibility|window|editing|app|tests)"
    checked+=(clang-tidy)
else
    echo "lint: clang-tidy not run: version ${tidy:-unknown} is not one that these sources" \
        "are kept clean with (${tidy_versions[*]})"
fi

cppcheck_version=$(cppcheck --version | sed -n 's/^Cppcheck \([0-9]*\.[0-9]*\).*/\1/p')
if kept "$cppcheck_version" "${cppcheck_versions[@]}"; then
    cppcheck --std=c++20 --library=qt --library=googletest \
        --enable=warning,style,performance,portability --inline-suppr \
        --suppressions-list=.cppcheck-suppressions --error-exitcode=1 -q \
        -I . form convert checks terminal desktop accessibility window editing app tests
    checked+=(cppcheck)
else
    echo "lint: cppcheck not run: version ${cppcheck_version:-unknown} is not one that these" \
        "sources are kept clean with (${cppcheck_versions[*]})"
fi
list=$(printf '%s, ' "${checked[@]}")
echo "lint: ${list%, } clean"
