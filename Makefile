# Thin wrapper over the CMake presets.
.PHONY: test deps run native windows fuzz fuzz-build bench deb dist dist-test

FUZZERS = fuzz_set_text fuzz_scan fuzz_settings fuzz_literal_scan fuzz_font_reader \
  fuzz_user_glyphs fuzz_utf8_scan
# Seconds each fuzzer runs, in `make test` as in `make fuzz`.
FUZZ_SECONDS = 30

test: deps native windows fuzz dist-test

deps:
	tools/install-deps test

native:
	cmake --workflow --preset native

windows:
	cmake --workflow --preset windows

# The Windows program under Wine on this display, started in the current directory, which
# keeps its Glyfor.ini. Its Wine prefix is build/wine, made on first use with a proportional
# Japanese system font (tools/wine-run).
run:
	@[ -n "$$DISPLAY" ] || { echo "make run: no display to show the window on (DISPLAY is empty)" >&2; exit 1; }
	tools/install-deps run
	cmake --preset windows
	cmake --build --preset windows --target glyfor
	tools/wine-run --display build/windows/glyfor.exe

# glyfor-cli as a Debian package in dist/, from an optimised native build of what it ships
# alone: no Windows toolchain, no tests.
deb:
	tools/install-deps deb
	cmake --preset release
	cmake --build --preset release --target deb-contents
	cpack --preset deb
	rm -rf dist/_CPack_Packages

# The packages in dist/: the Debian package, and the Windows programs as a zip, with the
# window probe that its test opens the window with; the Windows test suite is not built.
dist: deps deb
	cmake --preset windows
	cmake --build --preset windows --target glyfor glyfor-cli window_probe
	cpack --preset zip
	rm -rf dist/_CPack_Packages

# Unpacks both packages and runs what they install.
dist-test: dist
	ctest --preset packages

# Each fuzzer keeps its corpus in build/fuzz/corpus; a finding stops make with an error and
# leaves the input as build/fuzz/<fuzzer>-crash-*.
fuzz: fuzz-build
	@set -e; for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$f; \
	  echo "$$f: $(FUZZ_SECONDS) s"; \
	  build/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/$$f- build/fuzz/corpus/$$f 2>build/fuzz/$$f.log \
	    || { tail -n 40 build/fuzz/$$f.log; exit 1; }; \
	  grep -E '^(Done|stat::number_of_executed_units)' build/fuzz/$$f.log; \
	done

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(FUZZERS)
	mkdir -p build/fuzz/corpus/fuzz_settings
	{ printf '\000'; cat tests/golden/settings.ini; } >build/fuzz/corpus/fuzz_settings/golden
	cp tests/fuzz_corpus/fuzz_settings/* build/fuzz/corpus/fuzz_settings/
	mkdir -p build/fuzz/corpus/fuzz_literal_scan
	cp tests/fixtures/literals.c build/fuzz/corpus/fuzz_literal_scan/fixture
	mkdir -p build/fuzz/corpus/fuzz_utf8_scan
	{ printf '\001\002\003\004\000'; iconv -f CP932 -t UTF-8 tests/fixtures/literals.c; } \
	  >build/fuzz/corpus/fuzz_utf8_scan/fixture
	mkdir -p build/fuzz/corpus/fuzz_font_reader
	cp tests/golden/sparse_49.inc tests/golden/sparse_49_ccrl_signed.inc \
	  tests/fuzz_corpus/fuzz_font_reader/*.inc build/fuzz/corpus/fuzz_font_reader/
	mkdir -p build/fuzz/corpus/fuzz_user_glyphs
	cp tests/fuzz_corpus/fuzz_user_glyphs/*.bdf build/fuzz/corpus/fuzz_user_glyphs/

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	build/bench/benchmarks
