# Two commands on a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps bench bench-startup sanitize format clean

# On a desktop: Tralune itself. Without one: the demo on a virtual display, with its pictures.
run: build
	@scripts/run-demo $(BUILD)/src/app/tralune $(BUILD)/demo-screenshots

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Start-up time to the tray, idle memory, CPU and wake-ups of the GUI on a virtual display.
bench-startup: build
	bench/startup-idle.sh $(BUILD)/src/app/tralune

# Suites under sanitizers, each in its own build tree: `make sanitize SANITIZE=address|thread`.
SANITIZE ?= address
sanitize: deps
	cmake -S . -B $(BUILD)-$(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALUNE_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS)
	cmake --build $(BUILD)-$(SANITIZE) -j $(JOBS)
	cd $(BUILD)-$(SANITIZE) && ctest --output-on-failure -j $(JOBS) -LE bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-address $(BUILD)-thread
