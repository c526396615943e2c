# Compiler flags of a fuzzing build: every library is instrumented for
# libFuzzer's coverage and built with AddressSanitizer and
# UndefinedBehaviorSanitizer (undefined behaviour stops the run).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "OLVEK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
