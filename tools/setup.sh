#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run again:
# when everything is there it does nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config qt6-base-dev
  libcairo2-dev libpango1.0-dev libharfbuzz-dev libdeflate-dev libqrencode-dev libcups2-dev
  libzip-dev zlib1g-dev libasound2-dev libfontconfig-dev fonts-liberation fonts-dejavu-core fonts-urw-base35
  libgtest-dev libbenchmark-dev
  cups poppler-utils zxing-cpp-tools xvfb xauth openbox x11-utils unzip python3 jq
  clang libclang-rt-14-dev clang-format clang-tidy util-linux time
  lintian man-db groff-base gzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
