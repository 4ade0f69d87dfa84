# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
PACKAGES := cmake g++ make pkg-config qt6-base-dev libgl-dev libxkbcommon-dev libgtest-dev \
            libbenchmark-dev fonts-liberation2 xvfb openbox xdotool imagemagick x11-utils \
            dbus dbus-x11 at-spi2-core python3 python3-pyatspi clang libclang-rt-14-dev locales libx11-dev \
            appstream desktop-file-utils dpkg-dev file lintian appstream-util librsvg2-bin \
            qt6-translations-l10n clang-format rpm rpmlint weston qt6-wayland
# The web build: emscripten, node to run its tests, the GoogleTest sources it compiles and python3
# to serve the page; Debian's Chromium and npm (unless node came with its own) for the browser
# tests; fonttools and woff2 to remake the web fonts.
WEB_PACKAGES := emscripten nodejs googletest python3 chromium fonttools woff2 $(if $(shell command -v npm),,npm)
JOBS ?= $(shell nproc)
BUILD := build/default
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# ON makes every warning of the C++ builds an error (CI sets it). Each configure step passes it
# either way, so that a build tree that CI configured builds as usual again at the next make.
WARNINGS_AS_ERRORS ?= OFF
CONFIGURE := -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WARNINGS_AS_ERRORS)

.PHONY: run test deps web-deps build sanitize fuzz bench format format-check clean core-test web \
        web-run web-test web-browser-test

# Installs the Debian packages among $(1) that are missing.
define install-missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))
	@# The tests of Qt's own texts in Russian run under these locales.
	@locale -a | grep -qix 'ru_RU.utf8' || $(SUDO) localedef -i ru_RU -c -f UTF-8 ru_RU.UTF-8
	@locale -a | grep -qix 'en_US.utf8' || $(SUDO) localedef -i en_US -c -f UTF-8 en_US.UTF-8
	@locale -a | grep -qix 'ar_EG.utf8' || $(SUDO) localedef -i ar_EG -c -f UTF-8 ar_EG.UTF-8

web-deps:
	$(call install-missing,$(WEB_PACKAGES))

build: deps
	cmake --preset default $(CONFIGURE) >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to show the program on (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	  echo "Start it from a desktop session, or under Xvfb: xvfb-run $(BUILD)/quorvel"; \
	  exit 1; \
	fi
	$(BUILD)/quorvel

test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory core-test web-test web-browser-test

# The core and the units built with no Qt on any include or link path, with the core's tests and
# those on the recording backend: the seam holds only if this builds.
core-test: deps
	cmake --preset core $(CONFIGURE) >/dev/null
	cmake --build --preset core -j $(JOBS)
	ctest --preset core -j $(JOBS)

# The program as a page: build/web/page holds everything a static server needs.
web: web-deps
	cmake --preset web $(CONFIGURE) >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves the page on this machine only; WEB_PORT chooses the port.
web-run: web
	@echo "Quorvel: http://127.0.0.1:$${WEB_PORT:-8000}/  (Ctrl+C stops the server)"
	cd build/web/page && python3 -m http.server $${WEB_PORT:-8000} --bind 127.0.0.1

# The core, the units and the tests that need no Qt compiled for the browser, run under node.
web-test: web
	ctest --preset web -j $(JOBS)

# The page in headless Chromium, beside the desktop build's surfaces for the same steps, on the
# JSPI build and then on the Asyncify one. npm ci runs again only when the lockfile is newer than
# what it installed.
WEB_FALLBACK_TESTS := first_screen.test.js focus.test.js page.test.js program.test.js smoke.test.js surfaces.test.js \
                      windows.test.js
web-browser-test: web-test build
	@cd tests/web && if [ ! -f node_modules/.package-lock.json ] || \
	    [ package-lock.json -nt node_modules/.package-lock.json ]; then npm ci --no-audit --no-fund; fi
	cd tests/web && node --test
	@# The fallback build on every test of a page that a box or a walk goes through; the
	@# server's answers, the fonts and the hostile loads are the same files in either build.
	cd tests/web && QUORVEL_WEB_BUILD=asyncify node --test $(WEB_FALLBACK_TESTS)

sanitize: deps
	cmake --preset sanitize $(CONFIGURE) >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

fuzz: deps
	cmake --preset fuzz $(CONFIGURE) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@# New inputs go to a scratch directory, so the seeds in the tree stay as committed.
	@work=$$(mktemp -d) && trap 'rm -rf "$$work"' EXIT && \
	  build/fuzz/tests/fuzz/fuzz_numbers -max_total_time=$${FUZZ_SECONDS:-60} -seed=1 \
	    -artifact_prefix=build/fuzz/ "$$work" $${FUZZ_CORPUS:-tests/fuzz/corpus}

# Every bench/bench_* program (Qt's autogen folders beside them left out), then the launch time
# and peak memory against a bare Qt window and a small Qt program with text (LAUNCH_RUNS
# launches of each, default 20).
bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; \
	done
	@echo "== bench/launch.sh"; bench/launch.sh $(BUILD) $${LAUNCH_RUNS:-20}

# Every C++ source in git, formatted as .clang-format says; format-check changes nothing and fails,
# naming each place that is not so formatted.
FORMAT_SOURCES = $$(git ls-files '*.cpp' '*.h')
format: deps
	clang-format -i $(FORMAT_SOURCES)

format-check: deps
	clang-format --dry-run -Werror $(FORMAT_SOURCES)

clean:
	rm -rf build

# The Debian package and the RPM from one build for /usr (where its help viewer looks) with
# Debian's hardening flags, and the check that lints both, installs the .deb, starts it and
# removes it.
.PHONY: package package-rpm package-check
package: deps
	packaging/build-package build/package deb rpm

package-rpm: deps
	packaging/build-package build/package rpm

package-check: deps
	.ci/package-check
