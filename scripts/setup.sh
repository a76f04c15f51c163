#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Aimwell needs to build, run and test.
# Idempotent: does nothing when everything is present. Works as root or via sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcpp-httplib-dev libfreetype-dev libstb-dev libepoxy-dev libegl-dev libgles-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  libegl-mesa0 libgl1-mesa-dri
  libssl-dev libhiredis-dev redis-server  # aimwell-server: SHA-256 and random, Redis store and its tests
  openjdk-17-jdk-headless  # javac, jni.h and libjvm: the Java bridge and its JVM test
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
"${SUDO[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
