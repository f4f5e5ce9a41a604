# The front door: `make test` installs what is missing, builds and runs the
# tests; `make play` builds the game and starts it in its game folder;
# `make fuzz SECONDS=N` runs every fuzz target for N seconds; `make soak`
# plays the game with a random player under the sanitizers.

JOBS ?= $(shell nproc)
PACKAGES := cmake g++ make pkg-config libgtest-dev libbenchmark-dev libpng-dev \
            libsdl2-dev libx11-dev xvfb xdotool clang-format libopencv-dev \
            clang libclang-rt-dev man-db desktop-file-utils dpkg-dev
# The page's build is configured apart; in CI its warnings are errors too.
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps build test test-sanitize play bench package install format format-check clean \
        fuzz soak web-deps web serve-web test-web

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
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

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The fuzz targets, built by clang with the address and undefined-behaviour
# sanitizers (libclang-rt-dev holds clang's libFuzzer).
SECONDS ?= 60
FUZZ_TARGETS := key_script picture score_lines phrase_file story_text data_check
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVEK_FUZZ=ON -DTAVEK_SANITIZE=ON -DTAVEK_BENCHMARKS=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	fuzz/run.sh build-fuzz $(SECONDS) $(FUZZ_TARGETS)

# A random player through every mode of the game, under the sanitizers, for
# about SOAK_SECONDS; SEED picks the first run (the date's by default).
SOAK_SECONDS ?= 60
SEED ?= $(shell date -u +%Y%m%d)
soak: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS) --target tavek_soak
	build-sanitize/tests/soak/tavek_soak --seed $(SEED) --seconds $(SOAK_SECONDS) \
	  --game-dir build-sanitize/game

play:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make play needs a display to open its window on, and there is none."; \
	  echo "Run it under Xvfb:  xvfb-run -s \"-screen 0 1280x1024x24\" make play"; \
	  echo "or headless:        build/game/tavek --headless --game-dir build/game --keys FILE"; \
	  exit 2; \
	fi
	@$(MAKE) --no-print-directory build
	cd build/game && ./tavek

# A Debian package of the game, build/tavek_VERSION_ARCH.deb; install it with
# `sudo apt install ./build/tavek_*.deb`.
package: build
	cmake --build --preset default --target package

# Installs the game under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	cmake --install build --prefix $(PREFIX)

bench: build
	./build/bench/tavek_bench
	@if [ -x build/bench/fill_vs_opencv ]; then ./build/bench/fill_vs_opencv; fi

# Every C++ file of the project.
SOURCES = find src tests bench art fuzz web \( -name '*.cpp' -o -name '*.hpp' \) -print0

format:
	$(SOURCES) | xargs -0 clang-format -i

# What CI checks: every source file as clang-format would leave it.
format-check: deps
	$(SOURCES) | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf build build-sanitize build-fuzz build-web

# The game on a web page, in build-web/page. Emscripten and chromium come
# from Debian; npm's acorn (for Emscripten's optimizer) and playwright-core
# (for the browser test) go into build-web/node_modules.
WEB_PACKAGES := emscripten chromium python3
WEB_DIR := build-web
WEB_NODE_PATH := $(abspath $(WEB_DIR)/node_modules)
WEB_PORT ?= 8000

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
	build/art/tavek-art --out $(WEB_DIR)/drawn
	cp data/Text.VKD data/Scores.VKD $(WEB_DIR)/drawn/
	for f in $(WEB_DIR)/drawn/*; do cmp -s $$f $(WEB_DIR)/game/$${f##*/} || cp $$f $(WEB_DIR)/game/; done
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S web -B $(WEB_DIR)/wasm -DCMAKE_BUILD_TYPE=Release \
	  -DTAVEK_WERROR=$(WERROR) -DTAVEK_WEB_GAME_DIR=$(abspath $(WEB_DIR)/game) \
	  -DTAVEK_WEB_OUT_DIR=$(abspath $(WEB_DIR)/page) >/dev/null
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_DIR)/wasm -j $(JOBS)

serve-web: web
	@echo "Serving the game on http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_DIR)/page && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# The page in headless chromium against the headless game.
test-web: web
	NODE_PATH=$(WEB_NODE_PATH) node tests/web/browser_test.js --page $(WEB_DIR)/page \
	  --tavek build/game/tavek --game-dir $(WEB_DIR)/game
