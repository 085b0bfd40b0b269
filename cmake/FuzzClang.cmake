# Finds a clang++ of any version whose libFuzzer runtime is installed, for the fuzz tests, and sets
# IH_FUZZ_CLANGXX to it (empty when there is none; the fuzz tests are then left out, and one line
# says so). Newer versions are tried first; plain clang++ last.
set(IH_FUZZ_CLANGXX "")
file(GLOB _ih_versioned_clangs /usr/bin/clang++-[0-9]*)
list(SORT _ih_versioned_clangs COMPARE NATURAL ORDER DESCENDING)
find_program(_ih_plain_clang clang++)
set(_ih_candidates ${_ih_versioned_clangs})
if(_ih_plain_clang)
  list(APPEND _ih_candidates ${_ih_plain_clang})
endif()
set(_ih_probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/ih_fuzz_probe)
file(MAKE_DIRECTORY ${_ih_probe_dir})
file(WRITE ${_ih_probe_dir}/probe.cpp
     "#include <cstddef>\n#include <cstdint>\n"
     "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
foreach(_ih_clang IN LISTS _ih_candidates)
  execute_process(COMMAND ${_ih_clang} -fsanitize=fuzzer,address,undefined ${_ih_probe_dir}/probe.cpp
                          -o ${_ih_probe_dir}/probe
                  RESULT_VARIABLE _ih_rc OUTPUT_QUIET ERROR_QUIET)
  if(_ih_rc EQUAL 0)
    set(IH_FUZZ_CLANGXX ${_ih_clang})
    break()
  endif()
endforeach()
if(IH_FUZZ_CLANGXX)
  message(STATUS "Fuzz tests: ${IH_FUZZ_CLANGXX}")
else()
  message(STATUS "Fuzz tests skipped: no clang++ with its fuzzer runtime (Debian: clang-N and libclang-rt-N-dev)")
endif()
