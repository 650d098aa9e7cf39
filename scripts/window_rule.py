#!/usr/bin/env python3
"""The window rule, read from the compiler's view: a window never reaches the data layer.

Parses the program's own translation units with libclang, with the flags the build gives them
(BUILD/compile_commands.json, written by CMake), and prints "file:line: what" for each road to the
data in a window file; nothing when there is none. Exit 0 either way, 2 when it cannot run.

A window class is a class of src/ whose bases (any depth, a base's template arguments included)
lead to forms::Form, or that holds a control of the form kit (a member whose type, through
pointers, references, arrays and template arguments, is a control, container or menu of the kit
in src/platform/forms). Its files:
the file that defines it, the file of each of its members and friends defined out of the class,
the .cpp of the same name as its header, and the files those include that are no header.

In a window file it refuses:
  - a use of any declaration of the data layer (src/platform/dao): a call, a member, a type, a
    member pointer, a macro that expands to one (dao::Error, the error the table access throws, may
    be named and asked its number and text, not made);
  - a call the compiler leaves unresolved (a template's dependent call) by a name only the data
    layer's recordset, database or workspace has;
  - SQL text in the literals of one statement or declaration, however joined (adjacent literals,
    concatenation, .arg), and a write to the SQL text of a table-access reader (a member `sql`);
  - anywhere in src/ outside the data layer: a use of sqlite3 or QtSql.
What it cannot see: a road built at run time from data (a table name read from a file), code in a
branch the preprocessor leaves out, and a template's dependent call by a name the data layer
shares with other classes (update, close, ...), resolved only where the template is used.

Usage: window_rule.py BUILD [--root ROOT] [--only FILE ...] [--jobs N] [--list]
  ROOT: a copy of the tree the build was configured from (its files are read in place of the
  build's); --only: parse only the translation units holding these files (a test's plants).
"""

import glob
import json
import multiprocessing
import os
import re
import shlex
import sys
import tempfile

try:
    import clang.cindex as ci
except ImportError:  # pragma: no cover
    sys.path.append("/usr/lib/python3/dist-packages")
    import clang.cindex as ci

K = ci.CursorKind

# Names only the data layer's recordset, database and workspace have (no Qt or standard class has
# them): a dependent call by one of these in a window is refused unresolved.
DAO_ONLY = set(
    "execute openTable openSnapshot openDatabase readRows setIndex noMatch moveFirst moveLast moveNext "
    "movePrevious bof eof recordCount setBookmark lastModified fieldCount fieldNames addNew cancelUpdate "
    "deleteRow editMode beginTrans commitTrans transactionLevel tableNames hasTable fieldType fieldSize "
    "ensureWalkIndex ensureContainsIndex walkIndex containsIndex containsMatch containsCandidates recordsAffected "
    "releaseAllLocks setBusyTimeout setWaitNotice".split()
)

# SQL in the literals of one statement: a statement's own shape, wherever it starts.
SQL = [
    re.compile(p, re.I)
    for p in (
        r"\binsert\s+(?:or\s+\w+\s+)?into\b",
        r"\breplace\s+into\b",
        r"\bdelete\s+from\b",
        r"\bupdate\s+\S+\s+set\b",
        r"\b(?:create|drop)\s+(?:temp(?:orary)?\s+|unique\s+|virtual\s+)?(?:table|index|view|trigger)\b",
        r"\balter\s+table\b",
        r"\bpragma\s+\w",
        r"\b(?:attach|detach)\s+(?:database\b|[?':])",
        r"\bvalues\s*\(",
        r"^\s*(?:begin|commit|rollback|end|savepoint|release|vacuum|reindex|analyze)"
        r"(?:\s+(?:immediate|exclusive|deferred|transaction)\b|\s*;?\s*$)",
        r"\bwith\s+(?:recursive\s+)?\w+\s*(?:\([^)]*\)\s*)?as\s*\(",
        r"^\s*select\s+[\w*]",
        r"\bselect\b[\s\S]*\bfrom\b",
        r"\bfrom\s+\S+\s+where\b",
    )
]

CALLS = "a window calls the data layer itself"
NAMES = "a window names the data layer"
HINT = " (move the read or write to its table-access code)"


def resource_include():
    found = sorted(glob.glob("/usr/lib/llvm-14/lib/clang/*/include"))
    return found[-1] if found else None


class Build:
    def __init__(self, build, root):
        self.build = os.path.abspath(build)
        with open(os.path.join(self.build, "compile_commands.json")) as f:
            entries = json.load(f)
        self.orig = None
        cache = os.path.join(self.build, "CMakeCache.txt")
        with open(cache, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    self.orig = line.split("=", 1)[1].strip()
        self.root = os.path.abspath(root) if root else self.orig
        self.src = os.path.join(self.root, "src")
        self.units = []  # (file, args, covered source files, content or None)
        covered_all = set()
        for e in entries:
            path = e["file"]
            content = None
            if "/Unity/unity_" in path:
                with open(path, encoding="utf-8") as f:
                    content = self.remap(f.read())
                covered = re.findall(r'#include\s+"([^"]+)"', content)
            else:
                covered = [self.remap(path)]
            platform = os.path.join(self.src, "platform") + os.sep
            main = os.path.join(self.src, "main.cpp")
            covered = [
                c for c in covered if c.startswith(self.src + os.sep) and not c.startswith(platform) and c != main
            ]
            if not covered or not self.uses_kit(e):
                continue
            args = self.flags(e)
            self.units.append((path, args, covered, content))
            covered_all.update(covered)
        # Sources the build does not know yet (a file added since it was configured): each alone,
        # with the flags of a unit of its folder.
        for path in sorted(glob.glob(os.path.join(self.src, "**", "*.cpp"), recursive=True)):
            if path in covered_all or path.startswith(os.path.join(self.src, "platform") + os.sep):
                continue
            folder = os.path.dirname(path)
            for unit in self.units:
                if any(os.path.dirname(c) == folder for c in unit[2]):
                    self.units.append((path, unit[1], [path], None))
                    break

    def remap(self, text):
        if self.orig and self.root != self.orig:
            return text.replace(self.orig + "/", self.root + "/")
        return text

    def flags(self, entry):
        args = entry.get("arguments") or shlex.split(entry["command"])
        out = []
        skip = False
        for a in args[1:]:
            if skip:
                skip = False
                continue
            if a in ("-o", "-c"):
                skip = True
                continue
            if a.startswith(("-W", "-O", "-f")) or a == entry["file"]:
                continue
            # A library's include tree links its folders of the configured tree: read the checked
            # tree's own src/ instead (the include rule is checked apart).
            if a.startswith("-I") and "/include/" in a and a.startswith("-I" + self.build):
                out.append("-I" + self.src)
                continue
            out.append(self.remap(a))
        return out

    def uses_kit(self, entry):
        # A library whose include path cannot reach the form kit holds no window.
        for a in entry.get("arguments") or shlex.split(entry["command"]):
            if a.startswith("-I" + self.build) and "/include/" in a:
                return os.path.isdir(os.path.join(a[2:], "platform", "forms"))
        return True


COMMON = ["-Wno-everything", "-DQT_NO_DEBUG", "-DNDEBUG"]


class Unit:
    """One translation unit's facts: classes, member and friend definitions, includes, findings."""

    def __init__(self, root):
        self.root = root
        self.src = os.path.join(root, "src")
        self.dao = os.path.join(self.src, "platform", "dao") + os.sep
        self.kit = os.path.join(self.src, "platform", "forms") + os.sep
        self.classes = {}  # usr -> [file, line, name, bases (usr), holds a kit control, kit class]
        self.members = []  # (class usr, file)
        self.friends = []  # (class usr, function usr)
        self.functions = {}  # function usr -> file of its definition
        self.includes = []  # (file, included file)
        self.findings = []  # (file, line, what, everywhere)
        self.sql_fields = set()

    def mine(self, path):
        return path is not None and path.startswith(self.src + os.sep) and not path.startswith(
            os.path.join(self.src, "platform") + os.sep
        )

    @staticmethod
    def file_of(c):
        f = c.location.file
        return os.path.realpath(f.name) if f else None

    def type_usrs(self, t, depth=0):
        out = []
        if depth > 6 or t is None:
            return out
        kind = t.kind
        if kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
            return self.type_usrs(t.get_pointee(), depth + 1)
        if kind in (ci.TypeKind.CONSTANTARRAY, ci.TypeKind.INCOMPLETEARRAY):
            return self.type_usrs(t.element_type, depth + 1)
        decl = t.get_declaration()
        if decl is not None and decl.kind != K.NO_DECL_FOUND:
            if decl.kind in (K.TYPEDEF_DECL, K.TYPE_ALIAS_DECL):
                return self.type_usrs(decl.underlying_typedef_type, depth + 1)
            out.append(decl.get_usr())
            tmpl = ci.conf.lib.clang_getSpecializedCursorTemplate(decl)
            if tmpl is not None and tmpl.kind != K.NO_DECL_FOUND and tmpl.get_usr():
                out.append(tmpl.get_usr())
        n = t.get_num_template_arguments()
        for i in range(max(n, 0)):
            out += self.type_usrs(t.get_template_argument_type(i), depth + 1)
        canon = t.get_canonical()
        if canon != t and depth < 6:
            for u in self.type_usrs(canon, depth + 1):
                if u not in out:
                    out.append(u)
        return out

    def add_class(self, c, path):
        usr = c.get_usr()
        if not usr or usr in self.classes:
            return
        bases = []
        fields = []
        for ch in c.get_children():
            if ch.kind == K.CXX_BASE_SPECIFIER:
                bases += self.type_usrs(ch.type)
                ref = ch.referenced
                if ref is not None:
                    bases.append(ref.get_usr())
            elif ch.kind == K.FIELD_DECL:
                fields += [u for u in self.type_usrs(ch.type) if u.startswith("c:@N@forms@")]
            elif ch.kind == K.FRIEND_DECL:
                for f in ch.get_children():
                    ref = f.referenced if f.kind != K.FUNCTION_DECL else f
                    if ref is not None:
                        self.friends.append((usr, ref.get_usr()))
                        if f.kind == K.FUNCTION_DECL and f.is_definition():
                            self.functions[f.get_usr()] = path
        self.classes[usr] = [path, c.location.line, c.spelling, bases, fields, path.startswith(self.kit)]

    def reached(self, ref):
        """What a referenced declaration is to the rule: 'dao', 'dao-error', 'sqlite' or None."""
        f = ref.location.file
        if f is None:
            return None
        name = f.name
        if "sqlite3" in os.path.basename(name) or "/QtSql/" in name:
            return "sqlite"
        name = os.path.realpath(name)
        if not name.startswith(self.dao):
            return None
        if ref.kind == K.NAMESPACE:
            return "namespace"
        p = ref
        while p is not None and p.kind != K.TRANSLATION_UNIT:
            if p.kind in (K.CLASS_DECL, K.STRUCT_DECL) and p.spelling == "Error":
                return "dao-make" if ref.kind == K.CONSTRUCTOR else "dao-error"
            p = p.semantic_parent
        return "dao"

    def walk_file(self, top, path):
        literals = []

        def flush(line):
            if literals:
                texts = [t for _, t in literals]
                joined = " ".join(texts)
                # QString("%1 FROM %2").arg("DELETE", "X"): the places taken by the literals after.
                for k, t in enumerate(texts):
                    if re.search(r"%[1-9]", t):
                        after = texts[k + 1 :]
                        t = re.sub(
                            r"%([1-9])", lambda m: after[int(m.group(1)) - 1] if int(m.group(1)) <= len(after) else "", t
                        )
                        joined += " " + t
                if any(r.search(joined) for r in SQL) or any(any(r.search(t) for r in SQL) for _, t in literals):
                    self.findings.append((path, literals[0][0], "a window runs SQL itself" + HINT, False))
                literals.clear()

        def visit(c, parent_kind):
            kind = c.kind
            loc = c.location
            line = loc.line
            if kind in (K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION):
                if c.is_definition():
                    self.add_class(c, path)
            elif kind in (K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION, K.FUNCTION_TEMPLATE):
                if c.is_definition():
                    sp = c.semantic_parent
                    if sp is not None and sp.kind in (
                        K.CLASS_DECL,
                        K.STRUCT_DECL,
                        K.CLASS_TEMPLATE,
                        K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION,
                    ):
                        self.members.append((sp.get_usr(), path))
                        canon = sp.canonical
                        if canon is not None:
                            self.members.append((canon.get_usr(), path))
                    else:
                        self.functions[c.get_usr()] = path
            elif kind == K.FUNCTION_DECL and c.is_definition():
                self.functions[c.get_usr()] = path
            elif kind == K.FIELD_DECL and c.spelling.lower() == "sql":
                self.sql_fields.add(c.get_usr())
            if kind in (K.STRING_LITERAL,):
                text = c.spelling
                m = re.match(r'^(?:u8|[uUL])?R"([^(]*)\((.*)\)\1"$', text, re.S)
                if m:
                    body = m.group(2)
                else:
                    body = re.sub(r'(?:u8|[uUL])?"((?:\\.|[^"\\])*)"', r"\1", text)
                    body = re.sub(r"\\([ntrvf])", lambda e: {"n": "\n", "t": "\t"}.get(e.group(1), " "), body)
                    body = re.sub(r"\\(.)", r"\1", body)
                literals.append((line, body))
            elif kind in (K.USING_DIRECTIVE, K.NAMESPACE_ALIAS):
                for ch in c.get_children():
                    if ch.kind == K.NAMESPACE_REF and ch.referenced is not None and self.reached(ch.referenced):
                        self.findings.append((path, line, NAMES + ": namespace dao" + HINT, False))
            ref = None
            if kind in (
                K.CALL_EXPR,
                K.DECL_REF_EXPR,
                K.MEMBER_REF_EXPR,
                K.TYPE_REF,
                K.TEMPLATE_REF,
                K.MEMBER_REF,
                K.OVERLOADED_DECL_REF,
            ):
                ref = c.referenced
                if ref is not None:
                    what = self.reached(ref)
                    if what == "sqlite":
                        self.findings.append((path, line, "sqlite3 or QtSql outside the data layer", True))
                    elif what == "dao":
                        name = ref.spelling
                        p = ref.semantic_parent
                        if p is not None and p.kind in (K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE):
                            name = p.spelling + "::" + name
                        if kind in (K.TYPE_REF, K.TEMPLATE_REF) and what == "dao":
                            self.findings.append((path, line, NAMES + ": dao::" + name + HINT, False))
                        else:
                            self.findings.append((path, line, CALLS + ": dao::" + name + HINT, False))
                elif kind in (K.CALL_EXPR, K.MEMBER_REF_EXPR):
                    # A dependent call in a template: its name, the last token of `t->name`.
                    name = c.spelling
                    if not name and kind == K.MEMBER_REF_EXPR:
                        tokens = list(c.get_tokens())
                        name = tokens[-1].spelling if tokens else ""
                    if name in DAO_ONLY:
                        self.findings.append(
                            (path, line, CALLS + ": " + name + ", a name only the data layer has" + HINT, False)
                        )
            # The SQL text of a table-access reader written: assigned, appended to, changed in place.
            target = None
            if kind == K.CALL_EXPR and c.spelling in ("operator=", "operator+="):
                target = next(iter(c.get_children()), None)
            elif kind == K.MEMBER_REF_EXPR and ref is not None and ref.kind == K.CXX_METHOD:
                if not ref.is_const_method():
                    target = next(iter(c.get_children()), None)
            while target is not None and target.kind == K.UNEXPOSED_EXPR:
                target = next(iter(target.get_children()), None)
            if (
                target is not None
                and target.kind == K.MEMBER_REF_EXPR
                and target.referenced is not None
                and target.referenced.get_usr() in self.sql_fields
            ):
                self.findings.append((path, line, "a window writes the SQL text of a table-access reader" + HINT, False))
            statement = parent_kind == K.COMPOUND_STMT or kind in (K.VAR_DECL, K.FIELD_DECL)
            if statement:
                flush(line)
            for ch in c.get_children():
                visit(ch, kind)
            if statement:
                flush(line)

        visit(top, None)
        flush(0)

    def run(self, index, unit, pch):
        path, args, covered, content = unit
        extra = list(COMMON)
        inc = resource_include()
        if inc:
            extra = ["-isystem", inc] + extra
        if pch:
            extra += ["-include-pch", pch]
        unsaved = [(path, content)] if content is not None else None
        tu = index.parse(path, args=args + extra, unsaved_files=unsaved, options=0)
        errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
        for inc_ in tu.get_includes():
            a = os.path.realpath(inc_.source.name) if inc_.source else None
            b = os.path.realpath(inc_.include.name) if inc_.include else None
            if self.mine(a) and b:
                self.includes.append((a, b))
        for top in tu.cursor.get_children():
            f = self.file_of(top)
            if f is None or not f.startswith(self.src + os.sep):
                continue
            self.walk_file(top, f)
        return [f"{d.location.file}:{d.location.line}: {d.spelling}" for d in errors[:5]]


def pch_for(units, root, folder):
    """A precompiled header of Qt and the standard library for every unit (their flags alike)."""
    args = None
    for u in units:
        if any(a.startswith("-isystem") or a == "-isystem" for a in u[1]):
            args = u[1]
            break
    if args is None:
        return None
    header = os.path.join(folder, "kit.h")
    with open(header, "w") as f:
        f.write(
            "#include <QtWidgets>\n#include <QtPrintSupport>\n#include <memory>\n#include <vector>\n"
            "#include <functional>\n#include <optional>\n#include <map>\n#include <set>\n"
            "#include <algorithm>\n#include <string>\n"
        )
    qt = set()
    for u in units:
        for i, a in enumerate(u[1]):
            if a == "-isystem" and i + 1 < len(u[1]):
                qt.add(u[1][i + 1])
            elif a.startswith("-D") and "QT_" in a:
                qt.add(a)
    flags = [a for a in args if a.startswith("-std")]
    for q in sorted(qt):
        flags += [q] if q.startswith("-D") else ["-isystem", q]
    inc = resource_include()
    if inc:
        flags = ["-isystem", inc] + flags
    index = ci.Index.create()
    tu = index.parse(header, args=["-x", "c++-header"] + flags + COMMON, options=0x02 | 0x10)
    if any(d.severity >= ci.Diagnostic.Error for d in tu.diagnostics):
        return None
    out = os.path.join(folder, "kit.pch")
    tu.save(out)
    return out, flags


def work(job):
    root, unit, pch = job
    u = Unit(root)
    index = ci.Index.create()
    errors = u.run(index, unit, pch)
    return u.classes, u.members, u.friends, u.functions, u.includes, u.findings, errors


def main(argv):
    build = None
    root = None
    only = []
    jobs = os.cpu_count() or 2
    listing = False
    i = 1
    while i < len(argv):
        a = argv[i]
        if a == "--root":
            root = argv[i + 1]
            i += 2
        elif a == "--jobs":
            jobs = int(argv[i + 1])
            i += 2
        elif a == "--list":
            listing = True
            i += 1
        elif a == "--only":
            i += 1
            while i < len(argv) and not argv[i].startswith("--"):
                only.append(argv[i])
                i += 1
        else:
            build = a
            i += 1
    if not build or not os.path.isfile(os.path.join(build, "compile_commands.json")):
        print("window_rule.py: no compile_commands.json in the build folder given", file=sys.stderr)
        return 2
    b = Build(build, root)
    units = b.units
    if only:
        wanted = {os.path.realpath(os.path.join(b.root, o)) for o in only}
        units = [u for u in units if wanted & {os.path.realpath(c) for c in u[2]}]
    with tempfile.TemporaryDirectory() as folder:
        made = pch_for(units, b.root, folder)
        pch = None
        if made:
            pch, flags = made
            # Each unit gets the header's include path and macros too, so that the two agree.
            units = [(p, a + [f for f in flags if f not in a or f == "-isystem"], c, t) for p, a, c, t in units]
        with multiprocessing.Pool(max(1, jobs)) as pool:
            results = pool.map(work, [(b.root, u, pch) for u in units], chunksize=1)
    classes = {}
    members = []
    friends = []
    functions = {}
    includes = []
    findings = []
    failed = []
    for cl, me, fr, fu, inc, fi, err in results:
        for k, v in cl.items():
            classes.setdefault(k, v)
        members += me
        friends += fr
        functions.update(fu)
        includes += inc
        findings += fi
        failed += err
    for e in failed[:10]:
        # clang reads a few C++20 forms otherwise than g++ (aggregate deduction): the rest of the
        # unit is read as usual.
        print(f"window_rule.py: clang does not read: {e}", file=sys.stderr)
    form = "c:@N@forms@S@Form"
    # The kit's controls: forms::Control, a container of controls and a menu, and what derives from them.
    roots = {"c:@N@forms@S@Control", "c:@N@forms@S@Container", "c:@N@forms@S@Menu"}
    window = {}
    controls = {}

    def is_control(usr, seen=()):
        if usr in roots:
            return True
        if usr in controls:
            return controls[usr]
        c = classes.get(usr)
        if c is None or not c[5] or usr in seen:
            return False
        controls[usr] = any(is_control(x, seen + (usr,)) for x in c[3])
        return controls[usr]

    def is_window(usr, seen=()):
        if usr in window:
            return window[usr]
        if usr == form:
            return True
        c = classes.get(usr)
        if c is None or usr in seen:
            return False
        if c[5]:  # the kit's own classes
            return False
        window[usr] = False
        result = any(is_control(x) for x in c[4]) or any(is_window(x, seen + (usr,)) for x in c[3])
        window[usr] = result
        return result

    src = os.path.join(b.root, "src") + os.sep
    platform = os.path.join(b.root, "src", "platform") + os.sep
    windows = sorted(u for u in classes if is_window(u) and classes[u][0].startswith(src))
    files = set()
    for u in windows:
        files.add(classes[u][0])
        base, ext = os.path.splitext(classes[u][0])
        if ext == ".h" and os.path.exists(base + ".cpp"):
            files.add(base + ".cpp")
    wset = set(windows)
    for cls, path in members:
        if cls in wset:
            files.add(path)
    for cls, fn in friends:
        if cls in wset and fn in functions:
            files.add(functions[fn])
    files = {f for f in files if f.startswith(src) and not f.startswith(platform)}
    todo = list(files)
    while todo:
        f = todo.pop()
        for a, inc in includes:
            if a == f and inc.startswith(src) and not inc.endswith((".h", ".hpp", ".hh")) and inc not in files:
                files.add(inc)
                todo.append(inc)
    out = set()
    for path, line, what, everywhere in findings:
        if path.startswith(platform):
            continue
        if everywhere or path in files:
            out.add((os.path.relpath(path, b.root), line, what))
    for rel, line, what in sorted(out):
        print(f"{rel}:{line}: {what}")
    if listing:
        for u in windows:
            print("class", classes[u][2], os.path.relpath(classes[u][0], b.root), file=sys.stderr)
        for f in sorted(files):
            print("file", os.path.relpath(f, b.root), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
