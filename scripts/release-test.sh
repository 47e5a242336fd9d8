#!/usr/bin/env bash
# Runs the test command, as CI does (CI=true bash scripts/test.sh), on a fresh
# machine of one Debian release: a new chroot made by debootstrap from the package
# mirror of this machine's own apt sources, with the release's own compilers, Qt and
# tools. The tests run in their own network, PID, IPC and mount namespaces, so that
# their X servers, D-Bus daemons and Orca never meet this machine's; every mount is
# made inside a private mount namespace and goes with it. Only the last commit is
# tested (a clone of it), not uncommitted changes. Prints the test command's
# section lines as it goes and its closing lines at the end; the whole output is in
# build/release-test/RELEASE.log. Exits with the test command's status.
#
# Usage: bash scripts/release-test.sh [--make] RELEASE   (bookworm, trixie or sid; as
#        root, or through sudo)
# --make only makes the chroot (the packages installed, the commit cloned) and keeps it,
#   for a later run with RELEASE_TEST_ROOT; its last line names the folder
#   ("release-test: made DIR"). CI makes Debian 13's this way while the tests of this
#   machine run, which mostly wait for the network, the disk and desktops.
# RELEASE_TEST_DIR: where the chroot is made (default /var/tmp); it is removed at
#   the end unless RELEASE_TEST_KEEP=1.
# RELEASE_TEST_RECOMMENDS=1 installs the packages with Debian's recommended ones
#   (Mesa, GTK themes and more), as on a desktop machine; by default they are left
#   out, as the test command itself leaves them out.
# RELEASE_TEST_CACHE: where downloaded packages are kept between runs (default
#   /var/cache/oxbrin-release-test).
# RELEASE_TEST_ROOT=DIR runs in a chroot kept by an earlier run (RELEASE_TEST_KEEP=1)
#   instead of making one: the commit is checked out in the clone there (whose build
#   folders are kept, so builds go on from them), the packages brought up to date,
#   and DIR is kept (RELEASE_TEST_KEEP=0: removed at the end).
# RELEASE_TEST_COMMAND runs that command in the clone instead of the test command,
#   e.g. "bash scripts/deps.sh >/dev/null; cmake ... && ctest -R desktop_kwin_x11".
set -euo pipefail
cd "$(dirname "$0")/.."
make_only=0
if [ "${1:-}" = --make ]; then
    make_only=1
    shift
fi
release=${1:-}
case "$release" in
bookworm | trixie | sid) ;;
*)
    echo "usage: bash scripts/release-test.sh [--make] bookworm|trixie|sid" >&2
    exit 2
    ;;
esac
if [ -n "${RELEASE_TEST_INSIDE:-}" ]; then
    echo "release-test: already inside the $RELEASE_TEST_INSIDE chroot; not making another" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    exec sudo RELEASE_TEST_DIR="${RELEASE_TEST_DIR:-}" RELEASE_TEST_KEEP="${RELEASE_TEST_KEEP:-}" \
        RELEASE_TEST_CACHE="${RELEASE_TEST_CACHE:-}" RELEASE_TEST_ROOT="${RELEASE_TEST_ROOT:-}" \
        RELEASE_TEST_COMMAND="${RELEASE_TEST_COMMAND:-}" \
        RELEASE_TEST_RECOMMENDS="${RELEASE_TEST_RECOMMENDS:-}" bash "$0" "$@"
fi
. scripts/deps.sh
install_missing "${RELEASE_TEST_PACKAGES[@]}"

# The Debian mirror of this machine's apt sources: the first one that serves a
# release itself (not its security or updates suites).
mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # deb822: paragraphs of fields; the URIs of one whose Suites has a plain name.
        awk 'BEGIN { RS = ""; FS = "\n" }
            {
                uris = ""; plain = 0; deb = 0
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
                    if ($i ~ /^Types:.*(^|[ \t])deb([ \t]|$)/) deb = 1
                    if ($i ~ /^Suites:/) {
                        n = split(substr($i, 8), suites, /[ \t]+/)
                        for (j = 1; j <= n; j++) if (suites[j] ~ /^[a-z]+$/) plain = 1
                    }
                }
                if (deb && plain && uris != "") { split(uris, u, /[ \t]+/); print u[1]; exit }
            }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # one-line form: deb [options] URI SUITE COMPONENTS...
        sed -E -n 's/^[ \t]*deb[ \t]+(\[[^]]*\][ \t]+)?([^ \t]+)[ \t]+[a-z]+[ \t].*/\2/p' "$file"
    done
}
url=$(mirror | head -n 1)
if [ -z "$url" ]; then
    echo "release-test: no Debian mirror in this machine's apt sources" >&2
    exit 1
fi

commit=$(git rev-parse HEAD)
mkdir -p build/release-test
log=$(pwd)/build/release-test/$release.log
[ "$make_only" -eq 0 ] || log=$(pwd)/build/release-test/$release-make.log
cache=${RELEASE_TEST_CACHE:-/var/cache/oxbrin-release-test}/$release
mkdir -p "$cache/debootstrap" "$cache/apt"
reuse=${RELEASE_TEST_ROOT:-}
if [ -n "$reuse" ]; then
    if [ ! -x "$reuse/usr/bin/apt-get" ] || [ ! -f "$reuse/usr/sbin/policy-rc.d" ]; then
        echo "release-test: $reuse is not a chroot that this script made" >&2
        exit 2
    fi
    root=$(cd "$reuse" && pwd)
else
    root=$(mktemp -d "${RELEASE_TEST_DIR:-/var/tmp}/oxbrin-$release.XXXXXX")
fi
cleanup() {
    # The mounts were made in namespaces that are gone; never remove a folder that
    # still has something mounted below it.
    local status=$?
    if grep -q -F " $root/" /proc/self/mountinfo; then
        echo "release-test: $root still has mounts; left in place" >&2
    elif [ "$make_only" -eq 1 ] && [ "$status" -eq 0 ]; then
        echo "release-test: made $root"
    elif [ "${RELEASE_TEST_KEEP:-}" = 1 ] ||
        { [ -n "$reuse" ] && [ "${RELEASE_TEST_KEEP:-}" != 0 ]; }; then
        echo "release-test: the chroot is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

if [ -n "$reuse" ]; then
    echo "release-test: $release in the kept chroot $root, commit ${commit:0:12}"
    : >"$log"
else
    echo "release-test: $release from $url into $root, commit ${commit:0:12}"
    # debootstrap mounts /proc and /sys in the new system: in a namespace of its own.
    if ! unshare --mount --fork debootstrap --cache-dir="$cache/debootstrap" "$release" \
        "$root" "$url" >"$log" 2>&1; then
        tail -n 20 "$log"
        echo "release-test: debootstrap $release failed" >&2
        exit 1
    fi
fi
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" # no services are started
chmod +x "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/"
# A mirror that is a snapshot serves Release files past their validity date.
echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/90release-test"
if [ -n "$reuse" ] && [ -d "$root/root/converter/.git" ]; then
    # The clone that is there keeps its build folders: the builds go on from them.
    git -C "$root/root/converter" fetch -q "$PWD" HEAD
    git -C "$root/root/converter" checkout -q -f --detach "$commit"
else
    git clone -q --no-checkout "$PWD" "$root/root/converter"
    git -C "$root/root/converter" checkout -q --detach "$commit"
fi

# inside [--net] SCRIPT: runs SCRIPT with bash in the chroot, in a mount namespace
# of its own (and with --net, network, PID and IPC namespaces of its own as well,
# with only a loopback interface), and a clean environment.
inside() {
    local namespaces=(--mount)
    if [ "$1" = --net ]; then
        namespaces+=(--net --pid --ipc)
        shift
    fi
    unshare "${namespaces[@]}" --fork bash -c '
        set -e
        root=$1 cache=$2 release=$3 script=$4
        mount -t proc proc "$root/proc"
        mount --bind /sys "$root/sys"
        mount --bind /dev "$root/dev"
        mount --bind /dev/pts "$root/dev/pts"
        mount -t tmpfs tmpfs "$root/dev/shm"
        mount -t tmpfs tmpfs "$root/tmp"
        mount --bind "$cache" "$root/var/cache/apt/archives"
        ip link set lo up 2>/dev/null || true
        exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            RELEASE_TEST_INSIDE="$release" bash -c "$script"' \
        _ "$root" "$cache/apt" "$release" "$1"
}

# The test command installs what it needs, but in its own network namespace it has
# no network: everything it would install comes first.
recommends=--no-install-recommends
[ "${RELEASE_TEST_RECOMMENDS:-}" != 1 ] || recommends=--install-recommends
echo "release-test: installing the build and test packages ($recommends)"
# (The package cache is this machine's folder; apt's download user must write to it.)
# The lists are the release's own: scripts/deps.sh read there, once apt knows what the
# release has (some packages are needed on some releases only).
if ! inside "mkdir -p /var/cache/apt/archives/partial &&
        chown _apt /var/cache/apt/archives/partial && apt-get update -q &&
        . /root/converter/scripts/deps.sh &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q $recommends git \
        \${BUILD_PACKAGES[*]} \${TEST_PACKAGES[*]} \${PACKAGE_CHECK_PACKAGES[*]}" >>"$log" 2>&1; then
    tail -n 20 "$log"
    echo "release-test: installing packages on $release failed" >&2
    exit 1
fi

[ "$make_only" -eq 0 ] || exit 0
test_command="cd /root/converter && ${RELEASE_TEST_COMMAND:-CI=true bash scripts/test.sh}"
echo "release-test: $test_command"
start=$(date +%s)
set +e
inside --net "$test_command" 2>&1 | tee -a "$log" |
    grep --line-buffered -E '^(== |lint: |repro: |skipped|[0-9]+% tests passed)'
status=${PIPESTATUS[0]}
set -e
echo "release-test: the closing lines of the test command on $release:"
tail -n 12 "$log"
echo "release-test: $release: status $status after $(($(date +%s) - start)) s" \
    "(the whole output: $log)"
exit "$status"
