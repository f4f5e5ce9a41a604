# The front door: `make play` builds the game and starts it in its game
# folder; `make test` installs what is missing, builds and runs the tests;
# `make bench` runs the benchmarks; `make fuzz SECONDS=N` runs every fuzz
# target for N seconds; `make soak` plays the game with a random player under
# the sanitizers. Each target installs only the packages it needs.

JOBS ?= $(shell nproc)
# Quiet by default: the builds below print their progress, not a line for
# each folder they enter and leave, and play's own commands are not echoed.
# V=1 shows it all.
ifneq ($(V),1)
MAKEFLAGS += --no-print-directory
Q := @
endif
# The game and its pictures.
GAME_PACKAGES := cmake g++ make pkg-config libpng-dev libsdl2-dev zlib1g-dev
# The tests: GoogleTest, the window's tests under Xvfb, and the tools that
# check the manual page, the menu entry, the software centres' listing and
# the SVG icon (rsvg, which desktops draw SVG icons with).
TEST_PACKAGES := $(GAME_PACKAGES) libgtest-dev libx11-dev xvfb xdotool man-db \
                 desktop-file-utils appstream librsvg2-bin
# One benchmark measures our flood fill against OpenCV's.
BENCH_PACKAGES := $(GAME_PACKAGES) libbenchmark-dev libopencv-dev libx11-dev libxdamage-dev
FUZZ_PACKAGES := $(GAME_PACKAGES) clang libclang-rt-dev
FORMAT_PACKAGES := clang-format
TIDY_PACKAGES := $(TEST_PACKAGES) $(BENCH_PACKAGES) clang-tidy
# The Debian package is built from debian/ with the tests run at build time,
# then checked by lintian and, installed, by autopkgtest, whose test compares
# screens with ImageMagick.
PACKAGE_PACKAGES := $(TEST_PACKAGES) build-essential debhelper dpkg-dev lintian autopkgtest \
                    imagemagick
PACKAGES ?= $(TEST_PACKAGES)

.PHONY: all deps game game-build build test test-sanitize play bench bench-build deb deb-build package \
        package-check install uninstall format format-check tidy clean fuzz soak web-deps web serve-web \
        test-web windows test-windows package-windows package-windows-check play-hint publisher

all: game

# Installs the Debian packages of the list $(1) that are missing: through
# apt-get as root, through sudo otherwise, or it prints the one command to run.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then \
	    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Some packages are missing. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

# Configures build/ with the tests and the benchmarks on or off ($(1), $(2)).
define configure
	cmake --preset default -DTAVEK_TESTS=$(1) -DTAVEK_BENCHMARKS=$(2) >/dev/null
endef

deps:
	$(call install_missing,$(PACKAGES))

# The game alone, with its pictures, manual page and icons: what play,
# install and package need.
game:
	$(call install_missing,$(GAME_PACKAGES))
	@$(MAKE) --no-print-directory game-build

game-build:
	$(call configure,OFF,OFF)
	cmake --build --preset default -j $(JOBS)

build:
	$(call install_missing,$(TEST_PACKAGES))
	$(call configure,ON,OFF)
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

test-sanitize:
	$(call install_missing,$(TEST_PACKAGES))
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The fuzz targets, built by clang with the address and undefined-behaviour
# sanitizers (libclang-rt-dev holds clang's libFuzzer).
SECONDS ?= 60
# The targets are listed once, in fuzz/CMakeLists.txt.
FUZZ_TARGETS := $(shell sed -n 's/^set(TAVEK_FUZZ_TARGETS \(.*\))$$/\1/p' fuzz/CMakeLists.txt)
fuzz:
	$(call install_missing,$(FUZZ_PACKAGES))
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVEK_FUZZ=ON -DTAVEK_SANITIZE=ON -DTAVEK_TESTS=OFF -DTAVEK_BENCHMARKS=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	fuzz/run.sh build-fuzz $(SECONDS) $(FUZZ_TARGETS)

# A random player through every mode of the game, under the sanitizers, for
# about SOAK_SECONDS; SEED picks the first run (the date's by default).
# SEEDS="1 2 ..." plays one player a seed, side by side, each in a folder of
# its own.
SOAK_SECONDS ?= 60
SEED ?= $(shell date -u +%Y%m%d)
SEEDS ?= $(SEED)
soak:
	$(call install_missing,$(TEST_PACKAGES))
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS) --target tavek_soak
	status=0; pids=; \
	for seed in $(SEEDS); do \
	  build-sanitize/tests/soak/tavek_soak --seed $$seed --seconds $(SOAK_SECONDS) \
	    --game-dir build-sanitize/game & pids="$$pids $$!"; \
	done; \
	for pid in $$pids; do wait $$pid || status=1; done; \
	exit $$status

# Builds the game, then opens its window; without a display it says how to
# play the game it has built headless, which is no failure of the build.
play:
	$(call install_missing,$(GAME_PACKAGES))
	$(Q)$(call configure,OFF,OFF)
	$(Q)cmake --build --preset default -j $(JOBS) --target tavek tavek_pictures tavek_demo_folder
	$(Q)if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  $(MAKE) -s play-hint; \
	else \
	  cd build/game && ./tavek; \
	fi

# What `make play` says without a display: each line that begins with two
# blanks is a command to run from here (the test
# Play.TheSuggestedDemoLeavesThePlayersTableAsItWas runs them). The demo
# sets a record, so it plays in build/demo, which every build makes afresh
# from the game folder and the default table, never in build/game, whose
# table is the player's.
play-hint:
	@echo "The game is built in build/game, but there is no display to open its window on."
	@echo "Play it headless, from the title screen on:"
	@echo "  build/game/tavek --headless --game-dir build/game --shot-on-exit screen.png"
	@echo "or watch the demo of a training round (in build/demo, so that your best times stay as they are):"
	@echo "  build/game/tavek --headless --game-dir build/demo --keys docs/training_demo.keys --shot-on-exit demo.png"

# The Debian package, as Debian builds it: dpkg-buildpackage on debian/, in a
# copy of the source in build/deb (so that its files land there, not beside
# the source tree), with the tests run at build time. It leaves the source
# package (.dsc and .tar.xz), tavek_VERSION_ARCH.deb, its debug symbols and
# the .changes in build/deb; install it with
# `sudo apt install ./build/deb/tavek_*.deb`.
DEB_DIR := build/deb
DEB_VERSION = $(shell dpkg-parsechangelog -S Version)
DEB_SOURCE = $(DEB_DIR)/tavek-$(DEB_VERSION)
# As root in a tree someone else owns (CI's copy for nobody), the package is
# built as that owner, as every Debian builder builds it: only the checks
# below that install it need root.
deb:
	$(call install_missing,$(PACKAGE_PACKAGES))
	$(AS_TREE_OWNER) $(MAKE) --no-print-directory deb-build

deb-build:
	rm -rf $(DEB_DIR) && mkdir -p $(DEB_SOURCE)
	if [ -e .git ]; then git ls-files -z --cached --others --exclude-standard; else find . -path ./build\* -prune -o -type f -print0; fi | \
	  tar -c --null -T - -f - | tar -x -C $(DEB_SOURCE)
	cd $(DEB_SOURCE) && DEB_BUILD_OPTIONS="parallel=$(JOBS) $$DEB_BUILD_OPTIONS" dpkg-buildpackage -us -uc
	tests/install/debian_package.sh $(DEB_DIR)/tavek_$(DEB_VERSION)_*.deb

# The publisher's identity, from dist/publisher into the files that must
# hold it as they are: debian/control, debian/copyright, the newest
# signature of debian/changelog, LICENSE and AUTHORS (the build takes it
# into everything else).
publisher:
	dist/apply_publisher.sh

# One way to the package: `make package` is `make deb`.
package: deb

# What CI checks of the package: lintian at its most thorough finds nothing
# on the source and binary packages (an override, should one be needed, goes
# in debian/ with its reason); the installed package passes its autopkgtest,
# which installs it on this machine, so it is purged again afterwards,
# however the test ends.
package-check: deb
	lintian --pedantic --info --display-experimental --fail-on error,warning,info,pedantic,experimental \
	  --tag-display-limit 0 $(DEB_DIR)/tavek_$(DEB_VERSION)_*.changes
	@if dpkg-query -W -f='$${Status}' tavek 2>/dev/null | grep -q ' installed'; then \
	  echo "tavek is installed on this machine, and the autopkgtest would install the new package over it:"; \
	  echo "remove it first (sudo apt remove tavek)."; \
	  exit 1; \
	fi
	status=0; autopkgtest $(DEB_DIR)/tavek_$(DEB_VERSION)_*.changes -- null || status=$$?; \
	  if dpkg-query -W -f='$${Status}' tavek 2>/dev/null | grep -q ' installed'; then \
	    $(if $(filter 0,$(shell id -u)),,sudo) apt-get purge -y -qq tavek >/dev/null; \
	  fi; \
	  exit $$status

# Installs the game under PREFIX (default /usr/local): the program in
# PREFIX/games, its data in PREFIX/share/games/tavek. `make uninstall`
# removes what the last install put there, and the folders it created, from
# the lists the install keeps beside it, in PREFIX/lib/tavek, where `make
# clean` does not reach (the same PREFIX finds them). Run as root (`sudo
# make install`), the build is made as the owner of the source tree and
# cmake's own list in build/ is given to them, so that root leaves nothing
# in the tree they cannot replace.
PREFIX ?= /usr/local
INSTALL_RECORD = $(PREFIX)/lib/tavek
TREE_OWNER := $(shell stat -c %u:%g . 2>/dev/null)
ifeq ($(shell id -u),0)
ifneq ($(TREE_OWNER),0:0)
AS_TREE_OWNER := setpriv --reuid=$(word 1,$(subst :, ,$(TREE_OWNER))) \
                 --regid=$(word 2,$(subst :, ,$(TREE_OWNER))) --clear-groups
endif
endif
install:
	$(call install_missing,$(GAME_PACKAGES))
	$(AS_TREE_OWNER) $(MAKE) --no-print-directory game-build
	status=0; cmake -DBUILD_DIR=build -DPREFIX="$(PREFIX)" -DRECORD_DIR="$(INSTALL_RECORD)" -DSTRIP=ON \
	  -P cmake/install.cmake || status=$$?; \
	  $(if $(AS_TREE_OWNER),chown -f $(TREE_OWNER) build/install_manifest.txt;) \
	  exit $$status

uninstall:
	cmake -DMANIFEST="$(INSTALL_RECORD)/installed-files.txt" \
	  -DFOLDERS="$(INSTALL_RECORD)/installed-folders.txt" \
	  -DHINT=", or give the PREFIX it went into" -P cmake/uninstall.cmake

# The benchmarks are built only here (figures in bench/README.md).
bench-build:
	$(call install_missing,$(BENCH_PACKAGES))
	$(call configure,OFF,ON)
	cmake --build --preset default -j $(JOBS)

bench: bench-build
	./build/bench/tavek_bench
	@if [ -x build/bench/fill_vs_opencv ]; then ./build/bench/fill_vs_opencv; fi

# Every C++ file of the project.
SOURCES = find src tests bench art fuzz web \( -name '*.cpp' -o -name '*.hpp' \) -print0

format:
	$(SOURCES) | xargs -0 clang-format -i

# What CI checks: every source file as clang-format would leave it.
format-check:
	$(call install_missing,$(FORMAT_PACKAGES))
	$(SOURCES) | xargs -0 clang-format --dry-run -Werror

# clang-tidy, with the checks in .clang-tidy, over every C++ file of ours that
# the native build compiles (the game, its pictures, the tests and the
# benchmarks), as build/compile_commands.json lists them. Any warning fails;
# JOBS=N runs N at once.
TIDY_FILES := '^$(CURDIR)/(src|art|tests|bench)/'
tidy:
	$(call install_missing,$(TIDY_PACKAGES))
	$(call configure,ON,ON)
	run-clang-tidy -p build -j $(JOBS) -quiet $(TIDY_FILES) >build/tidy.log 2>&1 || \
	  { grep -v '^clang-tidy\|warnings generated\|^Suppressed\|^Use -header-filter' build/tidy.log; \
	    echo "make tidy: clang-tidy warns (all of it in build/tidy.log)"; exit 1; }
	@echo "clang-tidy: no warning"

clean:
	rm -rf build build-sanitize build-fuzz build-web build-win/tavek

# The Windows program, cross-built on Debian by MinGW-w64 into
# build-win/tavek/game: SDL2 and libpng from Debian's own source packages,
# built once into build-win/prefix (kept; delete it to build them again),
# and wine to run the art tool and the tests. Wine keeps its own prefix and
# home under build-win/, never the user's.
WIN_PACKAGES := g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev \
                wine wine64 nsis zip unzip dpkg-dev cmake make pkg-config googletest
WIN_DIR := build-win
WIN_PREFIX := $(abspath $(WIN_DIR)/prefix)
WIN_BUILD := $(WIN_DIR)/tavek
WIN_ENV := WINEPREFIX=$(abspath $(WIN_DIR)/wine) HOME=$(abspath $(WIN_DIR)/home) WINEDEBUG=-all \
           WINEDLLOVERRIDES="mscoree,mshtml="
windows:
	$(call install_missing,$(WIN_PACKAGES))
	dist/windows/build_libraries.sh $(WIN_PREFIX) $(abspath cmake/mingw-w64.cmake) $(JOBS)
	@mkdir -p $(WIN_DIR)/home
	@# Wine makes its prefix at its first start, and the build starts several
	@# programs through it at once: a fresh prefix is made first, alone.
	$(WIN_ENV) wineboot -i
	$(WIN_ENV) wineserver -w
	$(WIN_ENV) cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64.cmake) \
	  -DTAVEK_WINDOWS_PREFIX=$(WIN_PREFIX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVEK_TESTS=ON -DTAVEK_BENCHMARKS=OFF >/dev/null
	$(WIN_ENV) cmake --build $(WIN_BUILD) -j $(JOBS)

# The Windows build's tests under wine; then every docs/*.keys run and the
# bridge film played in both builds and compared byte for byte; then the
# window under wine on an Xvfb display of its own.
test-windows: windows game
	$(call install_missing,xvfb xdotool imagemagick x11-utils python3)
	$(WIN_ENV) ctest --test-dir $(WIN_BUILD) -j $(JOBS) --output-on-failure
	$(WIN_ENV) tests/windows/compare_builds.sh build/game $(WIN_BUILD)/game $(WIN_DIR)/compare
	$(WIN_ENV) tests/windows/window_under_wine.sh $(WIN_BUILD)/game $(WIN_DIR)/window

# What a Windows player downloads, in build-win/dist: the zip and the NSIS
# installer.
# The program's version, as the build takes it from debian/changelog's top.
WIN_VERSION = $(shell sed -n '1s/^tavek (\([0-9]*\.[0-9]*\.[0-9]*\)) .*/\1/p' debian/changelog)
WIN_DOWNLOADS := $(WIN_DIR)/dist/tavek-$(WIN_VERSION)-windows-x64
package-windows: windows
	dist/windows/package.sh $(WIN_BUILD) . $(WIN_VERSION) $(WIN_DIR)/dist

# Both downloads made again to the same bytes; the zip played, portable too;
# the installer installed silently under wine, twice, refused over a running
# game; the installed game played, then uninstalled with the best times kept.
package-windows-check: package-windows
	$(call install_missing,python3)
	$(WIN_ENV) tests/windows/downloads_check.sh $(WIN_DOWNLOADS).zip $(WIN_DOWNLOADS)-setup.exe . $(WIN_BUILD)

# The game on a web page, in build-web/page. Emscripten and chromium come
# from Debian; npm's acorn (for Emscripten's optimizer), sirv-cli (the static
# server, which sends the page's compressed copies) and playwright-core (for
# the browser test) go into build-web/node_modules.
WEB_PACKAGES := emscripten chromium
WEB_DIR := build-web
WEB_NODE_PATH := $(abspath $(WEB_DIR)/node_modules)
WEB_PORT ?= 8000
# 0.0.0.0 serves the page to the local network, to try it on a phone.
WEB_HOST ?= 127.0.0.1
# The server and how it serves the page; the browser test serves it the same
# way. Every answer is checked again with the server, which says "not
# changed" by the file's ETag. --dev reads each file's size and ETag from the
# disk at every request, so a server left running through `make web` sends
# the new build's files as they are.
WEB_SERVE := node $(WEB_NODE_PATH)/sirv-cli/bin.js $(WEB_DIR)/page --dev --etag --maxage 0 --no-clear

web-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps PACKAGES=npm
	@mkdir -p $(WEB_DIR)
	@if ! cmp -s web/package.json $(WEB_DIR)/package.json || [ ! -d $(WEB_DIR)/node_modules ]; then \
	  cp web/package.json $(WEB_DIR)/package.json && \
	  cd $(WEB_DIR) && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error; \
	fi

# The pictures come from the native art tool, built with the game (its tests
# are not needed here); the default score file goes in, never a player's own.
web: web-deps game
	rm -rf $(WEB_DIR)/drawn && mkdir -p $(WEB_DIR)/drawn $(WEB_DIR)/game
	build/art/tavek-art --out $(WEB_DIR)/drawn --web-icons $(WEB_DIR)/icons
	cp data/Text.VKD data/Scores.VKD $(WEB_DIR)/drawn/
	for f in $(WEB_DIR)/drawn/*; do cmp -s $$f $(WEB_DIR)/game/$${f##*/} || cp $$f $(WEB_DIR)/game/; done
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S web -B $(WEB_DIR)/wasm -DCMAKE_BUILD_TYPE=Release \
	  -DTAVEK_WEB_GAME_DIR=$(abspath $(WEB_DIR)/game) \
	  -DTAVEK_WEB_ICON_DIR=$(abspath $(WEB_DIR)/icons) \
	  -DTAVEK_WEB_OUT_DIR=$(abspath $(WEB_DIR)/page) >/dev/null
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_DIR)/wasm -j $(JOBS)

serve-web: web
	$(WEB_SERVE) --host $(WEB_HOST) --port $(WEB_PORT)

# The page in headless chromium against the headless game, on a desktop and
# on a phone.
test-web: web
	NODE_PATH=$(WEB_NODE_PATH) node tests/web/browser_test.js --page $(WEB_DIR)/page \
	  --tavek build/game/tavek --game-dir $(WEB_DIR)/game
	NODE_PATH=$(WEB_NODE_PATH) node tests/web/phone_test.js --page $(WEB_DIR)/page \
	  --tavek build/game/tavek --game-dir $(WEB_DIR)/game --serve "$(WEB_SERVE)"
