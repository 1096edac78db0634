# Two entry points: `make play` and `make test`. Both install what is missing first.
DEBIAN_PACKAGES := g++ cmake ninja-build pkg-config git \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev libstb-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libfontconfig-dev fonts-dejavu-core xvfb xauth xdotool x11-apps openbox \
	desktop-file-utils appstream gettext dpkg-dev file lintian librsvg2-bin python3 clang clang-format clang-tidy libclang-rt-14-dev

.PHONY: po play test deps format tidy build-release build-ci bot bench install deb clean fuzz soak soak-sample web web-deps web-serve web-node test-web web-screens web-lighthouse

# `make install PREFIX=DIR` (DESTDIR is honoured too); `make deb` builds build/package/hexmire_*.deb.
PREFIX ?= /usr/local

deps:
	@bash tools/deps.sh $(DEBIAN_PACKAGES)

build-release: deps
	cmake --preset release
	cmake --build --preset release

build-ci: deps
	cmake --preset ci
	cmake --build --preset ci

play: build-release
	./build/release/hexmire

test: build-ci
	cd build/ci && ctest --output-on-failure -j$$(nproc)

install: build-release
	cmake --install build/release --prefix "$(PREFIX)"

# Debian's build flags with every hardening feature (bindnow and PIE included), as a Debian
# package of the game would be built; given on every configure, so a changed flag rebuilds.
DEB_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	cmake --preset package -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build --preset package
	cd build/package && cpack -G DEB

# The libFuzzer targets (clang, the library instrumented), FUZZ_TIME seconds each, all at once.
FUZZ_TIME ?= 300
FUZZ_TARGETS := $(addprefix hexmire_fuzz_,save board prefs layout scene script)
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(FUZZ_TARGETS)
	bash tools/fuzz.sh $(FUZZ_TIME)

# Hours, for a developer's machine: 200 bot games of every shape and 1,000 kills, under the sanitizers.
soak: build-ci
	bash tools/soak.sh 200 $$(nproc) 10
	python3 tests/scripts/crash.py build/ci/hexmire 1000 $$(nproc)

# The part of it CI runs: every shape, a few minutes.
soak-sample: build-ci
	bash tools/soak.sh 6 $$(nproc) 3

# The benchmarks of bench/ against the revision before the performance work, side by side;
# prints the table and writes it into docs/performance.md.
bench: deps
	python3 tools/bench.py

bot: build-release
	./build/release/hexmire-headless --headless --bot 1000 --seed 1

# Lays every C++ source out as .clang-format says (CTest's script.format checks it).
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# clang-tidy's checks of .clang-tidy over src/ and app/, on the ci preset's compile commands
# (configuring is enough: no source is generated); fails on any finding.
TIDY_JOBS ?= $(shell nproc)
tidy: deps
	cmake --preset ci
	run-clang-tidy -p build/ci -quiet -j$(TIDY_JOBS) '$(CURDIR)/(src|app)/'

# After adding or changing a text the game shows: collects every text into po/hexmire.pot and
# brings each language's po/NAME.po up to date (new texts come untranslated: translate them;
# the test script.catalogues fails until every one is). See docs/architecture.md, Translations.
po: deps
	sh po/update.sh

clean:
	rm -rf build

# The browser build: build/web holds the page (index.html, .js, .wasm, .data); the wasm libraries
# are built once into build/web-deps. Emscripten's tools find Debian's JavaScript modules here.
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8080

web-deps: deps
	@bash tools/web-deps.sh build/web-deps

web: web-deps
	$(WEB_ENV) emcmake cmake --preset web
	$(WEB_ENV) cmake --build --preset web

web-serve: web
	@echo "Hexmire at http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

# The core unit tests built for wasm under Node, then the page in headless Chromium with a
# phone's viewport. It leaves the work tree as it found it: pictures only with make web-screens.
WEB_TESTS := page storage app share
web-node: web
	@mkdir -p build/web-node
	@cp tests/web/package.json tests/web/package-lock.json tests/web/.npmrc tests/web/*.mjs build/web-node/
	@cmp -s tests/web/package-lock.json build/web-node/node_modules/.hexmire-lock || \
	  (cd build/web-node && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.hexmire-lock)

test-web: web-node
	@bash tools/tree-state.sh > build/web-node/tree.before
	cd build/web && $(WEB_ENV) ctest --output-on-failure
	bash tests/web/apt_lock.test.sh
	@set -e; for t in $(WEB_TESTS); do \
	  extra=""; [ $$t = page ] && extra="--perf build/web/perf.json"; \
	  node build/web-node/$$t.test.mjs build/web $$extra; done
	@bash tools/tree-state.sh | cmp -s - build/web-node/tree.before || \
	  { echo "test-web: the work tree changed during the tests (a test wrote into it, or it was edited meanwhile):"; git status --short; exit 1; }

# Lighthouse (pinned in tests/web/lighthouse) on the served page with its mobile defaults; the
# reports go to build/lighthouse/, the scores to the terminal. Not part of CI: it needs minutes
# and its performance figure follows the machine's load.
web-lighthouse: web
	@mkdir -p build/web-lighthouse
	@cp tests/web/lighthouse/package.json tests/web/lighthouse/package-lock.json tests/web/lighthouse/audit.mjs \
	  tests/web/.npmrc build/web-lighthouse/
	@cmp -s tests/web/lighthouse/package-lock.json build/web-lighthouse/node_modules/.hexmire-lock || \
	  (cd build/web-lighthouse && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.hexmire-lock)
	node build/web-lighthouse/audit.mjs build/web build/lighthouse

# The page's pictures in docs/screens (a phone, a wide window, the notices).
web-screens: web-node
	@set -e; for t in $(WEB_TESTS); do node build/web-node/$$t.test.mjs build/web --shots docs/screens; done

