#!/usr/bin/env bash
# Builds the Debian package from debian/ (dpkg-buildpackage, one release build with Debian's
# hardening flags) and, from that same build, the CPack package, then checks both with lintian: any
# error or warning fails. The packages end up in build/package/.
# Usage: scripts/package.sh (KORVEX_JOBS=N: at most N compiles at once)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

out=build/package
rm -rf "$out"
mkdir -p "$out"
# dpkg-buildpackage writes its results beside the source folder; they are moved into build/package.
parent=$(cd .. && pwd)
# KORVEX_JOBS limits the parallel compiles (default: one per processor).
dpkg-buildpackage -us -uc -b -j"${KORVEX_JOBS:-$(nproc)}"
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
for file in "$parent"/korvex_"${version}"_"${arch}".{deb,buildinfo,changes} \
    "$parent"/korvex-dbgsym_"${version}"_"${arch}".deb; do
    [ -e "$file" ] && mv "$file" "$out/"
done
[ -e "$out/korvex_${version}_${arch}.deb" ] || { echo "package.sh: dpkg-buildpackage made no package" >&2; exit 1; }

# The CPack package from debhelper's build folder: the same hardened programs.
builddir=obj-$(dpkg-architecture -q DEB_HOST_GNU_TYPE)
mkdir -p "$out/cpack"
(cd "$out/cpack" && cpack -G DEB --config "$OLDPWD/$builddir/CPackConfig.cmake" >/dev/null)
cpack_deb=$(ls "$out"/cpack/korvex_*.deb)

# --fail-on makes lintian's exit status follow what it reports; informational tags do not fail.
status=0
for deb in "$out/korvex_${version}_${arch}.deb" "$cpack_deb"; do
    echo "== lintian $deb"
    lintian --fail-on error,warning --display-info "$deb" || status=1
done
# Leaves the source folder as it was (debhelper's build folder and staging folders removed).
debian/rules clean >/dev/null
exit $status
