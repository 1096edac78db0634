# Two entry points: `make play` and `make test`. Both install what is missing first.
DEBIAN_PACKAGES := g++ cmake ninja-build pkg-config git \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev libstb-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libfontconfig-dev fonts-dejavu-core xvfb xauth xdotool \
	desktop-file-utils appstream dpkg-dev file

.PHONY: play test deps build-release build-ci bot install deb clean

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

deb: deps
	cmake --preset package
	cmake --build --preset package
	cd build/package && cpack -G DEB

bot: build-release
	./build/release/hexmire --headless --bot 1000 --seed 1

clean:
	rm -rf build
