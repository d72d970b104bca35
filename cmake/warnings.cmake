set(QB_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

option(QB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QB_SANITIZE)
    # -O1, the sanitizers' own advice: every check stays, and the bank's code, which the crash
    # explorations run many thousand times, takes a quarter less time than unoptimised. The
    # tests' own code stays unoptimised (see googletest.cmake).
    add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: everything is instrumented for libFuzzer's coverage and checked by the sanitizers;
# only the fuzz targets link libFuzzer's main.
option(QB_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(QB_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
