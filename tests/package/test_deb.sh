#!/usr/bin/env bash
# The Debian package as a family gets it: built by cpack from a built tree,
# unpacked into a scratch root (dpkg -x), its desktop entry and AppStream file
# validated, and the installed programs run from that root, reading their data
# from beside themselves rather than from the source tree.
#
#   tests/package/test_deb.sh BUILD_DIR VERSION
#
# Every step has a time limit; the scratch folder goes at the end.
set -euo pipefail
build="$(cd "$1" && pwd)"
version="$2"
app=org.sortplay.Sortplay
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
unset SORTPLAY_ROOT SORTPLAY_ATLAS_DIR
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install_deps.sh)"; exit 1; }
done

echo "== cpack -G DEB"
if ! timeout 300 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$scratch/out/sortplay_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$scratch/out"; echo "FAIL: no $deb"; exit 1; }
ok "$(basename "$deb"), $(stat -c %s "$deb") bytes"

# The control fields: the version, and dependencies on the libraries the programs link.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
for lib in libc6 libstdc++6 libsdl2-2.0-0 libgl1; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends names no $lib"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
# Everything under /usr, nothing of the build tree.
outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./$' | grep -v '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for f in usr/bin/sortplay usr/libexec/sortplay/sortplay-headless usr/share/sortplay/scenes/index.json \
  usr/share/sortplay/assets/atlas.json usr/share/sortplay/assets/sounds.json \
  usr/share/sortplay/assets/sprites.json usr/share/doc/sortplay/LICENSE; do
  [ -e "$root/$f" ] || fail "/$f is missing"
done
ls "$root"/usr/share/sortplay/assets/sounds/*.ogg >/dev/null 2>&1 || fail "no sounds installed"
[ -z "$(find "$root/usr/share/sortplay" -name CMakeFiles -o -name atlas_pack)" ] || fail "build files installed"

echo "== desktop entry and AppStream"
desktop="$root/usr/share/applications/$app.desktop"
if desktop-file-validate "$desktop"; then ok "desktop-file-validate"; else fail "desktop-file-validate"; fi
grep -qx 'Categories=Game;KidsGame;Education;' "$desktop" || fail "Categories"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
exe="$(sed -n 's/^Exec=//p' "$desktop")"
[ -x "$root/usr/bin/$exe" ] || fail "Exec=$exe is not in /usr/bin"
png="$root/usr/share/icons/hicolor/256x256/apps/$icon.png"
svg="$root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
file "$png" | grep -q 'PNG image data, 256 x 256' || fail "$icon.png is not a 256 x 256 PNG"
grep -q '<svg' "$svg" 2>/dev/null || fail "$icon.svg is missing"
metainfo="$root/usr/share/metainfo/$app.metainfo.xml"
if timeout 60 appstreamcli validate --no-net "$metainfo"; then ok "appstreamcli validate"; else fail "appstreamcli validate"; fi
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

echo "== the installed programs"
game="$root/usr/bin/sortplay"
headless="$root/usr/libexec/sortplay/sortplay-headless"
[ "$(timeout 10 "$game" --version)" = "sortplay $version" ] || fail "sortplay --version"
help="$(timeout 10 "$game" --help)" && grep -q '^usage: sortplay' <<<"$help" || fail "sortplay --help"
set +e
timeout 10 "$game" --no-such-option >"$scratch/bad.out" 2>"$scratch/bad.err"
bad=$?
set -e
[ "$bad" = 2 ] || fail "a bad option exits $bad, not 2"
grep -q '^usage: sortplay' "$scratch/bad.err" || fail "a bad option does not give the usage"
[ ! -s "$scratch/bad.out" ] || fail "a bad option writes to stdout"

if timeout 120 "$headless" --scene 1 --autoplay --seconds 120 --trace "$scratch/trace.jsonl" 2>"$scratch/play.err"; then
  ok "$(cat "$scratch/play.err")"
else
  cat "$scratch/play.err"
  fail "the installed sortplay-headless does not finish scene 1"
fi
# The window game on SDL's offscreen driver, with the installed atlas and sounds.
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$game" --scene 2 --frames 30 2>"$scratch/game.err"; then
  ok "the installed sortplay runs scene 2 offscreen"
else
  cat "$scratch/game.err"
  fail "the installed sortplay does not run offscreen"
fi

# It read the installed scenes: a scene broken there (and only there) breaks the run.
echo '{"objects": [' >"$root/usr/share/sortplay/scenes/01-colour-baskets.json"
if timeout 60 "$headless" --scene 1 --autoplay --seconds 5 >/dev/null 2>"$scratch/broken.err"; then
  fail "the installed runner does not read its own scenes"
elif ! grep -q '01-colour-baskets.json' "$scratch/broken.err"; then
  cat "$scratch/broken.err"
  fail "a broken installed scene is not named"
else
  ok "the installed runner reads the installed scenes"
fi
if [ "$failures" = 0 ]; then echo "package: all checks passed"; else echo "package: $failures checks failed"; fi
[ "$failures" = 0 ]
