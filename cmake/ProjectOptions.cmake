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
