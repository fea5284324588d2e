#pragma once
// Compiles part of a file for instruction sets the rest of the program may not assume, so that the
// library as a whole stays plain x86-64 and picks its forms at run time:
//
//     QUILLMERE_TARGET_PUSH("avx2,gfni")
//     ... kernels, called only once the CPU is known to run these instructions ...
//     QUILLMERE_TARGET_POP
//
// GCC and clang spell "compile what follows for these instructions" differently; these two
// macros are the one place that knows both. Headers of intrinsics may be included before or inside
// the region.
//
// The region also silences -Wuninitialized (with GCC, -Wmaybe-uninitialized too): GCC 12's AVX-512
// intrinsics start some results (shifts, for one) from a deliberately undefined register, which
// its flow analysis reports as uninitialized once they are inlined into a kernel.

#define QUILLMERE_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define QUILLMERE_TARGET_PUSH(features)                                                            \
    QUILLMERE_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function)) \
    QUILLMERE_PRAGMA(GCC diagnostic push)                                                          \
    QUILLMERE_PRAGMA(GCC diagnostic ignored "-Wuninitialized")
#define QUILLMERE_TARGET_POP             \
    QUILLMERE_PRAGMA(GCC diagnostic pop) \
    QUILLMERE_PRAGMA(clang attribute pop)
#else
#define QUILLMERE_TARGET_PUSH(features)                        \
    QUILLMERE_PRAGMA(GCC push_options)                         \
    QUILLMERE_PRAGMA(GCC target(features))                     \
    QUILLMERE_PRAGMA(GCC diagnostic push)                      \
    QUILLMERE_PRAGMA(GCC diagnostic ignored "-Wuninitialized") \
    QUILLMERE_PRAGMA(GCC diagnostic ignored "-Wmaybe-uninitialized")
#define QUILLMERE_TARGET_POP             \
    QUILLMERE_PRAGMA(GCC diagnostic pop) \
    QUILLMERE_PRAGMA(GCC pop_options)
#endif
