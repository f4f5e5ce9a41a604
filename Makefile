# The front door: `make play` builds the game and starts it in its game
# folder; `make test` installs what is missing, builds and runs the tests;
# `make bench` runs the benchmarks; `make fuzz SECONDS=N` runs every fuzz
# target for N seconds; `make soak` plays the game with a random player under
# the sanitizers. Each target installs only the packages it needs.

JOBS ?= $(shell nproc)
# The game and its pictures.
GAME_PACKAGES := cmake g++ make pkg-config libpng-dev libsdl2-dev
# The tests: GoogleTest, the window's tests under Xvfb, and the tools that
# check the manual page, the menu entry and the package.
TEST_PACKAGES := $(GAME_PACKAGES) libgtest-dev libx11-dev xvfb xdotool man-db \
                 desktop-file-utils dpkg-dev
# One benchmark measures our flood fill against OpenCV's.
BENCH_PACKAGES := $(GAME_PACKAGES) libbenchmark-dev libopencv-dev libx11-dev libxdamage-dev
FUZZ_PACKAGES := $(GAME_PACKAGES) clang libclang-rt-dev
FORMAT_PACKAGES := clang-format
TIDY_PACKAGES := $(TEST_PACKAGES) $(BENCH_PACKAGES) clang-tidy
PACKAGE_PACKAGES := $(GAME_PACKAGES) dpkg-dev lintian
PACKAGES ?= $(TEST_PACKAGES)

.PHONY: all deps game build test test-sanitize play bench bench-build package package-check \
        install uninstall format format-check tidy clean fuzz soak web-deps web serve-web test-web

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
SOAK_SECONDS ?= 60
SEED ?= $(shell date -u +%Y%m%d)
soak:
	$(call install_missing,$(TEST_PACKAGES))
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS) --target tavek_soak
	build-sanitize/tests/soak/tavek_soak --seed $(SEED) --seconds $(SOAK_SECONDS) \
	  --game-dir build-sanitize/game

# Builds the game, then opens its window; without a display it says how to
# run the game it has built.
play:
	$(call install_missing,$(GAME_PACKAGES))
	$(call configure,OFF,OFF)
	cmake --build --preset default -j $(JOBS) --target tavek tavek_pictures
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "The game is built in build/game, but there is no display to open its window on."; \
	  echo "Play it headless:  build/game/tavek --headless --game-dir build/game --keys FILE"; \
	  echo "or on a virtual display, as the README's \"In a window\" says."; \
	  exit 2; \
	fi
	cd build/game && ./tavek

# A Debian package of the game, build/tavek_VERSION-1_ARCH.deb; install it
# with `sudo apt install ./build/tavek_*.deb`.
package: game
	$(call install_missing,$(PACKAGE_PACKAGES))
	rm -f build/tavek_*.deb
	cmake --build --preset default --target package

# What CI checks of the package: lintian finds neither error nor warning.
package-check: package
	lintian --fail-on error,warning --tag-display-limit 0 build/tavek_*.deb

# Installs the game under PREFIX (default /usr/local): the program in
# PREFIX/games, its data in PREFIX/share/games/tavek. `make uninstall`
# removes what the last install put there, from the list kept in build/.
PREFIX ?= /usr/local
INSTALLED_LIST := build/installed-files.txt
install: game
	cmake --install build --prefix $(PREFIX) --strip
	cp build/install_manifest.txt $(INSTALLED_LIST)

uninstall:
	cmake -DMANIFEST=$(INSTALLED_LIST) -P cmake/uninstall.cmake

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
	rm -rf build build-sanitize build-fuzz build-web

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

# The pictures come from the native art tool; the default score file goes
# in, never a player's own.
web: web-deps build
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
