# Sourced by the project's scripts: installs Debian packages that are missing.
#
#   ensure_packages NAME...
#
# Runs apt-get (through sudo when not root), with one `apt-get update` first, only when at least
# one of the packages is not installed yet.

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  ((EUID == 0)) || sudo=(sudo)
  echo "Installing ${missing[*]}" >&2
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
}

# Adds a foreign architecture to dpkg (through sudo when not root), so that its packages, named
# NAME:ARCH, can be installed; apt-get learns of them at ensure_packages' next update.
ensure_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  local sudo=()
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" dpkg --add-architecture "$1"
}

# What building and testing the Linux program needs.
ORVINTA_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libjpeg-dev
  libgtest-dev fonts-liberation fonts-dejavu-core)
# What making and checking the Debian package needs (scripts/package and its test).
ORVINTA_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils)
ORVINTA_TEST_PACKAGES=(python3 python3-olefile fonts-urw-base35 xvfb xauth xdotool openbox
  x11-utils e2fsprogs strace imagemagick libreoffice-calc-nogui libreoffice-writer-nogui
  poppler-utils python3-uno gnumeric "${ORVINTA_PACKAGE_PACKAGES[@]}")
# What running the 32-bit Windows program and its tests under Wine needs (after
# ensure_architecture i386).
ORVINTA_WINE_PACKAGES=(wine wine64 wine32:i386 fonts-wine xvfb xdotool gcc-mingw-w64-i686-posix)
