# Sourced by the scripts that run the tests: what the tests run is the run's own choice, never
# what the caller's shell holds. GoogleTest's variables (a filter, shards, a repeat) and the
# test programs' own (SARVEL_*, DAO_*: a helper process's role, a skip list) are cleared.
while IFS= read -r variabile; do
    case $variabile in
    GTEST_* | SARVEL_* | DAO_*) unset "$variabile" ;;
    esac
done < <(compgen -e)
