# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
PACKAGES := cmake g++ make pkg-config qt6-base-dev libgl-dev libxkbcommon-dev libgtest-dev \
            libbenchmark-dev fonts-liberation2 xvfb openbox xdotool imagemagick x11-utils \
            dbus dbus-x11 at-spi2-core python3 python3-pyatspi clang libclang-rt-14-dev locales libx11-dev \
            appstream desktop-file-utils dpkg-dev file lintian appstream-util librsvg2-bin \
            qt6-translations-l10n clang-format rpm rpmlint weston qt6-wayland
# The web build: emscripten, node to run its tests, the GoogleTest sources it compiles and python3
# to serve the page; Debian's Chromium, Firefox ESR, WebKitGTK's driver (with its MiniBrowser)
# and npm (unless node came with its own) for the browser tests; fonttools and woff2 to remake
# the web fonts; rsvg-convert to draw the icons and ImageMagick to make them palette PNGs;
# node-terser to minify the page's scripts.
WEB_PACKAGES := emscripten nodejs googletest python3 chromium firefox-esr webkit2gtk-driver \
                libwebkit2gtk-4.1-0 fonttools woff2 librsvg2-bin imagemagick node-terser $(if $(shell command -v npm),,npm)
# The Windows build: Debian's mingw-w64 with the win32 thread model (its runtime imports nothing
# newer than Windows XP), GoogleTest's sources for the tests, Wine to run them, NSIS for the
# installer, ImageMagick for the icon's sizes.
WINDOWS_PACKAGES := cmake make g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 googletest \
                    imagemagick wine wine64 nsis
JOBS ?= $(shell nproc)
BUILD := build/default
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# ON makes every warning of the C++ builds an error (CI sets it). Each configure step passes it
# either way, so that a build tree that CI configured builds as usual again at the next make.
WARNINGS_AS_ERRORS ?= OFF
CONFIGURE := -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WARNINGS_AS_ERRORS)

.PHONY: run test deps web-deps build sanitize fuzz bench web-bench format format-check clean core-test web \
        web-run web-test web-browser-test web-audit windows-deps windows-build windows \
        windows-core-test windows-test windows-installer windows-bench

# npm ci in $(1), only when its lockfile is newer than what it installed last;
# PUPPETEER_SKIP_DOWNLOAD keeps it from fetching a browser.
define npm-ci
	@cd $(1) && if [ ! -f node_modules/.package-lock.json ] || \
	    [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund; fi
endef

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

windows-deps:
	$(call install-missing,$(WINDOWS_PACKAGES))

# Both Windows builds, 64-bit in build/windows and 32-bit in build/windows-x86; the programs both
# land in build/windows.
windows-build: windows-deps
	cmake --preset windows $(CONFIGURE) >/dev/null
	cmake --build --preset windows -j $(JOBS)
	cmake --preset windows-x86 $(CONFIGURE) >/dev/null
	cmake --build --preset windows-x86 -j $(JOBS)

# build/windows/Quorvel.exe and Quorvel-x86.exe: each one file, nothing to install beside it.
windows: windows-build
	@for exe in Quorvel.exe Quorvel-x86.exe; do \
	  [ -f build/windows/$$exe ] || { echo "make windows: build/windows/$$exe was not built:" \
	    "the program needs the Win32 backend, src/platform/win32, which this tree lacks." >&2; exit 1; }; \
	done
	@ls -l build/windows/Quorvel.exe build/windows/Quorvel-x86.exe

# A Russian installer for labs that prefer one: build/windows/Quorvel-<version>-setup.exe puts the
# program for the machine's Windows (64- or 32-bit) into Program Files, with a Start-menu entry
# and an uninstaller.
windows-installer: windows
	packaging/windows/build-installer build/windows

# The Windows programs' sizes and imports, beside the plainest Win32 program built the same way.
windows-bench: windows-build
	cmake --build --preset windows --target windows_sizes
	cmake --build --preset windows-x86 --target windows_sizes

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
	$(MAKE) --no-print-directory core-test web-test web-browser-test windows-test

# The core and the units built with no Qt on any include or link path, with the core's tests and
# those on the recording backend: the seam holds only if this builds.
core-test: deps
	cmake --preset core $(CONFIGURE) >/dev/null
	cmake --build --preset core -j $(JOBS)
	ctest --preset core -j $(JOBS)

# The core, the units and the tests that need no Qt cross-built for 64-bit Windows and run under
# Wine, in one prefix that the run makes and removes.
windows-core-test: windows-deps
	cmake --preset windows $(CONFIGURE) >/dev/null
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows -j $(JOBS)

# Those, and the checks of both builds' programs: their imports, resources and no DLL beside them.
windows-test: windows-build
	ctest --preset windows -j $(JOBS)
	ctest --preset windows-x86 -j $(JOBS)

# The program as a page: build/web/page holds everything a static server needs.
web: web-deps
	cmake --preset web $(CONFIGURE) >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves the page on this machine only, with the headers of a release (tools/serve_page.py);
# WEB_PORT chooses the port.
web-run: web
	python3 tools/serve_page.py build/web/page $${WEB_PORT:-8000}

# The core, the units and the tests that need no Qt compiled for the browser, run under node.
web-test: web
	ctest --preset web -j $(JOBS)

# The page in headless Chromium, and in Firefox ESR and WebKitGTK on an Xvfb display, beside the
# desktop build's surfaces for the same steps, on the JSPI build and then (in Chromium) on the
# Asyncify one.
WEB_FALLBACK_TESTS := first_screen.test.js focus.test.js page.test.js program.test.js smoke.test.js \
                      surfaces.test.js windows.test.js
web-browser-test: web-test build
	$(call npm-ci,tests/web)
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

# Lighthouse (pinned in bench/audit's lockfile) over the page as web-run serves it, with its
# desktop and its mobile settings; the figures go to bench/README.md by hand.
web-audit: web
	$(call npm-ci,bench/audit)
	node bench/audit/run.mjs build/web/page

# The page's load against plain HTML of its main window in Chromium, Firefox ESR and WebKitGTK,
# interleaved (bench/web_load.mjs; WEB_LOAD_RUNS loads a cell, default 10); not part of make test.
web-bench: web
	$(call npm-ci,tests/web)
	node bench/web_load.mjs $${WEB_LOAD_RUNS:-10} --engines=chromium,firefox,webkit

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
