# Builds that look for faults: each belongs in a build directory of its own
# (`make sanitize`, `make fuzz`).
option(STARTGRID_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(STARTGRID_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)

if(STARTGRID_SANITIZE)
    # Any report ends the process, so a test or fuzz run fails on the first one.
    set(STARTGRID_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${STARTGRID_SANITIZE_FLAGS})
    add_link_options(${STARTGRID_SANITIZE_FLAGS})
    # Reads past a vector's size but within its capacity count as overflows too.
    add_compile_definitions(_GLIBCXX_SANITIZE_VECTOR)
endif()

if(STARTGRID_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "STARTGRID_FUZZ needs clang (libFuzzer), e.g. CXX=clang++-16 CC=clang-16")
    endif()
    # Coverage for the fuzzer in every library; the fuzz targets add the driver.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
