# The two set-up commands of the README:
#   make run    install missing packages, configure, build and start torvex
#   make test   install missing packages, configure, build and run every test
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean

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

clean:
	rm -rf $(BUILD_DIR)
