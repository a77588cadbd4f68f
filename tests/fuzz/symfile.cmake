# libFuzzer harness for the symbol-file reader; included by CMakeLists.txt here
# when PELK_FUZZ is ON (the units it reaches are instrumented there). One core:
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DPELK_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_symfile -j2
#   mkdir -p build-fuzz/symcorpus && cp tests/fuzz/symfile_seeds/* build-fuzz/symcorpus/
#   build-fuzz/tests/fuzz/fuzz_symfile build-fuzz/symcorpus -max_total_time=600 -timeout=10 -rss_limit_mb=2048
#
# Each input is imported by a module U under the name it starts with, after
# two fixed valid files (A and L) whose types it may describe again; U then
# re-exports a variable of every type and every constant it found, so the
# writer and the fingerprints run over whatever the reader accepted. The seeds
# are the symbol files of the end-to-end scenarios and the inputs of past
# findings.
add_executable(fuzz_symfile "${CMAKE_CURRENT_LIST_DIR}/symfile_fuzz.cpp")
target_compile_options(fuzz_symfile PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
target_link_options(fuzz_symfile PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_symfile PRIVATE pelk_OPV pelk_OPC pelk_OPT pelk_OPS pelk_OPM)
