#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset pipeline need.
# Runs apt-get only for what is missing; needs root or sudo for that.
set -euo pipefail
what="${1:-all}"
pkgs=(build-essential cmake ninja-build pkg-config clang-format
      libsdl2-dev nlohmann-json3-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
      zlib1g-dev librsvg2-bin libegl-mesa0 libgles2 libgl1-mesa-dri xvfb xdotool openbox
      clang-14 libclang-rt-14-dev python3
      dpkg-dev file desktop-file-utils appstream)
if [ "$what" = "all" ] || [ "$what" = "web" ]; then
  pkgs+=(emscripten chromium)
  # Node and npm may come from the machine rather than Debian; only ask for them when absent.
  command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
  command -v npm >/dev/null 2>&1 || pkgs+=(npm)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
