#!/usr/bin/env bash
# Builds the libraries the Windows program links, SDL2 and libpng, from
# Debian's own source packages, into PREFIX (static libpng over MinGW's zlib
# from libz-mingw-w64-dev; SDL2 as SDL2.dll beside the program). A prefix
# that already holds both is kept: delete it to build them again.
#   build_libraries.sh PREFIX TOOLCHAIN_FILE JOBS
set -euo pipefail
prefix=$1
toolchain=$2
jobs=${3:-4}

if [ -f "$prefix/lib/pkgconfig/sdl2.pc" ] && [ -f "$prefix/lib/pkgconfig/libpng.pc" ]; then
  exit 0
fi

# apt-get source needs a deb-src entry; one beside the machine's own deb
# entries is added (as root) when there is none.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; then
  if [ "$(id -u)" != 0 ]; then
    echo "apt-get source needs a deb-src entry. Add one as root, for example:" >&2
    echo "  sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \\" >&2
    echo "    | sudo tee /etc/apt/sources.list.d/tavek-deb-src.sources && sudo apt-get update" >&2
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/tavek-deb-src.sources
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/tavek-deb-src.list
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

work=$prefix/../sources
mkdir -p "$work"
work=$(cd "$work" && pwd)
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

# Fetches and unpacks one source package: each version the index offers, the
# newest first, until one downloads (an index may name a version the mirror
# no longer holds). Prints the unpacked folder.
fetch() {
  local package=$1 version dir
  for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    dir=$(ls -d "$work/$package"-*/ 2>/dev/null | head -n 1 || true)
    if [ -n "$dir" ]; then
      echo "${dir%/}"
      return 0
    fi
    if (cd "$work" && apt-get source -qq "$package=$version" >&2); then
      dir=$(ls -d "$work/$package"-*/ 2>/dev/null | head -n 1 || true)
      if [ -n "$dir" ]; then
        echo "${dir%/}"
        return 0
      fi
    fi
  done
  echo "No version of the source package $package could be downloaded." >&2
  return 1
}

cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_INSTALL_PREFIX="$prefix" -DTAVEK_WINDOWS_PREFIX="$prefix")

# Debian's source folder of libpng is named for its package, libpng1.6.
png=$(fetch libpng1.6)
cmake -S "$png" -B "$work/build-libpng" "${cross[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
  -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null
cmake --build "$work/build-libpng" -j "$jobs" >/dev/null
cmake --install "$work/build-libpng" >/dev/null

sdl=$(fetch libsdl2)
cmake -S "$sdl" -B "$work/build-sdl2" "${cross[@]}" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF >/dev/null
cmake --build "$work/build-sdl2" -j "$jobs" >/dev/null
cmake --install "$work/build-sdl2" >/dev/null
echo "SDL2 and libpng are built into $prefix"
