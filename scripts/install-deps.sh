#!/bin/sh
# Installs the Debian packages the build, the game and the tests need; does
# nothing when they are all present. Works as root or through sudo.
set -eu
PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libopenal-dev libopenal1
 desktop-file-utils appstream clang-format
 libgtest-dev libgmock-dev libbenchmark-dev fonts-ipafont-gothic fonts-dejavu-core
 xvfb xauth xdotool x11-utils dbus-daemon libxcb1-dev libx11-dev openbox
 libgl1-mesa-dev
 libsqlite3-dev libcpp-httplib-dev libpqxx-dev libkainjow-mustache-dev postgresql
 chromium chromium-driver python3-selenium wrk nginx-light"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
