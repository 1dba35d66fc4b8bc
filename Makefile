# Quick start: `make play` runs the game, `make test` builds and runs every test.
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE   := build/release
ASAN      := build/asan
PLAY_ARGS ?=

.PHONY: play test test-release test-all bench fuzz deps configure-release configure-asan build-asan build-release clean gallery web serve-web test-web

deps:
	@scripts/install-deps

# The optimised build is clang's, the sanitizer build GCC's: each compiler's errors and each
# optimiser's view of undefined behaviour are seen on every change, with no third build.
RELEASE_CC  ?= clang
RELEASE_CXX ?= clang++
configure-release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=$(RELEASE_CC) -DCMAKE_CXX_COMPILER=$(RELEASE_CXX) >/dev/null

configure-asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUSHI_SANITIZE=ON >/dev/null

build-asan: configure-asan
	@cmake --build $(ASAN) -j $(JOBS)

# A window when a display exists; else the bot plays a round as a new player would (a seed that
# visits every kitchen), prints what happened and leaves a picture of each scene.
PLAY_SEED ?= 7
play: configure-release
	@cmake --build $(RELEASE) -j $(JOBS) --target sushi-lane
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(RELEASE)/sushi-lane $(PLAY_ARGS); \
	else \
	  rm -rf build/play-data build/screenshots; \
	  echo "sushi-lane: no display; the bot plays a round headless (every tap in build/play.log)"; \
	  $(RELEASE)/sushi-lane --headless --autoplay --seed $(PLAY_SEED) --data-dir build/play-data \
	    --screenshots build/screenshots $(PLAY_ARGS) > build/play.log 2>&1; rc=$$?; \
	  grep -E '^(Round summary|Play-through|Scenes visited|Screenshots):' build/play.log; \
	  [ $$rc -eq 0 ] || tail -n 20 build/play.log; exit $$rc; \
	fi

# Every scene at 16:9 and 4:3 into docs/gallery, the pictures the README shows.
gallery: configure-release
	@cmake --build $(RELEASE) -j $(JOBS) --target sushi-lane
	@scripts/gallery $(RELEASE)/sushi-lane docs/gallery

test: build-asan
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The same suite in the optimised clang build: what the sanitizers hide (uninitialised reads the
# optimiser exploits, a freed address reused, code that is only slow or racy at full speed) shows
# here. The whole suite, not a chosen part: unoptimised-only tests would be a guess, and without
# the sanitizers it runs in a fraction of the sanitizer pass's time (the build is the cost).
build-release: configure-release
	@cmake --build $(RELEASE) -j $(JOBS)

test-release: build-release
	@cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-all: test test-release

bench: configure-release
	@cmake --build $(RELEASE) -j $(JOBS) --target benchmarks
	@for b in $(RELEASE)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

# Every parser's libFuzzer target for FUZZ_SECONDS each (clang, ASan+UBSan); new crashes are kept.
FUZZ      := build/fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUSHI_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@scripts/fuzz $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The browser build (Debian's emscripten): build/web/ holds the page, the program and its content.
# The libraries are built once from Debian's sources (build/web-deps); the content is the
# sanitizer tree's bake, whose program also draws the browser test's reference picture.
WEB       := build/web
WEB_BUILD := build/web-build
WEB_PORT  ?= 8038
web: configure-asan
	@cmake --build $(ASAN) -j $(JOBS) --target bake_content sushi-lane
	@scripts/web/install-deps
	@JOBS=$(JOBS) scripts/web/build-deps
	@. scripts/web/env.sh && emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DSUSHI_WEB_RESOURCES=$(CURDIR)/$(ASAN)/resources -DSUSHI_WEB_OUT=$(CURDIR)/$(WEB) \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" >/dev/null
	@. scripts/web/env.sh && cmake --build $(WEB_BUILD) -j $(JOBS) --target sushi-lane web_seams_test
	@rm -rf $(WEB)/content && cp -r $(ASAN)/content-server $(WEB)/content
	@echo "web: $(WEB)/ is ready (make serve-web)"

serve-web:
	@[ -f $(WEB)/sushi-lane.wasm ] || $(MAKE) web
	@web/serve.py --dir $(WEB) --port $(WEB_PORT)

# Plays a round in headless chromium and checks what survives a reload; skips (with a line
# saying why) when emscripten or chromium is missing.
test-web:
	@scripts/web/test-web

clean:
	rm -rf build
