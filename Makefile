# The two set-up commands of the README:
#   make run    install missing packages, configure, build and start torvex
#   make test   install missing packages, configure, build and run every test
# and the checks CI adds:
#   make test-sanitize   the unit and gui tests under AddressSanitizer and UBSan,
#                        built in a tree of their own
#   make test-fuzz       a short fuzz run of the program's fuzz targets from
#                        their corpora, built with clang under ASan and UBSan
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
FUZZ_BUILD_DIR ?= build-fuzz
JOBS ?= $(shell nproc)

.PHONY: run test test-sanitize test-fuzz deps configure build clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/modeling/main/torvex

# Every test runs under one X server so that the tests labelled gl get an
# OpenGL context (Mesa llvmpipe); unit and gui tests ignore it.
test: build
	cd $(BUILD_DIR) && xvfb-run -a ctest --output-on-failure --no-tests=error -j $(JOBS)

# Any memory error (ASan) or undefined behaviour (UBSan) ends the test that hit it
# with a report, so the run fails. GCC leaves the conversion of a floating-point
# number beyond its integer type's range out of -fsanitize=undefined, so it is
# named too: file numbers reach such conversions. Leak reports are off: the Qt platform plugins
# and the program's one-time tables live until exit by design. An allocation too
# big to make answers null, as it does without the sanitizer, so the tests of the
# program's out-of-memory paths run. Benchmarks are not
# built; the gl tests need an X server and stay with `make test`. The tree is
# compiled at -O1, which the sanitizers are made for: a source compiles in about
# half the time it takes at -O2, and the reports' stacks keep more of their frames.
# Debug sections are compressed in the objects too (-gz): the instrumented tree
# is large, and the reports need only its line tables. scripts/sanitize-tests
# builds and runs the test programs in batches and deletes each batch's
# programs after its run.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DTORVEX_SANITIZE=address,undefined,float-cast-overflow \
	  -DTORVEX_BUILD_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -gz -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -gz -DNDEBUG"
	ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  JOBS=$(JOBS) scripts/sanitize-tests $(SANITIZE_BUILD_DIR)

# The fuzz targets from their kept corpora, a fixed number of runs from a fixed
# seed (scripts/fuzz-smoke), built under AddressSanitizer and UBSan with no
# recovery: some minutes once built (several read solids, so a fresh tree first
# builds the kernel layer). An input that fails is kept in
# $(FUZZ_BUILD_DIR)/fuzz-findings.
test-fuzz: deps
	FUZZ_BUILD_DIR=$(FUZZ_BUILD_DIR) JOBS=$(JOBS) ./scripts/fuzz-smoke

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) $(FUZZ_BUILD_DIR)
