#!/usr/bin/env bash
# Static checks over the program's own sources: the layout that .clang-format
# describes, clang-tidy with the checks in .clang-tidy, and cppcheck with the
# suppressions in .cppcheck-suppressions. The layout holds for clang-format 14 to 21.
# Each new clang-tidy or cppcheck finds new things, so those two run only at the
# versions that the sources are kept clean with (as docs/testing.md says: clang-tidy
# 14, 19 and 21, cppcheck 2.10 and 2.17); with any other version the output says
# that they did not run.
# Usage: scripts/lint.sh [BUILD_DIR] [--changed]
#   BUILD_DIR: a configured and built tree with compile_commands.json (default build/test).
#   --changed: a quick check of one's own change, where CI checks everything: only the
#   sources changed against main (committed since the branch left it, staged, unstaged or
#   new) and the translation units that include a changed header are checked.
# LINT_JOBS: how many clang-tidy processes run at once (default: one for each core).
# LINT_BASE: what --changed compares with (default: main).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
changed=0
for arg in "$@"; do
    case $arg in
    --changed) changed=1 ;;
    -*)
        echo "lint: unknown option $arg (usage: scripts/lint.sh [BUILD_DIR] [--changed])" >&2
        exit 2
        ;;
    *) build=$arg ;;
    esac
done
tidy_versions=(14 19 21)
cppcheck_versions=(2.10 2.17)
# The folders of the program's own sources, which clang-tidy and cppcheck look at.
folders=(form convert checks terminal desktop accessibility window editing app tests)
pattern=$(IFS='|' && echo "${folders[*]}")

# changed_sources: the C++ files changed against LINT_BASE that still exist, one a line.
changed_sources() {
    local base=${LINT_BASE:-main}
    git rev-parse --verify -q "$base" >/dev/null || {
        echo "lint: no $base to compare with (LINT_BASE names another)" >&2
        return 1
    }
    {
        git diff --name-only "$base"... -- '*.cpp' '*.h'
        git diff --name-only HEAD -- '*.cpp' '*.h'
        git ls-files --others --exclude-standard -- '*.cpp' '*.h'
    } | sort -u | while read -r file; do [ -f "$file" ] && echo "$file"; done
}

if [ "$changed" -eq 1 ]; then
    list=$(changed_sources)
    mapfile -t sources < <([ -z "$list" ] || echo "$list")
    if [ ${#sources[@]} -eq 0 ]; then
        echo "lint: no C++ source changed against ${LINT_BASE:-main}"
        exit 0
    fi
    # The translation units to check: the changed ones, and those that include a
    # changed header by its path from the root (a header included only through other
    # headers is checked by the full run).
    mapfile -t units < <({
        printf '%s\n' "${sources[@]}" | grep '\.cpp$' || true
        for file in "${sources[@]}"; do
            case $file in *.h) git grep -l -F "#include \"$file\"" -- '*.cpp' || true ;; esac
        done
    } | sort -u)
    echo "lint: the ${#sources[@]} changed files, ${#units[@]} translation units to check"
else
    mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
fi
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
    mapfile -t tidy_sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' \
        "$build/compile_commands.json" | grep -E "^$(pwd)/($pattern)/" | sort -u)
    [ ${#tidy_sources[@]} -gt 0 ] || {
        echo "lint: no sources of the program in $build/compile_commands.json" >&2
        exit 1
    }
    if [ "$changed" -eq 1 ]; then
        # Only the units to check that the build compiles (not the fuzz target, say).
        mapfile -t tidy_sources < <(comm -12 <(printf '%s\n' "${tidy_sources[@]}") \
            <(printf '%s\n' "${units[@]}" | sed "s|^|$(pwd)/|" | sort -u))
    fi
    if [ ${#tidy_sources[@]} -gt 0 ]; then
        run_tidy "${tidy_sources[@]}"
    else
        echo "lint: clang-tidy: no changed translation unit in $build/compile_commands.json"
    fi
    checked+=(clang-tidy)
else
    echo "lint: clang-tidy not run: version ${tidy:-unknown} is not one that these sources" \
        "are kept clean with (${tidy_versions[*]})"
fi

cppcheck_version=$(cppcheck --version | sed -n 's/^Cppcheck \([0-9]*\.[0-9]*\).*/\1/p')
if kept "$cppcheck_version" "${cppcheck_versions[@]}"; then
    # The whole run gives cppcheck the folders, whose .cpp files it checks with the
    # headers they include; the quick one gives it the units to check in those folders.
    targets=("${folders[@]}")
    if [ "$changed" -eq 1 ]; then
        mapfile -t targets < <(printf '%s\n' "${units[@]}" | grep -E "^($pattern)/" || true)
    fi
    if [ ${#targets[@]} -gt 0 ]; then
        cppcheck --std=c++20 --library=qt --library=googletest \
            --enable=warning,style,performance,portability --inline-suppr \
            --suppressions-list=.cppcheck-suppressions --error-exitcode=1 -q \
            -I . "${targets[@]}"
    else
        echo "lint: cppcheck: no changed translation unit"
    fi
    checked+=(cppcheck)
else
    echo "lint: cppcheck not run: version ${cppcheck_version:-unknown} is not one that these" \
        "sources are kept clean with (${cppcheck_versions[*]})"
fi
list=$(printf '%s, ' "${checked[@]}")
echo "lint: ${list%, } clean"
