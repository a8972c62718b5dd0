# The two commands of the README: `make run [FILE=path]` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench setup configure build clean install uninstall

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/program/corvanectrl $(if $(FILE),"$(FILE)")

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	build-bench/bench/corvane_bench

clean:
	rm -rf $(BUILD_DIR) build-bench

# Installing: the program, its desktop entry, its icons and its man page under PREFIX, or
# under DESTDIR/PREFIX for a package; the desktop's caches are refreshed for a real install.
PREFIX ?= /usr/local
DESTDIR ?=

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then \
		gtk-update-icon-cache -q -t "$(PREFIX)/share/icons/hicolor" 2>/dev/null || true; \
		update-desktop-database -q "$(PREFIX)/share/applications" 2>/dev/null || true; \
	fi

uninstall: configure
	DESTDIR="$(DESTDIR)" cmake -DCMAKE_INSTALL_PREFIX="$(PREFIX)" -P $(BUILD_DIR)/uninstall.cmake

# Robustness: the whole test suite under the address and undefined-behaviour sanitizers,
# and bounded runs of the fuzz targets (FUZZ_SECONDS each, clang with libFuzzer).
SANITIZE_JOBS ?= $(JOBS)
FUZZ_SECONDS ?= 60
.PHONY: test-sanitize fuzz

test-sanitize: setup
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_GTK=OFF \
		-DCORVANE_SANITIZE=address,undefined >/dev/null
	@cmake --build build-asan -j $(SANITIZE_JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir build-asan --output-on-failure -j $(SANITIZE_JOBS)

fuzz:
	@scripts/setup.sh fuzz
	@scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)
