# All the set-up a fresh Debian 12 machine needs: `make test` or `make run`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DHESTRAL_WERROR=ON

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SANITIZE_DIR ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer

.PHONY: deps configure build test run clean fuzz-build fuzz test-sanitize

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure --timeout 300

run: build
	BUILD_DIR=$(BUILD_DIR) ./scripts/run

# The libFuzzer targets (fuzz/), with the libraries built again by clang under
# AddressSanitizer and UBSan; each target runs FUZZ_SECONDS.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DHESTRAL_FUZZ=ON -DHESTRAL_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz-targets

fuzz: fuzz-build
	./fuzz/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

# The unit tests built by GCC under AddressSanitizer and UBSan; any report
# fails its test. Warnings are not errors here: the instrumentation makes GCC's
# flow warnings misfire inside the standard library (maybe-uninitialized in
# <regex>), and the normal build already holds the code to them.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DHESTRAL_WERROR=OFF -DHESTRAL_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
	  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
	  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(SANITIZE_DIR) -j $(JOBS) --output-on-failure --timeout 900

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZE_DIR)
