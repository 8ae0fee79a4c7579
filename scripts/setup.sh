#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, when it is missing. Run as root.
set -euo pipefail

# dbus-x11 brings dbus-launch, with which libdbus starts a session bus for Qt on X11 where none is set,
# as on most desktops: the tests check that a test on X11 starts none. libxcb-xtest0-dev: the X11 tests
# move the X server's own pointer and press its button. dbus-daemon and at-spi2-core (the desktop's launcher
# of the accessibility bus): the test of the program with a screen reader runs a session of its own with
# them.
packages=(cmake ninja-build g++ clang clang-format libclang-rt-14-dev qt6-base-dev qt6-base-dev-tools chromium poppler-utils
          libgl-dev fonts-dejavu-core fonts-liberation locales xvfb dbus-x11 dbus-daemon at-spi2-core pkg-config
          libxcb-xtest0-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run in a fixed English locale and once more with a comma as decimal separator.
if [ "$(id -u)" -eq 0 ]; then
    need_gen=0
    for l in en_US.UTF-8 de_DE.UTF-8; do
        locale -a 2>/dev/null | grep -qi "^${l%.UTF-8}.utf8$" || need_gen=1
    done
    if [ "$need_gen" = 1 ]; then
        sed -i -E 's/^# *(en_US.UTF-8 UTF-8|de_DE.UTF-8 UTF-8)/\1/' /etc/locale.gen
        locale-gen >/dev/null
    fi
fi
