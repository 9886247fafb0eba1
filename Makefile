# make run: install what is missing, build and start Lettrovane.
# make test: install what is missing, build, check the folder fences, run every test
# through ctest, then run each test program once whole in random order.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run asan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/check-layout
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@scripts/run-shuffled $(BUILD) $(JOBS)

run: build
	@$(BUILD)/lettrovane

asan:
	@$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug CMAKE_FLAGS="-DLV_SANITIZE=ON -DLV_BENCH=OFF"

clean:
	@rm -rf $(BUILD) build-asan
