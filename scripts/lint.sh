#!/usr/bin/env bash
# Static checks over the program's own sources: the layout that .clang-format
# describes, clang-tidy with the checks in .clang-tidy, and cppcheck with the
# suppressions in .cppcheck-suppressions. The layout holds for clang-format 14 to 21.
# Each new clang-tidy or cppcheck finds new things, so those two run only at the
# versions that the sources are kept clean with (as docs/testing.md says: clang-tidy
# 14, 19 and 21, cppcheck 2.10 and 2.17); with any other version the output says
# that they did not run.
# Usage: scripts/lint.sh BUILD_DIR (a configured and built tree with compile_commands.json)
# LINT_JOBS: how many clang-tidy processes run at once (default: one for each core).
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

jobs=${LINT_JOBS:-$(nproc)}
tidy=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\).*/\1/p')
# run_tidy FILE...: clang-tidy over each file, LINT_JOBS at once (default: one a core). A
# line for each file as it is done says how far it has come, since the whole takes
# minutes; a file's findings follow its line, without clang's counts of warnings that
# were not reported.
run_tidy() {
    local total=$# done=0 failed=0 running=0 started=0 logs pid file
    local -A file_of=() log_of=()
    logs=$(mktemp -d)
    # finish_one: wait for one clang-tidy to end, and report it.
    finish_one() {
        local status=0
        wait -n -p pid || status=$?
        running=$((running - 1)) done=$((done + 1))
        echo "lint: clang-tidy [$done/$total] ${file_of[$pid]#"$(pwd)/"}"
        grep -v -E '^([0-9]+ warnings? generated\.)?$' "${log_of[$pid]}" || true
        [ "$status" -eq 0 ] || failed=$((failed + 1))
    }
    for file in "$@"; do
        while [ "$running" -ge "$jobs" ]; do finish_one; done
        started=$((started + 1))
        clang-tidy --quiet -p "$build" "$file" >"$logs/$started" 2>&1 &
        file_of[$!]=$file log_of[$!]=$logs/$started
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do finish_one; done
    rm -rf "$logs"
    if [ "$failed" -ne 0 ]; then
        echo "lint: clang-tidy found problems in $failed of $total files"
        return 1
    fi
}

if kept "$tidy" "${tidy_versions[@]}"; then
    # The program's own translation units in the build's compile_commands.json.
    folders='form|convert|checks|terminal|desktop|accessibility|window|editing|app|tests'
    mapfile -t tidy_sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' \
        "$build/compile_commands.json" | grep -E "^$(pwd)/($folders)/" | sort -u)
    [ ${#tidy_sources[@]} -gt 0 ] || {
        echo "lint: no sources of the program in $build/compile_commands.json" >&2
        exit 1
    }
    run_tidy "${tidy_sources[@]}"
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
