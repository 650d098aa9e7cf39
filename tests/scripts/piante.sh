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

# The lines of each file planted so far, and the folders made: a plant starts no process (some
# thousand cases; on a loaded machine a process each took minutes).
declare -A piante_righe=() piante_cartelle=()
plant() {
    local file=$1 text=$2 path="$work/tree/$1" n k testo righe
    if [ -z "${piante_righe[$path]+set}" ]; then
        n=0
        if [ -f "$path" ]; then
            mapfile -t righe <"$path"
            n=${#righe[@]}
        fi
        piante_righe[$path]=$n
    fi
    n=${piante_righe[$path]}
    if [ -z "${piante_cartelle[${path%/*}]+set}" ]; then
        mkdir -p "${path%/*}"
        piante_cartelle[${path%/*}]=1
    fi
    printf -v testo '%b\n' "$text"
    printf '%s' "$testo" >>"$path"
    righe=${testo//[!$'\n']/}
    k=${#righe}
    piante_righe[$path]=$((n + k))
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

# Judged in one process: each refused case a report with its text at one of its lines, no passed
# case a report at any (a process a case took minutes on a loaded machine).
giudica() {
    local out=$1 prefix=$2 i file line expected first last casi esito
    casi=$(mktemp)
    for i in "${!refused[@]}"; do
        IFS='|' read -r file line expected <<<"${refused[$i]}"
        [ -n "$expected" ] || continue # a file that only sets the case up
        read -r file first last <<<"${refused_at[$i]}"
        printf 'R\0%s\0%s\0%s\0%s\0%s\0' "$file" "$first" "$last" "$expected" "$line" >>"$casi"
    done
    for i in "${!passed[@]}"; do
        IFS='|' read -r file line <<<"${passed[$i]}"
        read -r file first last <<<"${passed_at[$i]}"
        printf 'P\0%s\0%s\0%s\0\0%s\0' "$file" "$first" "$last" "$line" >>"$casi"
    done
    esito=$(python3 -I -B -c '
import re
import sys
casi, prefix, out = sys.argv[1], sys.argv[2], sys.argv[3]
reports = {}
for r in out.splitlines():
    if not r.startswith(prefix):
        continue
    m = re.match(r"([^:]*):(\d+)", r[len(prefix):])
    if m:
        reports.setdefault(m.group(1), []).append((int(m.group(2)), r))
with open(casi, "rb") as f:
    fields = f.read().decode("utf-8", "replace").split("\0")
failures = 0
for k in range(0, len(fields) - 1, 6):
    kind, file, first, last, expected, line = fields[k : k + 6]
    at = [r for n, r in reports.get(file, []) if int(first) <= n <= int(last)]
    if kind == "R" and not any(expected in r for r in at):
        print("FAIL: %s + %r (lines %s-%s): expected a report with %r; got:" % (file, line, first, last, expected))
        print("\n".join(at) or "nothing at those lines")
        failures += 1
    elif kind == "P" and at:
        print("FAIL: %s + %r (lines %s-%s) refused:" % (file, line, first, last))
        print("\n".join(at))
        failures += 1
print(failures)
' "$casi" "$prefix" "$out")
    rm -f "$casi"
    [ -z "$(sed '$d' <<<"$esito")" ] || sed '$d' <<<"$esito"
    failures=$((failures + $(tail -n 1 <<<"$esito")))
}
