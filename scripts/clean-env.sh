# Sourced by the scripts that run the tests: what the tests run is the run's own choice, never
# what the caller's shell holds. Cleared: GoogleTest's variables (a filter, shards, a repeat), the
# test programs' own (SARVEL_*, DAO_*: a helper process's role, a skip list), the sanitizers'
# options (an exit status of 0 on a finding), Qt's (logging rules that hide a warning a test reads,
# a platform), CTest's and CMake's, and the compiler's and linker's (flags such as -w, include and
# library paths, a preloaded library).
while IFS= read -r variabile; do
    case $variabile in
    GTEST_* | SARVEL_* | DAO_* | TEST_PREMATURE_EXIT_FILE | *SAN_OPTIONS | QT_* | QML_* | CTEST_* | CMAKE_* | \
        CC | CXX | CPP | CFLAGS | CXXFLAGS | CPPFLAGS | LDFLAGS | LDLIBS | CPATH | C_INCLUDE_PATH | \
        CPLUS_INCLUDE_PATH | LIBRARY_PATH | GCC_* | COMPILER_PATH | LD_PRELOAD | MAKEFLAGS | NINJA_STATUS)
        unset "$variabile"
        ;;
    esac
done < <(compgen -e)
# What a configure resets in a build folder's cache (the values a run relies on are given again by
# each script): flags cached by hand (CMAKE_CXX_FLAGS=-w silences -Werror) and a program that would
# run the tests in their place (CMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/true passes them all).
# shellcheck disable=SC2034
cache_reset=(-DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_STATIC_LINKER_FLAGS=
    -DCMAKE_SHARED_LINKER_FLAGS= -DCMAKE_MODULE_LINKER_FLAGS= -U CMAKE_CROSSCOMPILING_EMULATOR
    -U CMAKE_CXX_COMPILER_LAUNCHER -U CMAKE_CXX_CLANG_TIDY -U CMAKE_CXX_CPPCHECK)
