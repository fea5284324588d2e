#pragma once
// Marks a fuzz target's own oracle code, which goes without coverage: it branches as the code
// under test does, so its coverage would teach the fuzzer nothing, and tracing it byte by byte
// took much of every run.
#define ORACLE __attribute__((no_sanitize("coverage")))
