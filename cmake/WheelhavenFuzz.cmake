# The fuzz build: with clang and WHEELHAVEN_FUZZ on, every library is compiled with libFuzzer's
# coverage hooks and AddressSanitizer and UndefinedBehaviorSanitizer, and fuzz/ adds one program
# per input format. Any other compiler, or a clang without libFuzzer, skips fuzz/ with a message
# and leaves the build as it is.
set(WHEELHAVEN_FUZZ_ENABLED OFF)
if(NOT WHEELHAVEN_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "WHEELHAVEN_FUZZ: the fuzz targets need clang's libFuzzer and the compiler is "
                  "${CMAKE_CXX_COMPILER_ID}; skipping fuzz/ (configure with CC=clang CXX=clang++, "
                  "as scripts/fuzz does)")
  return()
endif()

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles(
  "#include <cstddef>
   #include <cstdint>
   extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }"
  WHEELHAVEN_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT WHEELHAVEN_HAVE_LIBFUZZER)
  message(WARNING "WHEELHAVEN_FUZZ: clang cannot link -fsanitize=fuzzer (Debian ships libFuzzer "
                  "in libclang-rt-dev; scripts/install-deps installs it); skipping fuzz/")
  return()
endif()

set(WHEELHAVEN_FUZZ_ENABLED ON)
# Every report ends the run, and libFuzzer saves the input that made it. The check of calls
# through mistyped function pointers is left out: clang 14 cannot emit it for a coroutine built
# with coverage hooks ("Cannot represent a difference across sections").
set(fuzz_sanitize -fsanitize=address,undefined -fno-sanitize=function
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${fuzz_sanitize})
add_link_options(${fuzz_sanitize})
message(STATUS "WHEELHAVEN_FUZZ: building the libFuzzer targets of fuzz/")
