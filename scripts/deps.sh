# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the run and test scripts; quick when everything is present.
install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Installing needs root: this user, or sudo. When neither can, say what to run.
    local by_root="as root: apt-get install --no-install-recommends ${missing[*]}"
    if [ ${#sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
        echo "deps: these packages are missing, and this user is not root and has no sudo;" \
            "install them $by_root, then run this again" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    if ! "${sudo[@]}" apt-get update -q ||
        ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
            --no-install-recommends "${missing[@]}"; then
        echo "deps: could not install the packages${sudo[*]:+ through sudo} (see above);" \
            "install them $by_root, then run this again" >&2
        return 1
    fi
}

# What building and running the program needs, and building its Debian package
# (docs/using.md): dpkg-shlibdeps, from dpkg-dev, reads the libraries that the package
# depends on, and cpack needs file for it.
BUILD_PACKAGES=(g++ make cmake pkgconf libicu-dev qt6-base-dev qt6-base-private-dev qt6-qpa-plugins
    qt6-wayland libgl-dev libxcb1-dev fontconfig fonts-dejavu-core dpkg-dev file)

# What the test command needs besides (scripts/test.sh), and under CI for the
# package checks.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth xdotool xclip x11-utils imagemagick clang
    libclang-rt-dev clang-format clang-tidy cppcheck desktop-file-utils appstream openbox
    weston dbus-daemon dbus-bin at-spi2-core python3-pyatspi strace help2man qt6-gtk-platformtheme
    orca libglib2.0-bin dconf-gsettings-backend mutter kwin-x11 kwin-wayland xwayland
    kwin-style-breeze)
# Mutter 50 and later have no nested mode: the mutter Wayland session is seen through
# mutter's development kit, which takes mutter's frames from PipeWire. Decided by the
# mutter that apt would install here (its package lists must be there).
mutter_candidate=$(apt-cache show --no-all-versions mutter 2>/dev/null |
    sed -n -E 's/^Version: ([0-9]+:)?([0-9]+).*/\2/p' | head -n 1 || true)
if [ "${mutter_candidate:-0}" -ge 50 ]; then
    TEST_PACKAGES+=(mutter-dev-bin pipewire wireplumber)
fi
unset mutter_candidate
# KWin 6 on X11 takes its global shortcuts (Meta+PgUp, Alt+F3, Alt+F4) from
# kglobalacceld, a daemon of its own that the KWin X11 session starts (KWin 5's,
# kglobalaccel5, comes with a KDE Frameworks package that KWin needs, and D-Bus starts
# it). Asked of apt, as above: the releases with KDE Plasma 6 have the package.
if apt-cache show --no-all-versions kglobalacceld >/dev/null 2>&1; then
    TEST_PACKAGES+=(kglobalacceld)
fi
PACKAGE_CHECK_PACKAGES=(lintian devscripts reuse)
# What scripts/release-test.sh needs on this machine to make a chroot.
RELEASE_TEST_PACKAGES=(debootstrap git util-linux iproute2)
