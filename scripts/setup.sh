#!/usr/bin/env bash
# Installs the Debian packages the build needs; only what is missing.
set -euo pipefail
pkgs=(
  cmake g++ pkg-config googletest libgtest-dev libbenchmark-dev
  libgmp-dev nlohmann-json3-dev libbullet-dev librecast-dev libbox2d-dev
  liblua5.4-dev libsodium-dev libcpp-httplib-dev libssl-dev libasio-dev
  libcli11-dev libfmt-dev libcsv-dev fonts-noto-cjk
  clang libclang-rt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libavformat-dev libavcodec-dev libavutil-dev
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
