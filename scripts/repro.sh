#!/usr/bin/env bash
# Checks that the Debian package is reproducible: builds it twice from the last
# commit, in two fresh clones in folders of different names and lengths, a few
# seconds apart, with a different umask, time zone and locale, each time with the
# commands of the "Installing" section of docs/using.md and no SOURCE_DATE_EPOCH in the
# environment, and compares the two .deb files byte for byte. Uncommitted changes
# are not part of the check. Prints both checksums; exits 1 when they differ.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" git
commit=$(git rev-parse HEAD)
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

work=$(mktemp -d)
# REPRO_KEEP=1 keeps the two builds for a look at what differs.
[ "${REPRO_KEEP:-}" = 1 ] && echo "repro: builds kept in $work" || trap 'rm -rf "$work"' EXIT

# build FOLDER UMASK TZ LOCALE: clones the commit into FOLDER and packages it there.
build() {
    git clone -q --no-checkout "$PWD" "$1"
    git -C "$1" checkout -q --detach "$commit"
    # (A condition does not stop at a failing command: hence the chain of &&.)
    if ! (
        cd "$1" && umask "$2" && export TZ="$3" LC_ALL="$4" && unset SOURCE_DATE_EPOCH &&
            cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCONVERTER_TESTS=OFF &&
            cmake --build build/release -j "$jobs" &&
            cd build/release && cpack
    ) >"$1.log" 2>&1; then
        cat "$1.log" >&2
        echo "repro: the build in $1 failed" >&2
        exit 1
    fi
    local debs=("$1"/build/release/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
        echo "repro: expected one package in $1/build/release" >&2
        exit 1
    }
}

build "$work/a" 022 UTC C.UTF-8
sleep 3
build "$work/second-build-in-a-longer-folder" 002 Pacific/Auckland C

first=("$work"/a/build/release/*.deb)
second=("$work"/second-build-in-a-longer-folder/build/release/*.deb)
sum1=$(sha256sum "${first[0]}" | cut -d' ' -f1)
sum2=$(sha256sum "${second[0]}" | cut -d' ' -f1)
echo "repro: ${first[0]##*/} from ${commit:0:12}"
echo "repro: first build  $sum1"
echo "repro: second build $sum2"
if [ "$sum1" != "$sum2" ]; then
    echo "repro: the two packages differ" >&2
    exit 1
fi
echo "repro: the two packages are byte-identical"
