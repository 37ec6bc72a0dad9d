#pragma once

#include <cstdio>
#include <cstdlib>

// A property the target checks on every input: a failure stops the run
// (the fuzzer keeps the input as a crash; a replay fails).
#define FUZZ_CHECK(condition)                                                                                               \
    do {                                                                                                                    \
        if (!(condition)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                              \
            std::abort();                                                                                                   \
        }                                                                                                                   \
    } while (0)
