# Treadfire: `make run` plays (headless when there is no display), `make test` builds and tests.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
RUN_ARGS ?=
SCREENSHOTS_DIR ?= $(BUILD)/screenshots

.PHONY: deps configure build run test unit-asan soak fuzz bench clean format screenshots

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Playing needs the game alone, not the tests and benchmarks that `make test` builds.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target treadfire
	@scripts/run-game $(BUILD)/app/treadfire $(RUN_ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory unit-asan

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTF_SANITIZE=ON -DTF_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

# The store crash test at length: 1,000 SIGKILLs of the headless game mid-session (`make test`
# runs 100 of them). SEED=n repeats a run.
SOAK_KILLS ?= 1000
soak: build
	@$(BUILD)/tests/store_crash_driver --bin $(BUILD)/app/treadfire --work $(BUILD)/soak --kills $(SOAK_KILLS) \
	  $(if $(SEED),--seed $(SEED),)

# libFuzzer targets for every parser of outside input, built with clang in their own build dir and
# run FUZZ_SECONDS each on the seeds in fuzz/corpus (new inputs are kept in build-fuzz/corpus).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= xml_document_fuzz picture_decode_fuzz scenario_parse_fuzz tuning_fuzz xp_tables_fuzz notification_fuzz
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DTF_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for target in $(FUZZ_TARGETS); do \
	  name=$${target%_fuzz}; mkdir -p $(FUZZ_BUILD)/corpus/$$name $(FUZZ_BUILD)/findings; \
	  echo "== $$target, $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$name- $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

# One PNG per screen of the game (scripts/screenshots/*.scenario), drawn on a virtual X server.
screenshots: build
	@scripts/make-screenshots $(SCREENSHOTS_DIR) $(BUILD)/app/treadfire

# Without a display the start-up benchmark's window opens on a virtual X server, so the windowed
# start-up figures are printed too.
bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; \
	  if [ "$${b##*/}" = startup_bench ] && [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	    xvfb-run -a -s "-screen 0 1280x720x24" $$b --benchmark_min_time=0.2; \
	  else $$b --benchmark_min_time=0.2; fi; \
	done

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
