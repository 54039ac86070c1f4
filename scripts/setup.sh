#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, plus any package named on the command line.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev
    libudev-dev
    libgtest-dev googletest libgmock-dev libbenchmark-dev
    umockdev libumockdev-dev
    xvfb xauth
    openbox xdotool imagemagick x11-utils dbus-daemon python3-dbus python3-gi haskell-status-notifier-item-utils
    libglib2.0-bin
    at-spi2-core python3-pyatspi
    weston qt6-wayland
    fonts-dejavu-core fonts-wqy-microhei
    desktop-file-utils appstream
    openssl
    mold
    debhelper lintian dpkg-dev fakeroot
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
