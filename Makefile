# Set-up commands for a fresh Debian 12 or Ubuntu machine.
#   make run       install missing packages, build, start Spinora3
#   make run-vexa  the same, start VEXA
#   make test      install missing packages, build, run the whole test suite headless
#   make bench     build and run the benchmarks

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build run run-vexa test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/start.sh $(BUILD_DIR) Spinora3

run-vexa: build
	@bash scripts/start.sh $(BUILD_DIR) VEXA

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@bash bench/run.sh $(BUILD_DIR)

# The Debian package of both programs and both tools: build/csflab_<version>_<arch>.deb
.PHONY: package
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR)
