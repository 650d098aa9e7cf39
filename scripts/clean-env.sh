# Sourced first by the scripts that build, check or run the tests, before they change folder: a run
# starts from an empty environment, whatever the caller's shell holds (a variable, an exported
# function, a BASH_ENV file, options handed down: none is named here, none reaches the run).
#   source clean-env.sh [NAME...] -- "$@"
#       The script runs again, as "$0" with its arguments, under `env -i` with `clean_env`'s
#       variables only, unless it already runs so. NAMEs: the caller's variables the script takes
#       as its input (bench.sh's CPU), kept as they stand.
#   source clean-env.sh --prefix
#       `clean_env` only: a command prefix that runs a program from the clean environment (demo.sh
#       builds so, and starts the program on the caller's desktop).
# `clean_env` holds:
#   PATH     the system's folders (a `ctest`, `cmake`, `python3` or `bash` earlier on the caller's
#            PATH is never run; Python is started with -I, out of reach of the user's site folder);
#   HOME, USER, LOGNAME
#            the account's, from its password entry, not the caller's variables (the program
#            names the user of a lock by USER; Python, run with -I, reads no site folder of it);
#   LANG     C.UTF-8 (the tests set the locale they test);
#   TERM     the caller's: how ninja draws its progress on the terminal, nothing more;
#   CI       "true" when the caller's is set: a case skipped for want of a program fails, the run
#            only made stricter.
# No DISPLAY: the display pass brings its own X server, the other tests run offscreen.
# `clean_configure DIR ARGS...` configures a build folder from a cache that is the run's own (below).

# The caller's functions first (a function may carry a builtin's or a program's name).
while IFS= builtin read -r clean_funzione; do
    builtin unset -f "$clean_funzione"
done < <(builtin compgen -A function)
builtin unalias -a

clean_user=$UID
clean_home=/
IFS=: builtin read -r clean_user _ _ _ _ clean_home _ < <(/usr/bin/env -i /usr/bin/getent passwd "$UID") || true
clean_env=(/usr/bin/env -i PATH=/usr/bin:/bin:/usr/sbin:/sbin "HOME=$clean_home" "USER=$clean_user"
    "LOGNAME=$clean_user" LANG=C.UTF-8)
[[ "$(builtin declare -p TERM 2>/dev/null)" != "declare -x "* ]] || clean_env+=("TERM=$TERM")
[ -z "${CI:-}" ] || clean_env+=(CI=true)

if [ "${1-}" != --prefix ]; then
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        [ -z "${!1+set}" ] || clean_env+=("$1=${!1}")
        builtin shift
    done
    if [ "${1-}" != -- ]; then
        echo "clean-env.sh: usage: source clean-env.sh [NAME...] -- \"\$@\"" >&2
        builtin exit 2
    fi
    builtin shift
    # The environment this bash was started with, as the kernel holds it (a name no shell variable
    # can carry included), against `clean_env`'s: the same but for what bash sets itself.
    declare -A clean_voluto=()
    for clean_v in "${clean_env[@]:2}"; do
        clean_voluto["$clean_v"]=1
    done
    clean_uguale=true
    clean_n=0
    if ! [ -r /proc/$$/environ ]; then
        echo "clean-env.sh: /proc/$$/environ cannot be read: the environment cannot be checked" >&2
        builtin exit 2
    fi
    while IFS= builtin read -r -d '' clean_v; do
        case ${clean_v%%=*} in PWD | OLDPWD | SHLVL | _) continue ;; esac
        if [ -z "${clean_voluto["$clean_v"]+set}" ]; then
            clean_uguale=false
            break
        fi
        clean_n=$((clean_n + 1))
    done </proc/$$/environ
    [ "$clean_n" -eq ${#clean_voluto[@]} ] || clean_uguale=false
    $clean_uguale || builtin exec "${clean_env[@]}" /bin/bash "$0" "$@"
    builtin unset clean_voluto clean_uguale clean_n clean_v
fi
builtin unset clean_funzione

# `clean_configure DIR ARGS...`: configures the build folder DIR (cmake -S . -B DIR -G Ninja ARGS)
# from a cache that is the run's own. The cache a configure of the run leaves is kept aside
# (DIR/CMakeFiles/CMakeCache.run); a cache that is not that copy (an entry given by hand, a GUI, a
# preset, another compiler: `CMAKE_CXX_LINK_EXECUTABLE=/bin/true` would leave a test executable
# unlinked, its old copy run) is dropped with the compilers it found, and the configure starts
# afresh. What the build made stays: a configure that gives the same options builds nothing again.
clean_configure() {
    local dir=${1:?build folder}
    shift
    if ! cmp -s "$dir/CMakeCache.txt" "$dir/CMakeFiles/CMakeCache.run"; then
        rm -rf -- "$dir/CMakeCache.txt" "$dir"/CMakeFiles/[0-9]*.[0-9]*
    fi
    rm -f -- "$dir/CMakeFiles/CMakeCache.run"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null && cp -- "$dir/CMakeCache.txt" "$dir/CMakeFiles/CMakeCache.run"
}
