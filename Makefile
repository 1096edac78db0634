# Two entry points: `make play` and `make test`. Both install what is missing first.
DEBIAN_PACKAGES := g++ cmake ninja-build pkg-config git \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev libstb-dev \
	libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth

.PHONY: play test deps build-release build-ci bot clean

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

bot: build-release
	./build/release/hexmire --headless --bot 1000 --seed 1

clean:
	rm -rf build
