# Warnings and sanitizer builds shared by every target of the project.
set(LUM_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan + UBSan) or 'thread' (TSan)")
set_property(CACHE LUM_SANITIZE PROPERTY STRINGS "" address thread)

add_library(lum_options INTERFACE)
target_compile_options(lum_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wcast-align -Wnull-dereference -Wformat=2
  # g++ 12 reports members left out of designated initializers even when they have default values.
  -Wno-missing-field-initializers)
# CI's normal build (scripts/build.sh normal) turns warnings into errors for our code; it stays off by
# default so that building from source with another compiler or version never fails on a new warning.
option(LUM_WERROR "Treat compiler warnings in LUM's own code as errors" OFF)
if(LUM_WERROR)
  target_compile_options(lum_options INTERFACE -Werror)
endif()

# The clang build (scripts/build.sh clang) checks the lock annotations (platform/thread_annotations.h) with
# clang's Thread Safety Analysis; with LUM_WERROR its findings are errors.
option(LUM_THREAD_SAFETY "Check the lock annotations with clang's -Wthread-safety" OFF)
if(LUM_THREAD_SAFETY)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUM_THREAD_SAFETY needs clang")
  endif()
  target_compile_options(lum_options INTERFACE -Wthread-safety)
endif()

if(LUM_SANITIZE STREQUAL "address")
  set(_lum_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(LUM_SANITIZE STREQUAL "thread")
  set(_lum_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT LUM_SANITIZE STREQUAL "")
  message(FATAL_ERROR "LUM_SANITIZE must be empty, 'address' or 'thread'")
endif()
# Fuzz builds (clang, scripts/fuzz.sh) give libFuzzer coverage of every object; fuzz/ links the targets.
option(LUM_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)
if(LUM_FUZZ)
  list(APPEND _lum_san -fsanitize=fuzzer-no-link)
endif()
if(_lum_san)
  # Applied globally so that every object, including test framework glue, is instrumented alike.
  add_compile_options(${_lum_san})
  add_link_options(${_lum_san})
endif()
