#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -eu
# qt6-translations-l10n: Qt's own Japanese texts (file dialogs, standard buttons).
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
      qt6-translations-l10n qt6-image-formats-plugins libgl1-mesa-dev libtiff-dev libfftw3-dev
      libbenchmark-dev
      clang libclang-rt-dev clang-format-14 git "$@")
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
