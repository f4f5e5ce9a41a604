# The front door: `make test` installs what is missing, builds and runs the
# tests; `make play` builds the game and starts it in its game folder.

JOBS ?= $(shell nproc)
PACKAGES := cmake g++ make pkg-config libgtest-dev libbenchmark-dev libpng-dev \
            libsdl2-dev libx11-dev xvfb xdotool clang-format libopencv-dev man-db \
            desktop-file-utils dpkg-dev
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps build test test-sanitize play bench package install format format-check clean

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
	cmake --preset default -DTAVEK_WERROR=$(WERROR) >/dev/null
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize -DTAVEK_WERROR=$(WERROR) >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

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

SOURCES = find src tests bench art fuzz \( -name '*.cpp' -o -name '*.hpp' \) -print0

format:
	$(SOURCES) | xargs -0 clang-format -i

# What CI checks: every source file as clang-format would leave it.
format-check: deps
	$(SOURCES) | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf build build-sanitize
