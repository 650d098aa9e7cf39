# The window classes of the headers given: a class whose bases lead, one after another, to
# forms::Form (EditorRecord, ManutenzioneRecord, GestioneCodiciSu<...>, shared::FinestraElenco).
# Prints "header class" for each.
{
    if (match($0, /(class|struct)[ \t]+[A-Za-z_][A-Za-z_0-9]*([ \t]+final)?[ \t]*:[ \t]*[^{;]*/) == 0)
        next
    decl = substr($0, RSTART, RLENGTH)
    name = decl
    sub(/^(class|struct)[ \t]+/, "", name)
    sub(/[^A-Za-z_0-9].*/, "", name)
    rest = decl
    sub(/^[^:]*:/, "", rest)
    while (gsub(/<[^<>]*>/, "", rest)) { }
    n = split(rest, parts, ",")
    for (i = 1; i <= n; i++) {
        base = parts[i]
        gsub(/(public|protected|private|virtual)[ \t]/, "", base)
        gsub(/[ \t]/, "", base)
        sub(/.*::/, "", base)
        bases[name] = bases[name] " " base
    }
    header[name] = FILENAME
}
END {
    window["Form"] = 1
    do {
        grown = 0
        for (c in bases) {
            if (c in window) continue
            m = split(bases[c], list, " ")
            for (j = 1; j <= m; j++)
                if (list[j] in window) {
                    window[c] = 1
                    grown = 1
                    break
                }
        }
    } while (grown)
    for (c in window)
        if (c in header) print header[c], c
}
