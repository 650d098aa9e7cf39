# Sourced by the scripts that run the tests, before they change folder (it may run the caller again
# as "$0"): what the tests run is the run's own choice, never what the caller's shell holds.
# The shell itself first: functions the caller exported (`ctest(){ return 0; }; export -f ctest`
# would stand in for CTest), a file BASH_ENV or ENV names (read by every non-interactive bash
# before its first line: functions, aliases, options of its own) and options handed down in
# SHELLOPTS or BASHOPTS. Where any is there, the script runs again under a bash started without
# them, every function dropped first so that none reaches it (the script's own are made after).
# Builtins named as such: a function of the caller's may carry a builtin's name.
if [[ -n "${BASH_ENV+set}${ENV+set}$(builtin declare -Fx)" ]] ||
    [[ "$(builtin declare -p SHELLOPTS BASHOPTS 2>/dev/null)" =~ declare\ -[a-z]*x ]]; then
    while IFS= builtin read -r funzione; do
        builtin unset -f "$funzione"
    done < <(builtin compgen -A function)
    builtin exec /usr/bin/env -u BASH_ENV -u ENV -u SHELLOPTS -u BASHOPTS "$BASH" "$0" "$@"
fi
builtin unalias -a
# Then the variables: GoogleTest's (a filter, GTEST_* or TESTBRIDGE_TEST_ONLY, which GoogleTest
# reads as its filter; shards, a repeat), the test programs' own (SARVEL_*, DAO_*: a helper
# process's role, a skip list), the sanitizers' options (an exit status of 0 on a finding), Qt's
# (logging rules that hide a warning a test reads, a platform), CTest's and CMake's, and the
# compiler's and linker's (flags such as -w, include and library paths, a preloaded library).
while IFS= read -r variabile; do
    case $variabile in
    GTEST_* | TESTBRIDGE_* | SARVEL_* | DAO_* | TEST_PREMATURE_EXIT_FILE | *SAN_OPTIONS | QT_* | QML_* | CTEST_* | \
        CMAKE_* | CC | CXX | CPP | CFLAGS | CXXFLAGS | CPPFLAGS | LDFLAGS | LDLIBS | CPATH | C_INCLUDE_PATH | \
        CPLUS_INCLUDE_PATH | LIBRARY_PATH | GCC_* | COMPILER_PATH | LD_PRELOAD | MAKEFLAGS | NINJA_STATUS)
        unset "$variabile"
        ;;
    esac
done < <(compgen -e)
# What a configure resets in a build folder's cache (the values a run relies on are given again by
# each script): flags cached by hand (CMAKE_CXX_FLAGS=-w silences -Werror), a program that would
# run the tests in their place (CMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/true passes them all), a
# launcher or tool run in place of, or around, the compiler or the linker
# (CMAKE_CXX_LINKER_LAUNCHER=/bin/true leaves a test executable unlinked, its old copy run), and a
# file of CMake code read into the project (CMAKE_PROJECT_INCLUDE: the rule-launch properties set
# there). -U takes a pattern: every language's variable goes.
# shellcheck disable=SC2034
cache_reset=(-DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_STATIC_LINKER_FLAGS=
    -DCMAKE_SHARED_LINKER_FLAGS= -DCMAKE_MODULE_LINKER_FLAGS= -U CMAKE_CROSSCOMPILING_EMULATOR
    -U 'CMAKE_*_LAUNCHER' -U 'CMAKE_*_CLANG_TIDY' -U 'CMAKE_*_CPPCHECK' -U 'CMAKE_*_CPPLINT'
    -U 'CMAKE_*INCLUDE_WHAT_YOU_USE' -U 'CMAKE_*LINK_WHAT_YOU_USE*' -U 'CMAKE_PROJECT_*INCLUDE*'
    -U CMAKE_USER_MAKE_RULES_OVERRIDE -U 'CMAKE_USER_MAKE_RULES_OVERRIDE_*' -U CMAKE_DISABLE_PRECOMPILE_HEADERS)
