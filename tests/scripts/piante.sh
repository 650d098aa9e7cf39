# Sourced by the checks' own tests: plants the cases of the arrays `refused` ("file|text|what the
# report says", "" for a file that only sets a case up) and `passed` ("file|text") at the end of
# their files in "$work/tree" (the text through printf %b), then judges the check's output.
# pianta_tutti: plants every case, keeping each one's lines, and lists the files planted in `piantati`.
# murate BUILD: the walled window libraries of the build, in `murate`: those whose include tree
# (BUILD/include/LIBRARY, laid out by CMake from scripts/layers.txt) holds the shared windows and
# not the data layer; a failure (added to `failures`) when the two every build has are not among them.
# giudica OUT PREFIX: each refused case reported at one of its own lines with its text, no passed
# one at any; a report is a line "PREFIXfile:line: ...". Adds the failures to `failures`.

murate() {
    local tree
    murate=()
    for tree in "$1"/include/*; do
        [ -d "$tree/shared/finestre" ] && [ ! -e "$tree/platform/dao" ] && murate+=("$(basename "$tree")")
    done
    if [[ " ${murate[*]} " != *" shared_finestre "* || " ${murate[*]} " != *" tables "* ]]; then
        echo "FAIL: the walled libraries not found in $1/include (found: ${murate[*]:-none})"
        failures=$((failures + 1))
    fi
}

plant() {
    local file=$1 text=$2 path="$work/tree/$1" n=0 k
    [ -f "$path" ] && n=$(wc -l <"$path")
    mkdir -p "$(dirname "$path")"
    printf '%b\n' "$text" >>"$path"
    k=$(printf '%b\n' "$text" | wc -l)
    REPLY="$file $((n + 1)) $((n + k))"
}

pianta_tutti() {
    local c file line expected
    refused_at=()
    passed_at=()
    piantati=()
    for c in "${refused[@]}"; do
        IFS='|' read -r file line expected <<<"$c"
        plant "$file" "$line"
        refused_at+=("$REPLY")
        piantati+=("$file")
    done
    for c in "${passed[@]}"; do
        IFS='|' read -r file line <<<"$c"
        plant "$file" "$line"
        passed_at+=("$REPLY")
        piantati+=("$file")
    done
}

# The reports of OUT at the lines FIRST..LAST of FILE, in REPLY.
reports_at() {
    local out=$1 prefix=$2 file=$3 first=$4 last=$5
    REPLY=$(awk -v f="$prefix$file:" -v a="$first" -v b="$last" \
        'index($0, f) == 1 { n = substr($0, length(f) + 1) + 0; if (n >= a && n <= b) print }' <<<"$out")
}

giudica() {
    local out=$1 prefix=$2 i file line expected first last
    for i in "${!refused[@]}"; do
        IFS='|' read -r file line expected <<<"${refused[$i]}"
        [ -n "$expected" ] || continue # a file that only sets the case up
        read -r file first last <<<"${refused_at[$i]}"
        reports_at "$out" "$prefix" "$file" "$first" "$last"
        if ! grep -qF "$expected" <<<"$REPLY"; then
            echo "FAIL: $file + '$line' (lines $first-$last): expected a report with '$expected'; got:"
            echo "${REPLY:-nothing at those lines}"
            failures=$((failures + 1))
        fi
    done
    for i in "${!passed[@]}"; do
        IFS='|' read -r file line <<<"${passed[$i]}"
        read -r file first last <<<"${passed_at[$i]}"
        reports_at "$out" "$prefix" "$file" "$first" "$last"
        if [ -n "$REPLY" ]; then
            echo "FAIL: $file + '$line' (lines $first-$last) refused:"
            echo "$REPLY"
            failures=$((failures + 1))
        fi
    done
}
