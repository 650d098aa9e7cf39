# Sourced by test.sh, build.sh and demo.sh, after clean-env.sh: `configure_build` configures build/
# as CI builds it, from a cache that is the run's own (clean-env.sh's `clean_configure`), every option the run
# relies on given: optimised as the program is built, without debug information (less to compile
# and link), warnings as errors, the tests' own code at -Og with one precompiled header of Qt and
# GoogleTest for every test executable, every test executable and the benchmarks. The three scripts
# configure it alike, so that one after another builds nothing again.
configure_build() {
    clean_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
        -DSARVEL_WERROR=ON -DSARVEL_TESTS_PER_EXECUTABLE=ON -DSARVEL_BENCH=ON -DSARVEL_UNITY=ON -DSARVEL_PCH=ON \
        -DSARVEL_TEST_OPTIMIZATION=-Og
}
