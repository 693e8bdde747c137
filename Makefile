# Set-up commands for a fresh Debian 12 or Ubuntu machine.
#   make run       install the missing packages building and running need, build the programs
#                  (without the tests), start Spinora3
#   make run-vexa  the same, start VEXA
#   make test      install the missing packages of building and testing, build everything, run the
#                  whole test suite headless, in C.UTF-8 and once more in de_DE.UTF-8 (decimal commas,
#                  points between thousands)
#   make bench     build and run the benchmarks
#   make package   build the Debian package into build/
#   make check-sanitizers  build into build-sanitizers with AddressSanitizer and
#                  UndefinedBehaviorSanitizer, run the whole test suite there
#   make check-format  fail when a C++ file differs from the repository's .clang-format
#   make check-licence fail when a source file lacks its SPDX licence line

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_BUILD_TYPE ?= RelWithDebInfo
# Further cmake options, for example CMAKE_OPTIONS=-DWARNINGS_AS_ERRORS=ON (as CI builds) or -DBUILD_TESTING=OFF.
CMAKE_OPTIONS ?=

SANITIZER_BUILD_DIR ?= build-sanitizers
SANITIZER_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# The test programs run at build time too (test discovery), so the options hold for both steps.
# Allocations are traced through libraries built without frame pointers (glib, libgsf), so that a
# leak inside them shows its whole stack and the suppressions can name the library function.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizers.supp:print_suppressions=0

.PHONY: all deps deps-test configure build build-programs run run-vexa test bench check-sanitizers check-format check-licence clean

all: build

# What building and running need; deps-test adds the test frameworks, checkers and the German locale.
deps:
	@bash scripts/install-deps.sh

deps-test:
	@bash scripts/install-deps.sh --test

configure: deps-test
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) -DBUILD_TESTING=ON $(CMAKE_OPTIONS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The programs and tools only: the same build folder, configured without the tests and benchmarks.
build-programs: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) -DBUILD_TESTING=OFF $(CMAKE_OPTIONS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build-programs
	@bash scripts/start.sh $(BUILD_DIR) Spinora3

run-vexa: build-programs
	@bash scripts/start.sh $(BUILD_DIR) VEXA

# Each test program runs in the locale that TEST_LOCALE names (tests/support/in_test_locale.sh).
test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@cd $(BUILD_DIR) && TEST_LOCALE=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@bash bench/run.sh $(BUILD_DIR)

# The Debian package of both programs and both tools: build/csflab_<version>_<arch>.deb
.PHONY: package
package: build
	@cd $(BUILD_DIR) && cpack -G DEB
check-sanitizers: deps-test
	@cmake -S . -B $(SANITIZER_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_FLAGS="$(SANITIZER_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZER_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(SANITIZER_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZER_FLAGS)" >/dev/null
	@$(SANITIZER_ENV) cmake --build $(SANITIZER_BUILD_DIR) -j $(JOBS)
	@cd $(SANITIZER_BUILD_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# One clang-format version for everybody, so that its output does not change with the machine.
check-format: deps-test
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

check-licence:
	@bash scripts/add-spdx-headers.sh --check

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZER_BUILD_DIR)
