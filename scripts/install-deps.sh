#!/bin/sh
# Installs the Debian packages the build, the game and the tests need; does
# nothing when they are all present. Works as root or through sudo.
set -eu
#   build: compilers, CMake, the libraries, GoogleTest and Google Benchmark;
#     the toolkit's private headers, to change its scale while it runs;
#   fonts: the Japanese and Latin faces the dialogs draw with and the asset
#     generators (tools/atlasgen, tools/uigen) and their tests read by path,
#     DejaVuSansCondensed-Bold.ttf among them (fonts-dejavu-extra);
#   desktop tests and measurement: X server, xdotool, xwininfo/xdpyinfo, a
#     session bus, a window manager; the install test's validators; the
#     format check;
#   ranking server: its HTTP, SQLite, PostgreSQL and template libraries, a
#     PostgreSQL server for its tests, a browser and its driver for the page
#     test, wrk and nginx for its measurement.
PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libopenal-dev libopenal1
 libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-shm0-dev libx11-dev libgl1-mesa-dev
 fonts-ipafont-gothic fonts-dejavu-core fonts-dejavu-extra
 xvfb xauth xdotool x11-utils dbus-daemon openbox desktop-file-utils appstream clang-format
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
