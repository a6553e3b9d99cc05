#!/usr/bin/env bash
# Installs the dependencies, then builds the Debian source package and the binary packages
# velmar and velmar-gui from debian/ (without the tests) with dpkg-buildpackage, in a clean
# copy of the tree under build-package/ where its results land too. Prints the paths of
# velmar's package, velmar-gui's and the .changes file that names them all with the source.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-package"
bash "$root/scripts/setup.sh" debhelper dpkg-dev fakeroot >&2

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
tree="$out/velmar-$version"
rm -rf "$out"
mkdir -p "$tree"
# The source package is the tree as it stands, without build folders or the repository.
tar -C "$root" --exclude-vcs --exclude=./build --exclude='./build-*' --exclude=__pycache__ -cf - . |
    tar -C "$tree" -xf -
(cd "$tree" && dpkg-buildpackage -us -uc >&2)
ls "$out/velmar_${version}"_*.deb
ls "$out/velmar-gui_${version}"_*.deb
ls "$out/velmar_${version}"_*.changes
