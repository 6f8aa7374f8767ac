# The two commands a new user needs: `make run` and `make test`.
JOBS ?= 2
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60

.PHONY: all deps configure build run test test-fast test-asan package bench fuzz format clean

all: build

deps:
	@scripts/install-deps

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_BENCH=ON >/dev/null

# Only the programs: a new user waits for the window, not for the tests.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target orvalis orvalis-cli
	@scripts/run-orvalis $(BUILD)/bin/orvalis

test: build test-fast test-asan

test-fast:
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The core, the command line and the fuzz replays again under ASan + UBSan.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORVALIS_SANITIZE=ON -DORVALIS_WITH_UI=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# A Debian package of the installed layout, in $(BUILD)/: apt install ./$(BUILD)/orvalis_*.deb
package: configure
	@cmake --build $(BUILD) -j$(JOBS) --target orvalis orvalis-cli orvalis_icons
	@cd $(BUILD) && cpack -G DEB >/dev/null && echo "package: $$(pwd)/$$(ls orvalis_*.deb)"

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DORVALIS_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS)
	@scripts/run-benchmarks $(BENCH_BUILD)

fuzz: deps
	@CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_FUZZ=ON -DORVALIS_SANITIZE=ON -DORVALIS_WITH_UI=OFF -DORVALIS_WITH_CLI=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	@scripts/run-fuzzers $(FUZZ_BUILD) $(SECONDS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
