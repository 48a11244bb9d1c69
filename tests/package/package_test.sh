#!/usr/bin/env bash
# The Debian package as a user gets it: made with CPack from this build tree, unpacked into a temporary root
# (dpkg -x), and its programs run from there: LUM --help without a display, LUM once with a virtual camera
# (its program folder must go to the XDG data folder with the shipped props.xml in it, nothing beside the
# executable), and lumctl list with a virtual camera when the package has lumctl, and without one in Russian
# from the translations the package carries.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Qt is not built for ThreadSanitizer: in a TSan build tree, what Qt's own threads do among themselves (the
# screenshot's image conversion runs on Qt's thread pool) is left out of the check, as for the USB tests.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}ignore_noninstrumented_modules=1"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
packages=("$work"/package/lum_*.deb)
[ -f "${packages[0]}" ] || fail "no lum_*.deb in $work/package"
deb="${packages[0]}"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "Depends lacks Qt: $(dpkg-deb -f "$deb" Depends)"

# Qt's own texts in LUM's language come from Qt's translations.
dpkg-deb -f "$deb" Recommends | grep -q "qt6-translations-l10n" || fail "Recommends lacks Qt's translations"

dpkg-deb -x "$deb" "$work/root"
prefix="$work/root/usr"
for file in bin/LUM lib/lum/liblumcamera.so lib/lum/liblumcamera_editor.so lib/lum/liblumplatform.so \
            lib/lum/liblumprsdk.so share/lum/props.xml lib/udev/rules.d/70-lum-powershot.rules \
            share/lum/translations/lum_en.qm share/lum/translations/lumctl_ru.qm; do
  [ -f "$prefix/$file" ] || fail "the package lacks $file"
done
[ -n "$(find "$prefix/share/applications" -name '*.desktop')" ] || fail "no desktop entry"
[ -n "$(find "$prefix/share/metainfo" -name '*.metainfo.xml')" ] || fail "no metainfo file"
[ -n "$(find "$prefix/share/icons/hicolor" -name '*.png')" ] || fail "no icon"

# The programs find the private libraries through their RPATH alone, and every library resolves.
programs=("$prefix/bin/LUM")
[ -x "$prefix/bin/lumctl" ] && programs+=("$prefix/bin/lumctl")
for program in "${programs[@]}"; do
  readelf -d "$program" | grep -Eq 'R(UN)?PATH.*\[\$ORIGIN/\.\./lib/lum\]' || fail "$program: no RPATH \$ORIGIN/../lib/lum"
done
for binary in "${programs[@]}" "$prefix"/lib/lum/*.so; do
  if env -u LD_LIBRARY_PATH ldd "$binary" | grep -q "not found"; then
    env -u LD_LIBRARY_PATH ldd "$binary" >&2
    fail "$binary: a library is not found"
  fi
done

# --help prints and ends without a display.
help="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/LUM" --help)" || fail "LUM --help failed"
grep -q "^usage: LUM" <<<"$help" || fail "LUM --help printed: $help"

# One run with a virtual camera: the program folder is the XDG data folder even though the unpacked bin
# folder can be written here, and the shipped definitions are copied into it.
home="$work/home"
mkdir -p "$home"
env -u LUM_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen LUM_USB=0 LUM_VIRTUAL_CAMERAS= \
  timeout 120 "$prefix/bin/LUM" --virtual-camera --screenshot "$work/screenshot.png" >"$work/lum.log" 2>&1 ||
  { cat "$work/lum.log" >&2; fail "the installed LUM did not run"; }
folder="$home/.local/share/lum"
cmp -s "$prefix/share/lum/props.xml" "$folder/props.xml" || fail "no shipped props.xml in $folder"
[ -f "$folder/config.ini" ] || fail "no config.ini in $folder"
[ -f "$work/screenshot.png" ] || fail "LUM took no screenshot"
extra="$(ls "$prefix/bin" | grep -Ev '^(LUM|lumctl)$' || true)"
[ -z "$extra" ] || fail "LUM wrote beside its executable: $extra"

if [ -x "$prefix/bin/lumctl" ]; then
  list="$(env -u LUM_HOME HOME="$home" LUM_USB=0 LUM_VIRTUAL_CAMERAS=1 timeout 60 "$prefix/bin/lumctl" list)" ||
    fail "lumctl list failed"
  grep -q "PowerShot" <<<"$list" || fail "lumctl list printed no virtual camera: $list"
  echo "lumctl list: $list"
  none="$(env -u LUM_HOME -u LC_ALL -u LC_MESSAGES HOME="$home" LANG=ru_RU.UTF-8 LUM_USB=0 LUM_VIRTUAL_CAMERAS= \
    timeout 60 "$prefix/bin/lumctl" list 2>&1 >/dev/null)" && fail "lumctl list found a camera where none is"
  grep -q "камера не подключена" <<<"$none" || fail "the installed lumctl did not speak Russian: $none"
else
  echo "the package has no bin/lumctl (this tree does not build it): lumctl list not run"
fi
echo "the installed package runs"
