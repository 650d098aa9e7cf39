# Prints "file:line: header" for each catch block of the C++ files given that passes the error
# over without a trace: its body (less the catch blocks nested in it) names no trace (SARVEL_ERRORE_*,
# dao::detail::traceSwallowed/traceExpected, a qC* line), no message box, no throw, and does not
# use the error it caught (an error handed on: returned, stored, shown by a caller); naming it only
# to pass it over (Q_UNUSED, a cast to void, std::ignore, an empty if on its number) is no use.
# Comments and the text of literals are blanked first. Used by scripts/layering.sh.

# One line with comments and the inside of string and character literals turned into blanks;
# `inblock` carries a block comment over to the next line.
function clean(s,    out, i, c, n, q) {
    if (!inblock && s !~ /["'\/]/)
        return s
    out = ""
    n = length(s)
    i = 1
    while (i <= n) {
        c = substr(s, i, 1)
        if (inblock) {
            if (c == "*" && substr(s, i + 1, 1) == "/") {
                inblock = 0
                out = out "  "
                i += 2
            } else {
                out = out " "
                i++
            }
            continue
        }
        if (c == "/" && substr(s, i + 1, 1) == "/")
            break
        if (c == "/" && substr(s, i + 1, 1) == "*") {
            inblock = 1
            out = out "  "
            i += 2
            continue
        }
        if (c == "\"" || c == "'") {
            q = c
            out = out c
            i++
            while (i <= n) {
                c = substr(s, i, 1)
                if (c == "\\") {
                    out = out "  "
                    i += 2
                    continue
                }
                if (c == q)
                    break
                out = out " "
                i++
            }
            out = out q
            i++
            continue
        }
        out = out c
        i++
    }
    return out
}

# The name the catch gives the error, "" for none (catch (...), catch (const dao::Error&)).
function caught_name(header,    p, t, nt) {
    p = header
    sub(/^catch[ \t\n]*\(/, "", p)
    sub(/\)[ \t\n]*\{$/, "", p)
    gsub(/[&*]/, " & ", p)
    nt = split(p, t, /[ \t\n]+/)
    # drop the empty ends of the split
    while (nt > 0 && t[nt] == "")
        nt--
    if (nt < 2 || t[nt] == "&" || t[nt] == "...")
        return ""
    if (t[nt] !~ /^[A-Za-z_][A-Za-z0-9_]*$/)
        return ""
    # "const Error": a type alone
    if (nt == 2 && t[1] == "const")
        return ""
    if (t[1] == "" && nt == 3 && t[2] == "const")
        return ""
    return t[nt]
}

# The body less what names the error only to pass it over: Q_UNUSED(e), (void)e,
# static_cast<void>(e) (each also on a call of the error, `e.number()`), a dropped `e.number();`,
# `[[maybe_unused]]`, std::ignore = e, an `if` with an empty branch (`if (e.number() == N) {}`),
# a `switch` that does nothing (`switch (e.number()) { default: break; }`) and a local read from the
# error that is itself only passed over (`const int n = e.number(); (void)n;`).
function unused(b, name, depth_,    ws, out, i, n, depth, c, j, call) {
    ws = "[ \t\n]*"
    gsub(/\[\[[ \t\n]*maybe_unused[ \t\n]*\]\]/, " ", b)
    # A call on the error whose result is dropped: `e.number();`, and inside the forms below.
    call = "(" ws "\\." ws "[A-Za-z_][A-Za-z0-9_]*" ws "\\(" ws "\\))?"
    b = ";" b
    while (match(b, "[;{}]" ws name ws "\\." ws "[A-Za-z_][A-Za-z0-9_]*" ws "\\(" ws "\\)" ws ";"))
        b = substr(b, 1, RSTART) " " substr(b, RSTART + RLENGTH)
    b = idle_switches(b)
    if (depth_ < 3)
        b = idle_locals(b, name, depth_)
    gsub("Q_UNUSED" ws "\\(" ws name call ws "\\)", " ", b)
    gsub("\\(" ws "void" ws "\\)" ws "\\(?" ws name call ws "\\)?", " ", b)
    gsub("static_cast" ws "<" ws "void" ws ">" ws "\\(" ws name call ws "\\)", " ", b)
    gsub("(std" ws "::" ws ")?ignore" ws "=" ws name, " ", b)
    # Empty ifs, their conditions included.
    out = ""
    n = length(b)
    i = 1
    while (i <= n) {
        if (substr(b, i, 2) == "if" && substr(b, i - 1, 1) !~ /[A-Za-z0-9_]/ && substr(b, i + 2, 1) !~ /[A-Za-z0-9_]/) {
            j = i + 2
            while (j <= n && substr(b, j, 1) ~ /[ \t\n]/)
                j++
            if (substr(b, j, 1) == "(") {
                depth = 0
                for (; j <= n; j++) {
                    c = substr(b, j, 1)
                    if (c == "(")
                        depth++
                    else if (c == ")" && --depth == 0)
                        break
                }
                j++
                while (j <= n && substr(b, j, 1) ~ /[ \t\n]/)
                    j++
                if (substr(b, j, 1) == ";") {
                    i = j + 1
                    out = out " "
                    continue
                }
                if (substr(b, j, 1) == "{") {
                    c = j + 1
                    while (c <= n && substr(b, c, 1) ~ /[ \t\n;]/)
                        c++
                    if (substr(b, c, 1) == "}") {
                        i = c + 1
                        out = out " "
                        continue
                    }
                }
            }
        }
        out = out substr(b, i, 1)
        i++
    }
    return out
}

FNR == 1 && NR > 1 {
    check(file)
    text = ""
    inblock = 0
}
{
    file = FILENAME
    text = text clean($0) "\n"
}
END {
    if (NR > 0)
        check(file)
}

function check(file,    n, pos, k, s0, open, depth, i, c, start, body_from, body_to, header, j, m, from, body, name, b,
               before, line, h) {
    n = length(text)
    pos = 1
    k = 0
    while (pos <= n && match(substr(text, pos), /catch[ \t\n]*\([^)]*\)[ \t\n]*\{/)) {
        s0 = pos + RSTART - 1
        open = s0 + RLENGTH - 1
        if (s0 > 1 && substr(text, s0 - 1, 1) ~ /[A-Za-z0-9_]/) {
            pos = s0 + 5
            continue
        }
        depth = 1
        i = open + 1
        while (depth > 0 && i <= n) {
            c = substr(text, i, 1)
            if (c == "{")
                depth++
            else if (c == "}")
                depth--
            i++
        }
        k++
        start[k] = s0
        body_from[k] = open + 1
        body_to[k] = i - 2
        header[k] = substr(text, s0, RLENGTH)
        pos = open + 1
    }
    for (j = 1; j <= k; j++) {
        body = ""
        from = body_from[j]
        for (m = j + 1; m <= k; m++) {
            if (start[m] > body_to[j])
                break
            if (start[m] < from)
                continue # inside a nested block already left out
            body = body substr(text, from, start[m] - from)
            from = body_to[m] + 2
        }
        if (from <= body_to[j])
            body = body substr(text, from, body_to[j] - from + 1)
        body = " " body " "
        if (body ~ /[^A-Za-z0-9_](SARVEL_ERRORE_[A-Z]+|traceSwallowed|traceExpected|MsgBox|throw|qC(Debug|Info|Warning|Critical))[^A-Za-z0-9_]/)
            continue
        name = caught_name(header[j])
        if (name != "") {
            b = unused(body, name, 0)
            if (b ~ ("[^A-Za-z0-9_]" name "[^A-Za-z0-9_]"))
                continue
        }
        before = substr(text, 1, start[j])
        line = gsub(/\n/, "\n", before) + 1
        h = header[j]
        gsub(/[ \t\n]+/, " ", h)
        sub(/ ?\{$/, "", h)
        print file ":" line ": " h
    }
}

# `switch (...) { }` with no case but a default that only breaks: left out.
function idle_switches(b,    out, rest, p, q, c, depth, inner, j, n) {
    out = ""
    rest = b
    while (match(rest, /(^|[^A-Za-z0-9_])switch[ \t\n]*\(/)) {
        p = RSTART + RLENGTH - 1
        depth = 0
        n = length(rest)
        for (j = p; j <= n; j++) {
            c = substr(rest, j, 1)
            if (c == "(")
                depth++
            else if (c == ")" && --depth == 0)
                break
        }
        q = j + 1
        while (q <= n && substr(rest, q, 1) ~ /[ \t\n]/)
            q++
        if (substr(rest, q, 1) == "{") {
            depth = 0
            for (j = q; j <= n; j++) {
                c = substr(rest, j, 1)
                if (c == "{")
                    depth++
                else if (c == "}" && --depth == 0)
                    break
            }
            inner = substr(rest, q + 1, j - q - 1)
            gsub(/[ \t\n]+/, "", inner)
            if (inner == "" || inner == "default:" || inner == "default:break;" || inner == "default:;") {
                out = out substr(rest, 1, RSTART) " "
                rest = substr(rest, j + 1)
                continue
            }
        }
        out = out substr(rest, 1, p)
        rest = substr(rest, p + 1)
    }
    return out rest
}

# A statement `TYPE v = ...name...;` whose local v is itself only passed over: left out.
function idle_locals(b, name, depth_,    rest, out, p, s, e, stmt, decl, v, others, k, parts_) {
    out = ""
    rest = b
    while (match(rest, "[^A-Za-z0-9_]" name "[^A-Za-z0-9_]")) {
        p = RSTART
        # The statement around it: from after the last ; { } to the next ;.
        s = p
        while (s > 1 && substr(rest, s - 1, 1) !~ /[;{}]/)
            s--
        e = p
        while (e <= length(rest) && substr(rest, e, 1) != ";")
            e++
        stmt = substr(rest, s, e - s + 1)
        decl = stmt
        sub(/=.*/, "", decl)
        v = ""
        if (stmt ~ /=/ && decl !~ /[()\[\].>-]/ && match(decl, /[A-Za-z_][A-Za-z0-9_]*[ \t\n]*$/)) {
            v = substr(decl, RSTART, RLENGTH)
            gsub(/[ \t\n]/, "", v)
            gsub(/^[ \t\n]+|[ \t\n]+$/, "", decl)
            k = split(decl, parts_, /[ \t\n&*]+/)
        }
        if (v != "" && k >= 2) {
            others = substr(out substr(rest, 1, s - 1), 1) " " substr(rest, e + 1)
            if (unused(others, v, depth_ + 1) !~ ("[^A-Za-z0-9_]" v "[^A-Za-z0-9_]")) {
                out = out substr(rest, 1, s - 1) " "
                rest = substr(rest, e + 1)
                continue
            }
        }
        out = out substr(rest, 1, p + length(name))
        rest = substr(rest, p + length(name) + 1)
    }
    return out rest
}
