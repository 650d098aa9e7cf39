#!/usr/bin/env python3
"""The window rule of scripts/layering.sh: windows reach the data only through their table access.

Prints "file:line: what" for each road to a table in a window file, nothing when there is none.
Every file of src/ is read as the compiler's first pass reads it: comments, string, raw-string and
character literals are told apart (a "/*" or "//" inside a literal is text, never a comment), so
that what follows is read on the code alone, however it is laid out (a declaration wrapped over
lines, a blank before a parenthesis, a definition indented in its namespace).

A window class is a class outside src/platform/ whose bases lead to forms::Form, through any number
of classes between and through the names `using` and `typedef` give them (declared in a header or a
.cpp, with or without alignas or attributes), or a class that holds a control of the form kit (a
forms:: member: a window's menu, MenuTestata). Its files: the file that defines it, the .cpp of the
same name as its header, every file that defines one of its members at namespace scope (the split
files: a constructor alone, a return type on a line of its own, a template's members), and the
files those include that are no header (an .inc, a .cpp).

In a window file it refuses:
  - SQL text, in any case and spacing, in a string or raw string (select, insert, update, delete,
    replace, create, drop, alter, pragma, a WITH ... AS);
  - a dao:: name but dao::Error (also `using namespace dao`, a namespace alias or a macro standing
    for dao, and the dao classes named bare);
  - a call of the data layer's recordset or database: the receiver's type decides, read from its
    declaration (the file, its header, the headers these include): a dao type, a table or database
    handle (shared::TabellaDati, shared::ArchivioDati), or an `auto` whose start gives no type is
    refused; another type passes (`w->close()` on a QWidget, `f->seek(0)` on a QFile). A receiver
    whose declaration is not found is refused for the names only the data layer has, and after "->"
    for the names it shares;
  - a column read by subscript of a recordset ((*rs)[name], r["CAMPO"] on a recordset reference);
  - a member pointer to a recordset's or database's function.
Usage: python3 scripts/windows.py ROOT
"""

import bisect
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
src = os.path.join(root, "src")

# Comments, literals and numbers (a digit separator is no character literal), in the order the
# compiler reads them.
LEX = re.compile(
    r"""(?=[/"'.\duULR])(?:(?P<line>//[^\n]*)
      | (?P<block>/\*.*?(?:\*/|\Z))
      | (?P<raw>(?<![\w])(?:u8|[uUL])?R"(?P<delim>[^()\\\s"]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
      | (?P<str>(?:(?<![\w])(?:u8|[uUL]))?"(?P<strbody>(?:\\.|[^"\\\n])*)")
      | (?P<num>(?<![\w])\.?\d(?:[eEpP][+-]|'?[\w.])*)
      | (?P<chr>(?:(?<![\w])(?:u8|[uUL]))?'(?:\\.|[^'\\\n])*'))""",
    re.S | re.X,
)
ESCAPE = re.compile(r"\\(.)", re.S)
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "v": "\v", "f": "\f"}


def blank(text):
    return re.sub(r"[^\n]", " ", text)


class Source:
    """One file: its code with comments and literal contents blanked, its literals, its lines."""

    def __init__(self, path):
        self.path = path
        self.rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            self.text = f.read()
        parts = []
        self.literals = []  # (start, end, decoded text)
        last = 0
        for m in LEX.finditer(self.text):
            kind = m.lastgroup
            if kind in ("num", "delim", "rawbody", "strbody"):
                continue
            parts.append(self.text[last : m.start()])
            whole = m.group(0)
            if kind in ("line", "block"):
                parts.append(blank(whole))
            elif kind == "raw":
                body = m.group("rawbody")
                self.literals.append((m.start(), m.end(), body))
                parts.append('"' + blank(whole[1:-1]) + '"')
            elif kind == "str":
                body = ESCAPE.sub(lambda e: ESCAPES.get(e.group(1), e.group(1)), m.group("strbody"))
                self.literals.append((m.start(), m.end(), body))
                parts.append('"' + blank(whole[1:-1]) + '"')
            else:
                parts.append("'" + blank(whole[1:-1]) + "'")
            last = m.end()
        parts.append(self.text[last:])
        # A line continued by a backslash reads on, as in a macro over several lines.
        self.code = re.sub(r"\\\n", " \n", "".join(parts))
        self.newlines = [m.start() for m in re.finditer("\n", self.text)]
        self._scope = None

    def line(self, pos):
        return bisect.bisect_left(self.newlines, pos) + 1

    def includes(self):
        out = []
        for m in re.finditer(r'^[ \t]*#[ \t]*include[ \t]*"([^"\n]+)"', self.text, re.M):
            if self.code[m.start() : m.start(1)].strip().startswith("#"):
                out.append(m.group(1))
        return out

    def namespace_scope(self, pos):
        """True when pos is outside every brace but a namespace's (or extern "C"'s) and every
        parenthesis: where a member of a class is defined."""
        if self._scope is None:
            points, states = [0], [True]
            stack = []
            parens = 0
            for m in re.finditer(r"[{}()]", self.code):
                c = m.group(0)
                if c == "{":
                    before = self.code[max(0, m.start() - 200) : m.start()]
                    stack.append(bool(re.search(r'(\bnamespace(\s+[\w:]+)?|\bextern\s*"\s*")\s*$', before)))
                elif c == "}":
                    if stack:
                        stack.pop()
                elif c == "(":
                    parens += 1
                elif parens:
                    parens -= 1
                points.append(m.end())
                states.append(parens == 0 and all(stack))
            self._scope = (points, states)
        points, states = self._scope
        return states[bisect.bisect_right(points, pos) - 1]


sources = {}


def source(path):
    path = os.path.normpath(path)
    if path not in sources:
        sources[path] = Source(path)
    return sources[path]


all_files = []
for folder, dirs, files in os.walk(src):
    dirs.sort()
    for name in sorted(files):
        all_files.append(os.path.normpath(os.path.join(folder, name)))
platform = os.path.join(src, "platform") + os.sep


def resolve_include(including, name):
    for base in (os.path.dirname(including), src):
        p = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(p):
            return p
    return None


TEMPLATE_ARGS = r"<(?:[^<>;{}]|<(?:[^<>;{}]|<[^<>;{}]*>)*>)*>"


def strip_templates(text):
    while True:
        stripped = re.sub(r"<[^<>]*>", "", text)
        if stripped == text:
            return text
        text = stripped


def last_name(text):
    names = re.findall(r"[A-Za-z_]\w*", strip_templates(text))
    return names[-1] if names else ""


# 1. The classes, their bases and the names `using` and `typedef` give to classes.
CLASS = re.compile(
    r"(class|struct)\s+((?:alignas\s*\((?:[^()]|\([^()]*\))*\)\s*|\[\[[^\[\]]*\]\]\s*|[A-Z][A-Z0-9_]+\s+)*)"
    r"([A-Za-z_]\w*)\s*(?:final\s*)?(:(?!:)[^;{}]*)?\{"
)
ALIAS = re.compile(r"using\s+([A-Za-z_]\w*)\s*=\s*([^;]+);")
TYPEDEF = re.compile(r"typedef\s+([^;]+?)\s*\b([A-Za-z_]\w*)\s*;")
DAO_ALIAS = re.compile(r"namespace\s+([A-Za-z_]\w*)\s*=\s*(?:::\s*)?dao\s*;")


def words(pattern, code):
    """The matches of a pattern that starts with a word, where that word is not the end of a longer
    one (a pattern that starts with a literal is found fast)."""
    for m in pattern.finditer(code):
        if m.start() == 0 or not (code[m.start() - 1].isalnum() or code[m.start() - 1] == "_"):
            yield m


bases = {}  # class -> set of base names
defined_in = {}  # class -> the files that define a class of that name (outside src/platform)
bodies = []  # (class, file, start, end of its body)
aliases = {}  # name -> the text it stands for
dao_namespaces = {"dao"}
for path in all_files:
    if not path.endswith((".h", ".cpp", ".inc", ".hpp", ".ipp", ".cxx")):
        continue
    s = source(path)
    code = s.code
    for m in words(CLASS, code):
        if re.search(r"\benum\s*$", code[max(0, m.start() - 20) : m.start()]):
            continue
        name = m.group(3)
        listed = bases.setdefault(name, set())
        if m.group(4):
            for part in strip_templates(m.group(4)[1:]).split(","):
                base = last_name(re.sub(r"\b(public|protected|private|virtual)\b", " ", part))
                if base:
                    listed.add(base)
        if not path.startswith(platform):
            defined_in.setdefault(name, [])
            if path not in defined_in[name]:
                defined_in[name].append(path)
            depth, i = 1, m.end()
            while depth and i < len(code):
                if code[i] == "{":
                    depth += 1
                elif code[i] == "}":
                    depth -= 1
                i += 1
            bodies.append((name, path, m.end(), i))
    for m in words(ALIAS, code):
        aliases[m.group(1)] = m.group(2)
    for m in words(TYPEDEF, code):
        aliases[m.group(2)] = m.group(1)
    for m in words(DAO_ALIAS, code):
        dao_namespaces.add(m.group(1))


def class_of(name, seen=()):
    """The class a name stands for through `using` and `typedef`."""
    if name in aliases and name not in seen:
        return class_of(last_name(aliases[name]), seen + (name,))
    return name


window = {"Form"}
grown = True
while grown:
    grown = False
    for name, listed in bases.items():
        if name not in window and any(class_of(b) in window for b in listed):
            window.add(name)
            grown = True
# A class that holds a control of the form kit is part of a window's screen.
for name, path, start, end in bodies:
    if name not in window and re.search(r"(?:^|[;{}:])\s*forms\s*::\s*[A-Z]\w*\s*[&*]?\s*\w+\s*[{;=]", source(path).code[start:end]):
        window.add(name)
window_classes = sorted(c for c in window if c in defined_in)

# 2. The window files.
window_files = set()
for name in window_classes:
    for path in defined_in[name]:
        window_files.add(path)
        if path.endswith(".h") and os.path.isfile(path[:-2] + ".cpp"):
            window_files.add(path[:-2] + ".cpp")
names = set(window_classes)
qualified = re.compile(r"(?<![\w.>])([A-Za-z_]\w*)\s*(" + TEMPLATE_ARGS + r")?\s*$")
after_colons = re.compile(r"\s*(?:~\s*)?(?:operator\b|[A-Za-z_]\w*)\s*[(={;\[]")
for path in all_files:
    if path.startswith(platform) or path in window_files:
        continue
    s = source(path)
    code = s.code
    at = code.find("::")
    while at >= 0:
        m = qualified.search(code, max(0, at - 120), at)
        if m and m.group(1) in names and after_colons.match(code, at + 2):
            if not re.search(r"(->|\.)\s*$", code[max(0, m.start() - 5) : m.start()]) and s.namespace_scope(m.start()):
                window_files.add(path)
                break
        at = code.find("::", at + 2)
todo = sorted(window_files)
while todo:
    path = todo.pop()
    for name in source(path).includes():
        if name.endswith((".h", ".hpp", ".hh")):
            continue
        inc = resolve_include(path, name)
        if inc and inc not in window_files and not inc.startswith(platform):
            window_files.add(inc)
            todo.append(inc)

# 3. The roads.
SQL = re.compile(
    r"^\s*(?:(?:select|insert|update|delete|replace|create|drop|alter|pragma)(?:\s|$)|with\s+(?:recursive\s+)?\w+\s*(?:\([^)]*\)\s*)?as\s*\()",
    re.I,
)
# The functions of the data layer's recordset, database and workspace: those no other class of the
# program has, and those it shares with Qt and the standard library.
DAO_ONLY = set(
    "execute openTable openSnapshot openDatabase readRows setIndex seek noMatch moveFirst moveLast moveNext "
    "movePrevious bof eof recordCount setBookmark lastModified fieldCount fieldNames field addNew cancelUpdate "
    "deleteRow editMode beginTrans commitTrans transactionLevel tableNames hasTable fieldType fieldSize "
    "ensureWalkIndex ensureContainsIndex walkIndex containsIndex containsMatch containsCandidates recordsAffected "
    "releaseAllLocks setBusyTimeout setWaitNotice".split()
)
DAO_ARROW = set("update edit close isOpen name index bookmark rollback".split())
DAO_SHARED = DAO_ARROW | set("commit path serial alias".split())
DAO_CALLS = DAO_ONLY | DAO_SHARED
DAO_TYPES = set("Recordset Database Workspace Transaction TextRow TabellaDati ArchivioDati".split())
NOT_TYPES = set(
    "return new delete throw case goto else do sizeof operator typename class struct enum union using namespace "
    "public private protected if while for switch co_return co_yield co_await emit and or not".split()
)
DECL_BEFORE = re.compile(r"(?:^|[;{}(,:<>]|\b(?:const|static|constexpr|inline|mutable|volatile|thread_local|extern|typename))\s*$")
TYPE = (
    r"(?:(?:::\s*)?[A-Za-z_]\w*\s*(?:" + TEMPLATE_ARGS + r")?\s*::\s*)*[A-Za-z_]\w*\s*(?:" + TEMPLATE_ARGS + r")?"
)


def dao_type(text, seen=()):
    """Whether a type's text names the data layer's classes or a handle of them."""
    for ns in dao_namespaces:
        if re.search(r"(?<![\w])" + ns + r"\s*::", text):
            return True
    for name in re.findall(r"[A-Za-z_]\w*", text):
        if name in DAO_TYPES:
            return True
        if name in aliases and name not in seen and dao_type(aliases[name], seen + (name,)):
            return True
    return False


related_cache = {}


def related(path):
    if path not in related_cache:
        related_cache[path] = related_files(path)
    return related_cache[path]


def related_files(path):
    """The files a declaration used in `path` may be in: the file, its header and what these
    include from src/, two levels down."""
    out = [path]
    if path.endswith(".cpp") and os.path.isfile(path[:-4] + ".h"):
        out.append(path[:-4] + ".h")
    level = list(out)
    for _ in range(2):
        nxt = []
        for p in level:
            for name in source(p).includes():
                inc = resolve_include(p, name)
                if inc and inc not in out:
                    out.append(inc)
                    nxt.append(inc)
        level = nxt
    return out


BEFORE_NAME = re.compile(r"(" + TYPE + r")((?:\s*\bconst\b)?\s*[*&]*\s*(?:\bconst\b\s*[*&]*\s*)*)$")
found_cache = {}


def declarations(path, name):
    """The declarations of `name` in a file: (start, type, the character after the name, end)."""
    key = (path, name)
    if key in found_cache:
        return found_cache[key]
    code = source(path).code
    found = []
    for u in re.finditer(re.escape(name) + r"\b\s*([=;,)\[{(:])", code):
        if u.start() and (code[u.start() - 1].isalnum() or code[u.start() - 1] in "_.>"):
            continue
        window_text = code[max(0, u.start() - 120) : u.start()]
        if not re.search(r"[\w>]\s*[*&]*\s*$", window_text):
            continue
        m = BEFORE_NAME.search(window_text)
        if not m:
            continue
        t = m.group(1)
        if last_name(t) in NOT_TYPES or not (m.group(2).strip() or re.search(r"\s$", m.group(1) + m.group(2))):
            continue
        start = u.start() - len(window_text) + m.start()
        if not DECL_BEFORE.search(code[max(0, start - 30) : start]):
            continue
        found.append((start, t, u.group(1), u.end()))
    found_cache[key] = found
    return found


def declared_type(files, name, pos, depth=0):
    """What declares `name` seen from pos of files[0]: "dao", "honest", "unknown" (an auto with no
    telling start) or None when no declaration is found."""
    if depth > 4 or name in NOT_TYPES:
        return None
    if name == "this":
        return "honest"
    for i, path in enumerate(files):
        code = source(path).code
        found = declarations(path, name)
        if not found:
            continue
        if i == 0:
            before = [f for f in found if f[0] < pos]
            start, t, after, end = before[-1] if before else found[0]
        else:
            start, t, after, end = found[0]
        if re.fullmatch(r"\s*(auto|decltype)\b.*", t, re.S):
            if after == ":" and re.search(r"\bfor\s*\(\s*$", code[max(0, start - 40) : start]):
                # A range-for: the type of the range's first element, or of the range.
                rest = code[end:]
                m = re.match(r"\s*\{\s*&?\s*([A-Za-z_]\w*)", rest) or re.match(r"\s*\*?\s*([A-Za-z_]\w*)\s*\)", rest)
                if not m:
                    return "unknown"
                own = [path] + [f for f in files if f != path]
                return declared_type(own, m.group(1), end, depth + 1) or "unknown"
            if after != "=":
                return "unknown"
            init = code[end : code.find(";", end)].strip()
            return type_of_start(files, path, init, end, depth + 1)
        return "dao" if dao_type(t) else "honest"
    return None


def type_of_start(files, path, init, pos, depth):
    """The type an `auto` takes from its initialiser, as far as its start tells."""
    m = re.match(r"new\s+(" + TYPE + r")", init) or re.match(
        r"(?:[\w:]*\b(?:qobject_cast|findChild|static_cast|dynamic_cast|reinterpret_cast|make_unique|make_shared))\s*<\s*("
        + TYPE
        + r")",
        init,
    )
    if m:
        return "dao" if dao_type(m.group(1)) else "honest"
    m = re.fullmatch(r"[*&(\s]*([A-Za-z_]\w*)(?:\s*(?:\.|->)\s*get\s*\(\s*\))?[)\s]*", init)
    if m:
        own = [path] + [f for f in files if f != path]
        return declared_type(own, m.group(1), pos, depth) or "unknown"
    m = re.fullmatch(r"(" + TYPE + r")\s*[({].*", init, re.S)
    if m and re.match(r"[A-Z]|\w+::", m.group(1)) and not re.search(r"\b[a-z]\w*\s*$", m.group(1)):
        return "dao" if dao_type(m.group(1)) else "honest"
    return "unknown"


def receiver(code, pos):
    """The receiver before the "." or "->" at pos: ("name", identifier), ("call", None) for a call's
    result or an element, or ("other", None)."""
    i = pos - 1
    while i >= 0 and code[i].isspace():
        i -= 1
    if i < 0:
        return ("other", None)
    if code[i] == ")":
        depth, j = 0, i
        while j >= 0:
            if code[j] == ")":
                depth += 1
            elif code[j] == "(":
                depth -= 1
                if depth == 0:
                    break
            j -= 1
        inner = code[j + 1 : i]
        k = j - 1
        while k >= 0 and code[k].isspace():
            k -= 1
        if k >= 0 and (code[k].isalnum() or code[k] in "_>]"):
            return ("call", None)
        m = re.fullmatch(r"\s*\*?\s*(?:[\w:]+\s*(?:\.|->)\s*)*([A-Za-z_]\w*)\s*", inner)
        return ("name", m.group(1)) if m else ("other", None)
    if code[i] == "]":
        return ("call", None)
    m = re.search(r"([A-Za-z_]\w*)$", code[max(0, i - 80) : i + 1])
    return ("name", m.group(1)) if m else ("other", None)


def roads(path):
    s = source(path)
    code = s.code
    out = []

    def report(pos, what):
        out.append((s.line(pos), what))

    # SQL text: each literal, and each run of literals that the compiler joins.
    lits = s.literals
    for i, (start, end, body) in enumerate(lits):
        joined = body
        j = i
        while j + 1 < len(lits) and not code[lits[j][1] : lits[j + 1][0]].strip():
            j += 1
            joined += lits[j][2]
        if SQL.search(body) or (i == 0 or code[lits[i - 1][1] : start].strip()) and SQL.search(joined):
            report(start, "a window runs SQL itself (move it to its table-access code)")
    # dao:: names, dao standing under another name, dao's classes named bare.
    names = "|".join(sorted(dao_namespaces))
    for m in words(re.compile(r"(?:" + names + r")\s*::\s*([A-Za-z_]\w*)"), code):
        if m.group(1) != "Error":
            report(m.start(), "a window names dao:: (move the read or write to its table-access code)")
    for pattern in (
        r"using\s+namespace\s+(?:::\s*)?(?:" + names + r")\b",
        r"namespace\s+\w+\s*=\s*(?:::\s*)?(?:" + names + r")\b",
        r"#\s*define\s+\w+\s+(?:::\s*)?(?:" + names + r")\b",
    ):
        for m in words(re.compile(pattern), code):
            report(m.start(), "a window names dao:: (move the read or write to its table-access code)")
    for m in words(re.compile(r"(Recordset|Database|Workspace|Transaction|TextRow)\b(?!\s*::)"), code):
        if not re.search(r"(::|\.|->)\s*$", code[max(0, m.start() - 5) : m.start()]):
            report(m.start(), "a window names a dao class (move the read or write to its table-access code)")
    files = None

    def kind(name, pos):
        nonlocal files
        if files is None:
            files = related(path)
        return declared_type(files, name, pos)

    calls = "a window calls a recordset or database itself (move it to its table-access code)"
    # Calls: the receiver's type decides.
    for m in re.finditer(r"(\.|->)\s*([A-Za-z_]\w*)\s*\(", code):
        fn = m.group(2)
        if fn not in DAO_CALLS:
            continue
        what, name = receiver(code, m.start())
        k = kind(name, m.start()) if what == "name" else None
        if k == "honest":
            continue
        if k in ("dao", "unknown") or fn in DAO_ONLY or (m.group(1) == "->" and fn in DAO_ARROW):
            report(m.start(), calls)
    # Columns by subscript.
    for m in re.finditer(r"\(\s*\*\s*(?:[\w:]+\s*(?:\.|->)\s*)*([A-Za-z_]\w*)\s*\)\s*\[", code):
        if kind(m.group(1), m.start()) != "honest":
            report(m.start(), calls)
    for m in re.finditer(r"\[", code):
        n = re.search(r"(?<![\w.>:])([A-Za-z_]\w*)\s*$", code[max(0, m.start() - 60) : m.start()])
        if n and n.group(1) not in NOT_TYPES and kind(n.group(1), m.start()) == "dao":
            report(m.start(), calls)
    # Member pointers.
    for m in re.finditer(r"::\s*(" + "|".join(sorted(DAO_CALLS)) + r")\b", code):
        p = re.search(r"&\s*(" + TYPE + r")\s*$", code[max(0, m.start() - 120) : m.start()])
        if p and dao_type(p.group(1)):
            report(m.start(), calls)
    return sorted(set(out))


for path in sorted(window_files):
    for line, what in roads(path):
        print(f"{source(path).rel}:{line}: {what}")
if "--list" in sys.argv:
    for name in window_classes:
        print("class", name, *(os.path.relpath(p, root) for p in defined_in[name]), file=sys.stderr)
    for path in sorted(window_files):
        print("file", os.path.relpath(path, root), file=sys.stderr)
