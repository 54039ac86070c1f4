#!/bin/sh
# Installs the build into a temporary prefix and builds the Debian package, installing nothing
# system-wide: the installed programs run from the prefix (korvexctl with the simulated mouse, the
# window program rendering a screenshot with the installed skins), the file lists hold what a user
# expects, and the package's control fields name its dependencies.
# Usage: check_package.sh BUILD_DIR [MAX_INSTALLED_KIB]; without a limit the installed size is only
# printed (a sanitizer build's programs are several times their real size).
set -eu
build=$1
max_kib=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
# Installed as the package installs it: programs stripped of their debugging information.
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for path in bin/korvex bin/korvexctl share/korvex/skins/resources/bitmap_364.png \
    share/applications/io.github.korvex.Korvex.desktop share/metainfo/io.github.korvex.Korvex.metainfo.xml \
    share/icons/hicolor/48x48/apps/korvex.png share/icons/hicolor/256x256/apps/korvex.png \
    share/man/man1/korvex.1.gz share/man/man1/korvexctl.1.gz lib/udev/rules.d/70-korvex-mouse.rules \
    share/korvex/docs/window.md share/doc/korvex/copyright share/doc/korvex/changelog.gz \
    share/bash-completion/completions/korvexctl share/zsh/vendor-completions/_korvexctl \
    share/fish/vendor_completions.d/korvexctl.fish; do
    [ -e "$prefix/$path" ] || fail "the install lacks $path"
done
# The manual pages are read compressed, as man finds them in a package.
for page in "$prefix"/share/man/man1/*.1.gz; do
    gzip -t "$page" || fail "$page is not a gzip file"
done
# An installed program finds its files from its own place, never from the tree it was built in. A
# sanitizer build's programs name their source files for the sanitizer's reports: there the tree's
# path may appear only as the path of a source file.
source_dir=$(sed -n 's/^korvex_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
sanitize=$(sed -n 's/^KORVEX_SANITIZE:STRING=//p' "$build/CMakeCache.txt")
for program in korvex korvexctl; do
    for tree in "$source_dir" "$(cd "$build" && pwd)"; do
        if [ -z "$sanitize" ]; then
            ! grep -qaF "$tree" "$prefix/bin/$program" || fail "the installed $program holds the path $tree"
        else
            pattern="$(printf '%s' "$tree" | sed 's/[].[*^$\\/+?(){}|]/\\&/g')[^[:cntrl:]]*"
            other=$(grep -aoE "$pattern" "$prefix/bin/$program" | grep -vE '\.(c|cc|cpp|cxx|h|hpp)$' | head -n 1)
            [ -z "$other" ] || fail "the installed $program holds the path $other"
        fi
    done
done
# No placeholder address ships, in the programs or their files.
! grep -rqi 'korvex\.example' "$prefix" || fail "the install holds a placeholder address (korvex.example)"
# A mouse utility stays small.
installed_kib=$(du -sk "$prefix" | cut -f1)
echo "installed size: $installed_kib KiB"
[ -z "$max_kib" ] || [ "$installed_kib" -le "$max_kib" ] ||
    fail "the install takes $installed_kib KiB, more than $max_kib KiB"
"$prefix/bin/korvexctl" --simulate --data-dir "$work/data" status >/dev/null || fail "installed korvexctl --simulate status failed"
QT_QPA_PLATFORM=offscreen "$prefix/bin/korvex" --simulate --data-dir "$work/data2" --screenshot "$work/shot.png" \
    >/dev/null 2>&1 || fail "installed korvex could not render its window"
# A window drawn without its skins is one flat colour and compresses to almost nothing.
[ "$(wc -c <"$work/shot.png")" -gt 20000 ] || fail "installed korvex did not find its skins"

if command -v dpkg-deb >/dev/null 2>&1; then
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null) || fail "cpack -G DEB failed"
    deb=$(ls "$work"/korvex_*.deb)
    dpkg-deb -c "$deb" | grep -q "./usr/bin/korvex$" || fail "the package lacks /usr/bin/korvex"
    dpkg-deb -c "$deb" | grep -q "./usr/lib/udev/rules.d/70-korvex-mouse.rules" || fail "the package lacks the udev rule"
    dpkg-deb -c "$deb" | grep -q "./usr/share/korvex/skins/" || fail "the package lacks the skins"
    for path in usr/share/doc/korvex/copyright usr/share/doc/korvex/changelog.gz usr/share/man/man1/korvexctl.1.gz \
        usr/share/applications/io.github.korvex.Korvex.desktop usr/share/korvex/docs/window.md \
        usr/share/bash-completion/completions/korvexctl usr/share/zsh/vendor-completions/_korvexctl \
        usr/share/fish/vendor_completions.d/korvexctl.fish; do
        dpkg-deb -c "$deb" | grep -q "\./$path\$" || fail "the package lacks /$path"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    # The libraries come from dpkg-shlibdeps (with their versions), the Wayland platform is recommended.
    echo "$depends" | grep -q "libc6 (>= " || fail "the package's Depends are not from dpkg-shlibdeps: $depends"
    dpkg-deb -f "$deb" Recommends | grep -q qt6-wayland || fail "the package does not recommend qt6-wayland"
    for dep in libqt6core6 libqt6widgets6 libudev1; do
        echo "$depends" | grep -q "$dep" || fail "the package does not depend on $dep"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = korvex ] || fail "the package is not named korvex"
    ! dpkg-deb -f "$deb" Maintainer | grep -qi '\.example' || fail "the package's contact names a placeholder domain"
    size_kib=$(dpkg-deb -f "$deb" Installed-Size)
    [ -z "$max_kib" ] || [ "$size_kib" -le "$max_kib" ] ||
        fail "the package installs $size_kib KiB, more than $max_kib KiB"
    dpkg-deb -I "$deb" postinst | grep -q "udevadm control --reload-rules" || fail "postinst does not reload the udev rules"
else
    echo "dpkg-deb not found: the package itself was not checked"
fi
echo "install and package checked"
