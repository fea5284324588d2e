# Warnings and sanitizers live on one INTERFACE target that every target of ours links, so that
# third-party code and the compiler's own checks are never touched by our flags.
option(QUILLMERE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(QUILLMERE_ENABLE_ASAN "Build with AddressSanitizer" OFF)
option(QUILLMERE_ENABLE_UBSAN "Build with UndefinedBehaviorSanitizer" OFF)

add_library(quillmere_options INTERFACE)
target_compile_options(quillmere_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(QUILLMERE_WARNINGS_AS_ERRORS)
  target_compile_options(quillmere_options INTERFACE -Werror)
endif()

set(sanitizers "")
if(QUILLMERE_ENABLE_ASAN)
  list(APPEND sanitizers address)
endif()
if(QUILLMERE_ENABLE_UBSAN)
  list(APPEND sanitizers undefined)
endif()
if(sanitizers)
  list(JOIN sanitizers "," sanitizer_list)
  target_compile_options(quillmere_options INTERFACE
    -fsanitize=${sanitizer_list} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(quillmere_options INTERFACE -fsanitize=${sanitizer_list})
  # Lets a test leave out what would take many minutes under the sanitizers.
  target_compile_definitions(quillmere_options INTERFACE QUILLMERE_SANITIZED)
endif()

# Fuzz builds instrument every library of ours for libFuzzer's coverage, not only the targets.
if(QUILLMERE_BUILD_FUZZ)
  target_compile_options(quillmere_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The distribution's hardening flags, as dpkg-buildflags gives them to every Debian package:
# stack protector, _FORTIFY_SOURCE, format checks, RELRO and BIND_NOW (the compiler builds PIE by
# default). The build type keeps choosing optimisation and debugging information. Sanitizer builds
# go without: the sanitizers replace the checked functions themselves.
option(QUILLMERE_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(QUILLMERE_DPKG_BUILDFLAGS dpkg-buildflags)
if(QUILLMERE_HARDENING AND QUILLMERE_DPKG_BUILDFLAGS AND NOT sanitizers)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${QUILLMERE_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9sgz]?|g[0-9]*)$")
    # _FORTIFY_SOURCE works only on optimised code.
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
      list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
    endif()
    set(hardening_${kind} ${flags})
  endforeach()
  target_compile_options(quillmere_options INTERFACE ${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
  target_link_options(quillmere_options INTERFACE ${hardening_LDFLAGS})
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
