# make run: install what is missing, build and start Lettrovane.
# make test: install what is missing, build, check the folder fences, run every test
# through ctest, then run each test program once whole in random order.
# make test-sanitized: build the labels most exposed to outside bytes with ASan and UBSan
# and run them (scripts/test-sanitized); CI runs it after make test.
# make fuzz: install clang if missing and build the libFuzzer targets in build-fuzz.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build build-program test test-sanitized run asan fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program and its resources only: no tests, benchmarks or fuzz harnesses.
build-program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lettrovane

# The build leaves gigabytes unwritten in the page cache; a save in a scenario waits for
# the disk (the program syncs what it writes), so it is flushed before the tests start.
test: build
	@scripts/check-layout
	@sync
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@scripts/run-shuffled $(BUILD) $(JOBS)

test-sanitized: deps
	@scripts/test-sanitized $(BUILD)-sanitized $(JOBS)

run: build-program
	@scripts/install-desktop-entry $(BUILD)
	@$(BUILD)/lettrovane

asan:
	@$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug CMAKE_FLAGS="-DLV_SANITIZE=ON -DLV_BENCH=OFF"

fuzz:
	@LV_FUZZ=1 scripts/install-deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DLV_FUZZ=ON -DLV_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz

clean:
	@rm -rf $(BUILD) $(BUILD)-sanitized build-asan build-fuzz
