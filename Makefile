# The two set-up commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# A compiler warning fails the build; WERROR=OFF to look past one.
WERROR ?= ON
# The sanitizer and fuzzing build (clang), and how long each fuzz target runs.
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60

.PHONY: deps configure build test run bench install clean sanitize fuzz soak

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARTGRID_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -LE soak

sanitize: deps
	@JOBS=$(JOBS) bash scripts/sanitize.sh $(SANITIZE_BUILD)

fuzz: deps
	@JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_SECONDS) $(SANITIZE_BUILD)

soak: build
	@cd $(BUILD) && ctest --output-on-failure -L soak

run: build
	@bash scripts/run.sh $(BUILD)

bench: build
	@bash scripts/bench.sh $(BUILD)

install: build
	@cmake --install $(BUILD)

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD)
