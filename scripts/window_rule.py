#!/usr/bin/env python3
"""What the wall cannot see, read from the compiler's view: SQL text in a window, an error dropped
in a catch block.

The build keeps the windows off the data layer (scripts/layers.txt: a window folder's include tree
holds neither the data layer nor the table access' own headers, so a window reaching them does not
compile). A text is no type: this reads the program's own translation units with libclang, with the
flags the build gives them (BUILD/compile_commands.json, written by CMake), and prints
"file:line: what" for each finding; nothing when there is none. Exit 0 either way, 2 when it cannot
run.

It reads the units of every library of src/. A window file is a file of a walled
window folder (a library whose include tree reaches the shared windows, and so the form kit, and
not the data layer), any file of every folder that tree links from the library's own folder, at any
depth (but a folder that is a library of its own: tables/dati), read from the build's include
trees. A unit of a window library is read through the library's own include tree (for a copy of
the tree, that tree laid anew over the copy), with the build's optimisation level, so that
__has_include and __OPTIMIZE__ answer as for the compiler; in it the rule refuses a file of src/
found past that tree (an absolute path, a path climbing back with "..", however the include is
written) and the engine's header. In a window file it refuses:
  - a declaration in the data layer's namespaces (dao, shared::dati: a class of the layer declared
    by hand, the handles' inside specialised), a function or class definition that the folders no
    window reaches (the "-" folders of the "*" row of scripts/layers.txt) declare too, in any
    namespace, a C linkage block (extern "C") or an asm label
    (a symbol named by hand: the engine's functions reached without their header), assembly (a
    statement or one at namespace scope), a use of the engine's functions or types by name (pasted
    in a macro or not);
  - a preprocessor branch on the compiler's identity (the rule reads with clang, the build is gcc's);
  - SQL text in the literals of one statement or declaration, however joined (adjacent literals,
    concatenation, .arg) or built in a local over several statements;
  - a write to the SQL text of a table-access reader (a member whose name holds "sql", declared
    outside the windows): assigned, appended to, changed in place, or the reader made in braces.
In every file of src/ it refuses a catch block that neither traces, shows, throws nor hands its
error on to what keeps or shows it (the one catch rule: scripts/layering.sh leaves it to this one):
a return, a store outside the block, a branch that acts, a call that returns nothing, a function of
the program's own handed the error itself, or an argument of a call whose result is handed on so;
a result dropped, a local never read, std::ignore, a cast to void, a lambda never run are drops.
A unit clang cannot read whole is a finding, never a pass.
What it cannot see: SQL text built at run time from data (a statement read from a file), code in a
branch the preprocessor leaves out for both compilers, a library the build does not list.

Usage: window_rule.py BUILD [--root ROOT] [--only FILE ...] [--jobs N]
  ROOT: a copy of the tree the build was configured from (its files are read in place of the
  build's, a unit compiled alone as a batch's); --only: parse only the translation units holding
  these files (a test's plants).
  The precompiled header of Qt is kept in BUILD/window-rule (SARVEL_WINDOW_RULE_CACHE: another
  folder, the rule's test).
"""

import ctypes
import functools
import glob
import json
import os
import re
import shlex
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from concurrent.futures.process import BrokenProcessPool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_tree  # noqa: E402

try:
    import clang.cindex as ci
except ImportError:  # pragma: no cover
    sys.path.append("/usr/lib/python3/dist-packages")
    import clang.cindex as ci

K = ci.CursorKind


@functools.lru_cache(maxsize=None)
def real_path(path):
    """The real path of PATH, found once a process (libclang names the same files thousands of
    times in a unit)."""
    return os.path.realpath(path)


# SQL in the literals of one statement: a statement's own shape, wherever it starts.
SQL = [
    re.compile(p, re.I)
    for p in (
        r"\binsert\s+(?:or\s+\w+\s+)?into\b",
        r"\breplace\s+into\b",
        r"\bdelete\s+from\b",
        r"\bupdate\s+(?:or\s+\w+\s+)?\S+\s+set\b",
        r"\bupdate\s+or\s+(?:rollback|abort|replace|fail|ignore)\b",
        r"\b(?:create|drop)\s+(?:temp(?:orary)?\s+|unique\s+|virtual\s+)?(?:table|index|view|trigger)\b",
        r"\balter\s+table\b",
        r"\bpragma\s+\w",
        r"\b(?:attach|detach)\s+(?:database\b|[?':])",
        r"\bvalues\s*\(",
        r"^\s*(?:begin|commit|rollback|end|savepoint|release|vacuum|reindex|analyze)"
        r"\s+(?:immediate|exclusive|deferred|transaction)\b",
        r"\bwith\s+(?:recursive\s+)?\w+\s*(?:\([^)]*\)\s*)?as\s*\(",
        r"^\s*select\s+[\w*]",
        r"\bselect\b[\s\S]*\bfrom\b",
        r"\bfrom\s+\S+\s+where\b",
    )
]
# A statement of one word, as SQL writes it: in capitals (a caption "End" or "Commit" is no SQL).
SQL.append(re.compile(r"^\s*(?:BEGIN|COMMIT|ROLLBACK|VACUUM|REINDEX|ANALYZE)\s*;?\s*$|^\s*(?:SAVEPOINT|RELEASE\s+SAVEPOINT)\s+\w+"))

HINT = " (move the read or write to its table-access code)"
RUNS_SQL = "a window runs SQL itself" + HINT
WRITES_SQL = "a window writes the SQL text of a table-access reader" + HINT
DECLARES_DATA = "a window declares the data layer's own (its namespaces dao or shared::dati, or what only its folders declare)" + HINT
INCLUDES_PAST = "a window's unit includes a file its include tree does not hold (includes are rooted at src/)"
REACHES_ENGINE = "a window reaches the database engine itself (its header, its functions or types)" + HINT
ASKS_COMPILER = "a window's code asks which compiler reads it (this rule reads it as clang, the build as gcc)" + HINT
WRITES_ASM = "a window writes assembly (a symbol of the engine's reached by hand)" + HINT
READ_APART = (
    "the compiler compiles this line and the rule's clang leaves it out (a branch the two decide apart: a macro"
    " one of them predefines, __has_include): write the branch so that both read it alike"
)
READS_PREDEFINED = "a window's code reads a macro the build's compiler predefines (the rule's clang may give it another value, or none)"
INCLUDED_APART = "the compiler includes here a file of src/ the rule's clang does not"
COMPILER_FAILS = "the build's compiler does not preprocess the unit"
DECLARES_C = "a window declares a function by a linkage or a symbol name of its own (the engine's)" + HINT

# A preprocessor branch on the compiler's identity: the rule and the build would read it apart.
COMPILER_BRANCH = re.compile(
    r"^\s*#\s*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b.*\b(?:__clang\w*|__GNU\w*|__llvm__|__INTEL\w*|__VERSION__"
    r"|__has_(?:builtin|attribute|cpp_attribute|feature|extension|warning|declspec_attribute))"
)

# The database engine's names: its headers and the functions and types they declare.
ENGINE = re.compile(r"sqlite3")

# The namespaces of the data layer and of what the handles hold: a window declares nothing in them
# (a class of the layer named by hand, the handles' inside specialised).
DATA_NAMESPACES = ("dao", "shared::dati")


def namespace_of(c):
    """The namespace C is declared in (C itself for a namespace), qualified: "" for the global one."""
    names = []
    p = c if c.kind == K.NAMESPACE else c.semantic_parent
    while p is not None and p.kind != K.TRANSLATION_UNIT:
        if p.kind == K.NAMESPACE:
            names.append(p.spelling)
        p = p.semantic_parent
    return "::".join(reversed(names))

# Traces, messages and throws: a catch block holding one leaves a trace of its error.
TRACES = {
    "SARVEL_ERRORE_ATTESO",
    "SARVEL_ERRORE_IGNORATO",
    "SARVEL_ERRORE_IGNOTO",
    "traceSwallowed",
    "traceExpected",
    "MsgBox",
    "qCDebug",
    "qCInfo",
    "qCWarning",
    "qCCritical",
    "throw",
}
PASSED_OVER = "the error is passed over without a trace (SARVEL_ERRORE_ATTESO or SARVEL_ERRORE_IGNORATO)"
# Operators whose result is still the error's value (a comparison, a sum): read on.
VALUE_OPERATORS = {
    "operator==",
    "operator!=",
    "operator<",
    "operator>",
    "operator<=",
    "operator>=",
    "operator<=>",
    "operator+",
    "operator-",
    "operator!",
    "operator[]",
    "operator&&",
    "operator||",
}
ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "|=", "&=", "^=", "<<=", ">>="}


def resource_include():
    found = sorted(glob.glob("/usr/lib/llvm-14/lib/clang/*/include"))
    return found[-1] if found else None


class Build:
    """The units to read: (file, flags, source files it covers, its text or None, walled)."""

    def __init__(self, build, root, scratch):
        self.build = os.path.abspath(build)
        # A copy of the tree is read through each library's include tree laid anew over it, in
        # SCRATCH; the real folders each tree holds: {tree: (the tree read, its folders)}.
        self.scratch = scratch
        self.trees = {}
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
        # Every file of src/ is read, the data layer's and the program's start too: the catch rule
        # holds in all of them (the window rules only in the window folders).
        self.units = []
        # The build's own command of each unit, without its input and output: {unit: (args, folder)}.
        self.compiler = {}
        covered_all = set()
        # Every library's include tree, and those of the window libraries.
        trees = set()
        walled_trees = set()
        for e in entries:
            tree = self.include_tree(e)
            # A window library: its include path reaches the shared windows (and so the form kit)
            # and not the data layer. For it, the real folders its include tree holds.
            walled = None
            if tree is not None:
                trees.add(tree)
            if (
                tree is not None
                and os.path.isdir(os.path.join(tree, "shared", "finestre"))
                and not os.path.isdir(os.path.join(tree, "platform", "dao"))
            ):
                walled = self.tree_read(tree)[1]
                walled_trees.add(tree)
            # The copy's own file, a unit compiled alone as a batch's files: never the configured
            # tree's.
            path = e["file"]
            content = None
            if "/Unity/unity_" in path:
                with open(path, encoding="utf-8") as f:
                    content = self.remap(f.read())
                covered = re.findall(r'#include\s+"([^"]+)"', content)
            else:
                if self.orig and path.startswith(os.path.join(self.orig, "src") + os.sep):
                    path = self.remap(path)
                covered = [path]
            covered = [c for c in covered if c.startswith(self.src + os.sep)]
            if not covered:
                continue
            self.units.append((path, self.flags(e), covered, content, walled))
            self.compiler[path] = self.compiler_args(e)
            covered_all.update(covered)
        # Sources the build does not know yet (a file added since it was configured): each alone,
        # with the flags of a unit of its folder.
        for path in sorted(glob.glob(os.path.join(self.src, "**", "*.cpp"), recursive=True)):
            if path in covered_all:
                continue
            folder = os.path.dirname(path)
            for unit in self.units:
                if any(os.path.dirname(c) == folder for c in unit[2]):
                    self.units.append((path, unit[1], [path], None, unit[4]))
                    self.compiler[path] = self.compiler[unit[0]]
                    break
        self.window_folders = self.walled_folders(trees, walled_trees)

    def own_folder(self, tree):
        """The folder of src/ of the library whose include tree is TREE (build/include/shared_finestre:
        shared/finestre), None when the tree does not hold it."""
        name = os.path.basename(tree)
        for folder, dirs, _ in os.walk(tree):
            rel = os.path.relpath(folder, tree)
            if rel.replace(os.sep, "_") == name:
                return rel
            dirs[:] = [d for d in dirs if name.startswith((os.path.join(rel, d) if rel != "." else d).replace(os.sep, "_"))]
        return None

    def walled_folders(self, trees, walled_trees):
        """The window folders: every real folder that a window library's include tree links from
        its own folder of src/, at any depth (cmake/Folder.cmake links each subfolder: a header of
        editor/porte/ is the editor's), but the folders of a library of their own (tables/dati, the
        table access), which are walled only as their own tree is."""
        src = real_path(self.src)
        owned = {}
        for tree in trees:
            own = self.own_folder(tree)
            if own is not None:
                owned[tree] = os.path.join(src, own)
        out = set()
        for tree in walled_trees:
            own = owned.get(tree)
            if own is None:
                continue
            inner = [o for t, o in owned.items() if t != tree and o.startswith(own + os.sep)]
            for folder in self.tree_read(tree)[1]:
                if folder != own and not folder.startswith(own + os.sep):
                    continue
                if any(folder == o or folder.startswith(o + os.sep) for o in inner):
                    continue
                out.add(folder)
        return out

    def tree_read(self, tree):
        """The include tree read for TREE (itself, or laid anew over the copy) and its folders."""
        if tree not in self.trees:
            read = tree
            if self.root != self.orig:
                read = os.path.join(self.scratch, "include", os.path.basename(tree))
                if not os.path.isdir(read):
                    include_tree.mirror(tree, read, self.src)
            self.trees[tree] = (read, include_tree.reached_folders(read))
        return self.trees[tree]

    def remap(self, text):
        if self.orig and self.root != self.orig:
            return text.replace(self.orig + "/", self.root + "/")
        return text

    def args(self, entry):
        return entry.get("arguments") or shlex.split(entry["command"])

    def include_tree(self, entry):
        """The library's own include tree (build/include/LIBRARY), None for a unit without one."""
        for a in self.args(entry):
            if a.startswith("-I" + self.build) and "/include/" in a:
                return a[2:]
        return None

    def compiler_args(self, entry):
        """The build's command for ENTRY, its input, output and -c left out (a copy's include trees
        laid anew over it), and the folder it runs in."""
        out = []
        skip = False
        args = self.args(entry)
        for a in args[1:]:
            if skip:
                skip = False
                continue
            if a == "-o":
                skip = True
                continue
            if a == "-c" or a == entry["file"]:
                continue
            if a.startswith("-I" + self.build) and "/include/" in a:
                out.append("-I" + self.tree_read(a[2:])[0])
                continue
            out.append(self.remap(a))
        return [args[0]] + out, entry.get("directory") or self.build

    def flags(self, entry):
        """The build's flags for clang: the compiler's command less its warnings. The optimisation
        level and the -f flags stay (they set __OPTIMIZE__, __PIC__ as the compiler does), and a
        library's include tree, as the compiler reads it (an include under __has_include answered
        alike; a copy checked in place of the configured tree is read through the tree laid anew
        over it)."""
        return [a for a in self.compiler_args(entry)[0][1:] if not a.startswith("-W")]


COMMON = ["-Wno-everything", "-DQT_NO_DEBUG", "-DNDEBUG"]

# The top declarations a worker has read already (a header included by many units): read once.
READ = set()
# What a node holds outside a window file matters only where it has a catch block or is a class
# (a reader's SQL member): other code is not walked. The files' bytes, read once a worker.
BYTES = {}
OUTER = {
    K.NAMESPACE,
    K.LINKAGE_SPEC,
    K.UNEXPOSED_DECL,
    K.CLASS_DECL,
    K.STRUCT_DECL,
    K.CLASS_TEMPLATE,
    K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION,
}


def holds_catch(c, path):
    """False only when the text of C, all in the file PATH, has no catch."""
    start, end = c.extent.start, c.extent.end
    if start.file is None or end.file is None or start.file.name != end.file.name:
        return True
    if real_path(start.file.name) != path:
        return True
    if path not in BYTES:
        with open(path, "rb") as f:
            BYTES[path] = f.read()
    return b"catch" in BYTES[path][start.offset : end.offset]


def literal_text(spelling):
    m = re.match(r'^(?:u8|[uUL])?R"([^(]*)\((.*)\)\1"$', spelling, re.S)
    if m:
        return m.group(2)
    body = re.sub(r'(?:u8|[uUL])?"((?:\\.|[^"\\])*)"', r"\1", spelling)
    body = re.sub(r"\\([ntrvf])", lambda e: {"n": "\n", "t": "\t"}.get(e.group(1), " "), body)
    return re.sub(r"\\(.)", r"\1", body)


def is_sql(parts):
    """SQL in the literals of one statement (with what a local built before): joined, or one alone;
    QString("%1 FROM %2").arg("DELETE", "X") read with the places taken by the literals after."""
    joined = " ".join(parts)
    for k, t in enumerate(parts):
        if re.search(r"%[1-9]", t):
            after = parts[k + 1 :]
            t = re.sub(r"%([1-9])", lambda m: after[int(m.group(1)) - 1] if int(m.group(1)) <= len(after) else "", t)
            joined += " " + t
    # SQL's comments part its words as a blank does (DELETE/**/FROM): read as one.
    texts = [without_comments(t) for t in [joined] + list(parts)]
    return any(any(r.search(t) for r in SQL) for t in texts)


def without_comments(text):
    """TEXT with SQL's comments (/* ... */, -- to the end of the line) each read as a blank."""
    return re.sub(r"/\*[\s\S]*?(?:\*/|$)|--[^\n]*", " ", text)


def unwrap(c):
    while c is not None and c.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR):
        c = next(iter(c.get_children()), None)
    return c


def operator_of(c, kids):
    """The operator token of a binary expression."""
    if len(kids) < 2:
        return None
    end = kids[0].extent.end.offset
    for t in c.get_tokens():
        if t.extent.start.offset >= end:
            return t.spelling
    return None


def empty(c):
    if c.kind == K.NULL_STMT:
        return True
    if c.kind == K.COMPOUND_STMT:
        return all(empty(x) for x in c.get_children())
    return False


def switch_acts(c):
    """A switch body with a case, or a default that does more than break."""
    for x in c.walk_preorder():
        if x.kind == K.CASE_STMT:
            return True
        if x.kind == K.DEFAULT_STMT:
            kids = list(x.get_children())
            if kids and kids[0].kind not in (K.BREAK_STMT, K.NULL_STMT):
                return True
    return False


def drops_error(c, src=None):
    """True when the catch block C neither traces, shows, throws nor hands its error on to what
    keeps or shows it (value_use below); SRC: the tree's src/, whose own functions taking the error
    itself report it."""
    kids = list(c.get_children())
    var = next((x for x in kids if x.kind == K.VAR_DECL), None)
    body = next((x for x in kids if x.kind == K.COMPOUND_STMT), None)
    if body is None:
        return False
    nested = [x.extent for x in body.walk_preorder() if x.kind == K.CXX_CATCH_STMT]

    def outside(t):
        o = t.extent.start.offset
        return not any(e.start.offset <= o <= e.end.offset for e in nested)

    if any(t.spelling in TRACES and outside(t) for t in body.get_tokens()):
        return False
    if var is None or not var.spelling:
        return True
    locals_ = {x.get_usr() for x in body.walk_preorder() if x.kind == K.VAR_DECL}

    def stored(x):
        """Where a value written into X goes: "use" (outside the block: a parameter, a global, a
        member), the set of the block's locals it lands in, or an empty set (std::ignore, a
        temporary, whose value goes on with the expression it is part of)."""
        x = unwrap(x)
        if x is None:
            return set()
        ref = x.referenced if x.kind == K.DECL_REF_EXPR else None
        if x.kind == K.DECL_REF_EXPR:
            if ref is not None and ref.spelling == "ignore":
                return set()  # std::ignore
            if ref is not None and ref.kind == K.VAR_DECL and ref.get_usr() in locals_:
                return {ref.get_usr()}
            return "use"
        if x.kind in (K.MEMBER_REF_EXPR, K.ARRAY_SUBSCRIPT_EXPR, K.UNARY_OPERATOR) or (
            x.kind == K.CALL_EXPR and x.spelling in ("operator[]", "operator*", "operator->")
        ):
            # A member, an element, what a pointer points at: where its object is (an implicit
            # `this` is outside the block).
            base = next(iter(x.get_children()), None)
            return "use" if base is None else stored(base)
        if x.kind in (K.CALL_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR, K.LAMBDA_EXPR, K.INIT_LIST_EXPR, K.CXX_NULL_PTR_LITERAL_EXPR):
            return set()
        return "use"

    def record(t):
        """The class a value of type T is (a reference's too), None for another type."""
        t = t.get_canonical()
        if t.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
            t = t.get_pointee().get_canonical()
        d = t.get_declaration()
        return d.get_usr() if d is not None and d.kind != K.NO_DECL_FOUND else None

    caught = record(var.type)

    def the_error(x):
        """X is the error itself, or a copy of it the block holds (not a value drawn from it)."""
        x = unwrap(x)
        return x is not None and x.kind == K.DECL_REF_EXPR and caught is not None and record(x.type) == caught

    def own_function(ref):
        """REF is a function of the program's own (declared under src/)."""
        f = ref.location.file if ref is not None else None
        return src is not None and f is not None and real_path(f.name).startswith(real_path(src) + os.sep)

    def mutable(t):
        """A parameter of type T can take a value for the caller: a reference or a pointer to
        something not const."""
        t = t.get_canonical()
        if t.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.POINTER):
            return not t.get_pointee().is_const_qualified()
        return False

    def joined(a, b):
        return "use" if "use" in (a, b) else a | b

    def call_use(chain, i, value):
        """The call CHAIN[i] takes VALUE (its object or an argument): the places it can put it.
        A call that returns nothing keeps or shows what it is given (a message, a trace, a store
        of its own), but a member that changes its object, which takes it, and so does a function
        of the program's own handed the error itself (a report: MostraErroreTabella(titolo, e));
        one that returns a value hands it to its result, which must be used in turn,
        to the object of a member that changes it and to the arguments it writes (a reference or
        pointer to something not const)."""
        parent = chain[i]
        ref = parent.referenced
        kids = list(parent.get_children())
        args = list(parent.get_arguments())
        params = []
        if ref is not None and ref.kind in (K.FUNCTION_DECL, K.CXX_METHOD, K.FUNCTION_TEMPLATE, K.CONVERSION_FUNCTION):
            params = [p.type for p in ref.get_arguments()]
        member = ref is not None and ref.kind in (K.CXX_METHOD, K.CONVERSION_FUNCTION) and not ref.is_static_method()
        obj = None
        if member and kids and kids[0].kind == K.MEMBER_REF_EXPR:
            # obj.f(...): the object is the member reference's own child (none: this).
            obj = next(iter(kids[0].get_children()), None)
            is_object = value == kids[0]
            if obj is None and not ref.is_const_method():
                return "use"  # a member of this object changed, or its window shown
        elif member and args:
            # An operator that is a member: its first argument is the object.
            obj, args = args[0], args[1:]
            is_object = value == obj
        else:
            is_object = False
        out = set()
        if member and obj is not None and not is_object and not ref.is_const_method():
            out = joined(out, stored(obj))
        for k, a in enumerate(args):
            if a != value and k < len(params) and mutable(params[k]):
                out = joined(out, stored(a))
        if out == "use":
            return "use"
        if not is_object and the_error(value) and own_function(ref):
            # The error itself handed to a function of the program's own (MostraErroreTabella,
            # ChiediRiprova): it reports it, whatever it returns.
            return "use"
        if parent.type.get_canonical().kind == ci.TypeKind.VOID:
            # Nothing returned: a member that changes its object put it there (a local's
            # `l.append(...)`), or changed only the object that holds it, a member of the error's
            # own did nothing with it; any other call (a function, a lambda run) kept or showed it.
            if member and obj is not None and (not ref.is_const_method() or is_object and the_error(obj)):
                return out
            return "use"
        return joined(out, climb(chain, i - 1, parent))

    def climb(chain, i, value):
        """Goes up CHAIN from its element I, VALUE being what carries the error there."""
        while i >= 0:
            parent = chain[i]
            k = parent.kind
            if k in (K.COMPOUND_STMT, K.CXX_CATCH_STMT):
                return set()
            if k in (K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
                if parent.type.kind == ci.TypeKind.VOID:
                    return set()
            elif k == K.VAR_DECL:
                return {parent.get_usr()}
            elif k in (K.RETURN_STMT, K.CXX_THROW_EXPR):
                return "use"
            elif k in (K.IF_STMT, K.WHILE_STMT, K.SWITCH_STMT, K.DO_STMT, K.FOR_STMT):
                rest = [x for x in parent.get_children() if x != value and x.kind != K.VAR_DECL]
                if k == K.SWITCH_STMT:
                    return "use" if any(switch_acts(x) for x in rest) else set()
                return "use" if any(not empty(x) for x in rest) else set()
            elif k == K.CALL_EXPR:
                name = parent.spelling
                ref = parent.referenced
                if ref is not None and ref.kind == K.CONSTRUCTOR:
                    pass  # the value made carries it
                elif name in VALUE_OPERATORS:
                    pass
                elif name.startswith("operator") and name[8:] in ASSIGNMENTS:
                    lhs = next(iter(parent.get_children()), None)
                    if lhs is None or lhs == value:
                        return set()
                    return joined(stored(lhs), climb(chain, i - 1, parent))
                else:
                    return call_use(chain, i, value)
            elif k in (K.BINARY_OPERATOR, K.COMPOUND_ASSIGNMENT_OPERATOR):
                kids_ = list(parent.get_children())
                op = operator_of(parent, kids_)
                if op in ASSIGNMENTS:
                    if not kids_ or kids_[0] == value:
                        return set()
                    return joined(stored(kids_[0]), climb(chain, i - 1, parent))
                if op == "," and kids_ and kids_[0] == value:
                    return set()  # the comma drops its left side
            value = parent
            i -= 1
        return set()

    def value_use(chain, value):
        """Goes up from an expression of the caught error: "use" when something keeps or shows it
        (a trace, a message, a throw, a return, a store outside the block, a call that returns
        nothing, an argument of a call whose result is used so), else the set of the block's
        locals that take it (empty: dropped). What a cast to void holds is dropped whatever it calls
        (Q_UNUSED(QString::number(e.number())), (void)std::addressof(e)); in a lambda (captured,
        or named in its body) the error goes where the lambda goes (`auto f = [e] {};` never run is
        no use)."""
        for i, parent in enumerate(chain):
            if parent.kind in (K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
                if parent.type.kind == ci.TypeKind.VOID:
                    return set()
            elif parent.kind == K.LAMBDA_EXPR:
                return value_use(chain[:i], parent)
        return climb(chain, len(chain) - 1, value)

    error = var.get_usr()
    # A local given another value in the block (`n = e.number(); n = 0;`) carries the error no
    # further: what it holds when it is handed on may be the other value.
    overwritten = set()
    for x in body.walk_preorder():
        if x.kind != K.BINARY_OPERATOR and not (x.kind == K.CALL_EXPR and x.spelling == "operator="):
            continue
        kids = list(x.get_children())
        if len(kids) != 2 or (x.kind == K.BINARY_OPERATOR and operator_of(x, kids) != "="):
            continue
        lhs = unwrap(kids[0])
        ref = lhs.referenced if lhs is not None and lhs.kind == K.DECL_REF_EXPR else None
        if ref is None or ref.get_usr() not in locals_:
            continue
        if not any(
            y.kind == K.DECL_REF_EXPR and y.referenced is not None and y.referenced.get_usr() == error
            for y in kids[1].walk_preorder()
        ):
            overwritten.add(ref.get_usr())
    derived = {error}
    for _ in range(4):
        grown = False

        def scan(x, chain):
            nonlocal grown
            if x.kind == K.CXX_CATCH_STMT:
                return False
            if x.kind == K.DECL_REF_EXPR and x.referenced is not None and x.referenced.get_usr() in derived:
                r = value_use(chain, x)
                if r == "use":
                    return True
                for v in r - derived - overwritten:
                    derived.add(v)
                    grown = True
            chain.append(x)
            try:
                return any(scan(y, chain) for y in x.get_children())
            finally:
                chain.pop()

        if scan(body, []):
            return False
        if not grown:
            break
    return True


def hidden_folders(root):
    """The folders no window reaches, whatever it includes: the "-" folders of the "*" row of
    scripts/layers.txt (the data layer, the handles' inside, the model store's helpers on it)."""
    table = os.path.join(root, "scripts", "layers.txt")
    if not os.path.isfile(table):
        table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.txt")
    with open(table, encoding="utf-8") as f:
        for row in f:
            row = row.split("#", 1)[0]
            folder, _, uses = row.partition(":")
            if folder.strip() == "*":
                return tuple(os.path.join(root, "src", u[1:]) + os.sep for u in uses.split() if u.startswith("-"))
    return ()


# What a window declares that the folders no window reaches declare too: their functions and the
# classes they define (a function of the handles' inside declared by hand, a look-alike of their
# class, in any namespace).
HAND_DECLARED = {K.FUNCTION_DECL, K.FUNCTION_TEMPLATE, K.STRUCT_DECL, K.CLASS_DECL, K.CLASS_TEMPLATE}
SCOPES = {K.NAMESPACE, K.LINKAGE_SPEC, K.UNEXPOSED_DECL}


class Unit:
    """One translation unit's facts: findings, the readers' SQL members and their writes."""

    def __init__(self, root):
        self.src = os.path.join(root, "src")
        self.hidden = hidden_folders(root)
        self.hidden_decls = set()  # usr of a function or class the hidden folders declare
        self.window_decls = []  # (file, line, usr): a function or class a window declares
        self.findings = []  # (file, line, what, in every file: the catch rule)
        self.sql_fields = {}  # usr of a member holding SQL text (sql, SqlRicerca) -> its file
        self.sql_records = {}  # usr of a class with such a member -> its file
        self.sql_writes = []  # (file, line, member usr): the SQL text of a reader written
        self.sql_inits = []  # (file, line, class usr): a class made in braces

    def walk_file(self, top, path, window):
        literals = []  # (line, text) of the statement in hand
        texts = {}  # usr of a local -> the literals that built it so far
        statements = []  # the locals each statement being read reads or writes

        def flush(locals_):
            mine = [t for _, t in literals]
            carried = []
            for v in locals_ or ():
                carried += texts.get(v, [])
            if mine and is_sql(carried + mine):
                self.findings.append((path, literals[0][0], RUNS_SQL, False))
            # Text built over several statements: what a local holds so far.
            if mine:
                for v in locals_ or ():
                    texts[v] = carried + mine
            literals.clear()

        def visit(c, parent_kind):
            kind = c.kind
            if kind == K.CXX_CATCH_STMT and drops_error(c, self.src):
                body = next((x for x in c.get_children() if x.kind == K.COMPOUND_STMT), None)
                start = body.extent.start.offset
                header = " ".join(t.spelling for t in c.get_tokens() if t.extent.start.offset < start)
                self.findings.append((path, c.location.line, header + ": " + PASSED_OVER, True))
            elif kind == K.FIELD_DECL and "sql" in c.spelling.lower():
                self.sql_fields[c.get_usr()] = path
                sp = c.semantic_parent
                if sp is not None:
                    self.sql_records[sp.get_usr()] = path
            if not window:
                # Outside a window only catch blocks matter, and classes (a reader's SQL member).
                if kind in OUTER or holds_catch(c, path):
                    for ch in c.get_children():
                        visit(ch, kind)
                return
            if kind.is_declaration() and kind not in (K.USING_DECLARATION, K.USING_DIRECTIVE, K.NAMESPACE_ALIAS):
                where = namespace_of(c)
                if any(where == n or where.startswith(n + "::") for n in DATA_NAMESPACES):
                    self.findings.append((path, c.location.line, DECLARES_DATA, False))
                    return
                if kind in HAND_DECLARED and (kind == K.FUNCTION_DECL or c.is_definition()):
                    self.window_decls.append((path, c.location.line, c.get_usr()))
            # A function of C's linkage, or named by an asm label: its symbol is not C++'s own.
            if kind in (K.LINKAGE_SPEC, K.ASM_LABEL_ATTR) or (
                kind == K.FUNCTION_DECL and c.spelling != "main" and not (c.mangled_name or "_Z").startswith("_Z")
            ):
                self.findings.append((path, c.location.line, DECLARES_C, False))
                return
            # Assembly: a statement, or one at namespace scope (a declaration clang names no further
            # and that holds nothing; a structured binding holds its names, a variable template
            # starts with its keyword).
            if kind in (K.ASM_STMT, K.MS_ASM_STMT) or (
                kind == K.UNEXPOSED_DECL
                and parent_kind in (None, K.NAMESPACE, K.LINKAGE_SPEC)
                and not any(True for _ in c.get_children())
                and next((t.spelling for t in c.get_tokens()), "") != "template"
            ):
                self.findings.append((path, c.location.line, WRITES_ASM, False))
                return
            # The engine reached by name (a name pasted in a macro is read as the compiler reads it).
            if kind in (K.DECL_REF_EXPR, K.TYPE_REF, K.MEMBER_REF_EXPR, K.CALL_EXPR):
                ref = c.referenced
                if ref is not None and ENGINE.match(ref.spelling or ""):
                    self.findings.append((path, c.location.line, REACHES_ENGINE, False))
                    return
            if kind == K.STRING_LITERAL:
                literals.append((c.location.line, literal_text(c.spelling)))
            elif kind == K.INIT_LIST_EXPR and any(True for _ in c.get_children()):
                decl = c.type.get_canonical().get_declaration()
                if decl is not None and decl.kind != K.NO_DECL_FOUND:
                    self.sql_inits.append((path, c.location.line, decl.get_usr()))
            elif kind in (K.DECL_REF_EXPR, K.CALL_EXPR, K.MEMBER_REF_EXPR):
                ref = c.referenced
                if ref is not None:
                    if statements and kind != K.MEMBER_REF_EXPR and ref.kind in (K.VAR_DECL, K.PARM_DECL):
                        statements[-1].add(ref.get_usr())
                    # The SQL text of a reader written: assigned, appended to, changed in place.
                    target = None
                    if kind == K.CALL_EXPR and c.spelling in ("operator=", "operator+="):
                        target = next(iter(c.get_children()), None)
                    elif kind == K.MEMBER_REF_EXPR and ref.kind == K.CXX_METHOD and not ref.is_const_method():
                        target = next(iter(c.get_children()), None)
                    while target is not None and target.kind == K.UNEXPOSED_EXPR:
                        target = next(iter(target.get_children()), None)
                    if target is not None and target.kind == K.MEMBER_REF_EXPR and target.referenced is not None:
                        if "sql" in target.referenced.spelling.lower():
                            self.sql_writes.append((path, c.location.line, target.referenced.get_usr()))
            statement = parent_kind == K.COMPOUND_STMT or kind in (K.VAR_DECL, K.FIELD_DECL)
            if statement:
                flush(None)
                statements.append({c.get_usr()} if kind == K.VAR_DECL else set())
            for ch in c.get_children():
                visit(ch, kind)
            if statement:
                record = statements.pop()
                flush(record)
                if statements:
                    statements[-1].update(record)

        visit(top, None)
        flush(None)

    def hidden_declarations(self, c):
        """The functions and class definitions at namespace scope under C."""
        if c.kind in SCOPES:
            for ch in c.get_children():
                self.hidden_declarations(ch)
        elif c.kind in HAND_DECLARED and (c.kind != K.STRUCT_DECL and c.kind != K.CLASS_DECL or c.is_definition()):
            self.hidden_decls.add(c.get_usr())

    def run(self, index, unit, pch, walled):
        path, args, covered, content, _ = unit
        extra = list(COMMON)
        inc = resource_include()
        if inc:
            extra = ["-isystem", inc] + extra
        if pch:
            extra += ["-include-pch", pch]
        unsaved = [(path, content)] if content is not None else None
        # One reading, with the detailed preprocessing record: the same tree as without it, and
        # the lines the preprocessor left out besides.
        tu = index.parse(path, args=args + extra, unsaved_files=unsaved, options=0x01)
        errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
        self.included = {real_path(i.include.name) for i in tu.get_includes() if i.include}
        # Where a file of src/ the unit reads holds a branch of the preprocessor, the lines clang
        # left out: the build's compiler may take them. Without a branch, both take every line.
        self.skipped = None
        read = {f for f in self.included if f.startswith(self.src + os.sep)} | {real_path(c) for c in covered}
        if any(has_branch(f) for f in read):
            self.skipped = skipped_lines(tu, self.src)
        # A unit of a window library reads only the folders of its include tree: a file of src/
        # found otherwise (an absolute path, a path climbing back with "..", a macro naming one)
        # is past the wall, whichever file of the unit includes it.
        reached = unit[4]
        root = os.path.dirname(self.src)
        if reached:
            for inc in tu.get_includes():
                real = real_path(inc.include.name) if inc.include else None
                where = inc.location.file
                shown = real_path(where.name) if where else path
                if real and real.startswith(self.src + os.sep) and os.path.dirname(real) not in reached:
                    self.findings.append((shown, inc.location.line, INCLUDES_PAST + ": " + os.path.relpath(real, root), True))
                elif real and ENGINE.match(os.path.basename(real)):
                    # The engine's own header, however its name was written (pasted in a macro).
                    self.findings.append((shown, inc.location.line, REACHES_ENGINE, True))
        for top in declarations(tu.cursor):
            f = top.location.file
            f = real_path(f.name) if f else None
            if f is not None and f.startswith(self.hidden) and ("hidden", f, top.extent.start.offset) not in READ:
                READ.add(("hidden", f, top.extent.start.offset))
                self.hidden_declarations(top)
            if f is None or not f.startswith(self.src + os.sep):
                continue
            key = (f, top.extent.start.offset, top.extent.end.offset)
            if key in READ:
                continue
            READ.add(key)
            self.walk_file(top, f, os.path.dirname(f) in walled)
        unit_name = covered[0] if len(covered) == 1 else path
        return [
            (real_path(d.location.file.name) if d.location.file else unit_name, d.location.line, unit_name, d.spelling)
            for d in errors[:5]
        ]


# The cursor kinds of the preprocessing record (a directive, a macro's definition or expansion, an
# include): CXCursor_FirstPreprocessing to CXCursor_LastPreprocessing.
PREPROCESSING = range(500, 504)


def declarations(unit):
    """The top cursors of the cursor UNIT (a translation unit's) but the preprocessing record's
    (includes, macros: the code is read where it lands), in order. The record holds some hundred
    thousand of them in a unit reading Qt: they are passed over by their kind alone, no cursor
    object made for them."""
    out = []

    def visit(child, _parent, _data):
        if child._kind_id not in PREPROCESSING:
            child._tu = unit._tu
            out.append(child)
        return 1  # CXChildVisit_Continue: the next sibling

    ci.conf.lib.clang_visitChildren(unit, ci.callbacks["cursor_visit"](visit), None)
    return out


class _RangeList(ctypes.Structure):
    _fields_ = [("count", ctypes.c_uint), ("ranges", ctypes.POINTER(ci.SourceRange))]


BRANCH = re.compile(rb"^[ \t]*#[ \t]*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b", re.M)
BRANCHES = {}


def has_branch(path):
    """The file PATH holds a conditional directive of the preprocessor."""
    if path not in BRANCHES:
        try:
            with open(path, "rb") as f:
                BRANCHES[path] = BRANCH.search(f.read()) is not None
        except OSError:
            BRANCHES[path] = True
    return BRANCHES[path]


def skipped_lines(tu, src):
    """{file of SRC: the lines the preprocessor left out (a branch not taken, its directives)}."""
    lib = ci.conf.lib
    lib.clang_getAllSkippedRanges.restype = ctypes.POINTER(_RangeList)
    lib.clang_getAllSkippedRanges.argtypes = [ci.TranslationUnit]
    lib.clang_disposeSourceRangeList.argtypes = [ctypes.POINTER(_RangeList)]
    found = lib.clang_getAllSkippedRanges(tu)
    out = {}
    try:
        for i in range(found.contents.count):
            r = found.contents.ranges[i]
            f = r.start.file
            if f is None:
                continue
            name = real_path(f.name)
            if name.startswith(src + os.sep):
                out.setdefault(name, set()).update(range(r.start.line, r.end.line + 1))
    finally:
        lib.clang_disposeSourceRangeList(found)
    return out


MARKER = re.compile(r'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)\s*$')


def compiled_lines(args, folder, path, content, src):
    """What the build's compiler compiles of the files of SRC in a unit: {file: lines that hold
    code, a #define or #undef, or an #include it took} and {file included: (file, line) of the
    include}; or the compiler's error. The directives only (-fdirectives-only: the branches, the
    includes and the macros' definitions as the compiler takes them, the rest of each line it keeps
    as written, a comment or a macro unexpanded too): a fifth of a full preprocessing, the same
    lines kept."""
    import subprocess

    cmd = args + ["-E", "-fdirectives-only", "-o", "-"]
    cmd += ["-x", "c++", "-"] if content is not None else [path]
    run = subprocess.run(cmd, cwd=folder, input=content, capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        return None, None, (run.stderr.strip().splitlines() or ["status %d" % run.returncode])[0]
    lines = {}
    entered = {}
    stack = []
    current, n = None, 0
    for text in run.stdout.split("\n"):
        m = MARKER.match(text) if text.startswith("# ") else None
        if m:
            name = m.group(2).encode().decode("unicode_escape")
            real = real_path(name) if name.startswith("/") or not name.startswith("<") else name
            if not real.startswith(("/", "<")):
                real = real_path(os.path.join(folder, name))
            flags = m.group(3).split()
            if "1" in flags:
                # Entering an included file: the include is at the line before the marker's.
                stack.append((current, n))
                if real.startswith(src + os.sep) and current is not None:
                    entered.setdefault(real, (current, n))
            elif "2" in flags:
                stack = stack[:-1]
                # Back in the includer: the include was the line before.
                if real.startswith(src + os.sep):
                    lines.setdefault(real, set()).add(int(m.group(1)) - 1)
            current, n = real, int(m.group(1))
            continue
        if current is not None and text.strip() and current.startswith(src + os.sep):
            lines.setdefault(current, set()).add(n)
        n += 1
    return lines, entered, None


KIT = (
    "#include <QtWidgets>\n#include <QtPrintSupport>\n#include <memory>\n#include <vector>\n"
    "#include <functional>\n#include <optional>\n#include <map>\n#include <set>\n"
    "#include <algorithm>\n#include <string>\n"
)


def kit_flags(units):
    """The flags of the precompiled header of Qt and the standard library: the language, the
    optimisation and the -f flags of a unit, and every unit's Qt macros and system folders (each
    unit is read with them too, so that the two agree); None without a system folder."""
    args = next((u[1] for u in units if "-isystem" in u[1]), None)
    if args is None:
        return None
    qt = set()
    for u in units:
        for i, a in enumerate(u[1]):
            if a == "-isystem" and i + 1 < len(u[1]):
                qt.add(u[1][i + 1])
            elif a.startswith("-D") and "QT_" in a:
                qt.add(a)
    flags = [a for a in args if a.startswith(("-std", "-O", "-f"))]
    for q in sorted(qt):
        flags += [q] if q.startswith("-D") else ["-isystem", q]
    inc = resource_include()
    if inc:
        flags = ["-isystem", inc] + flags
    return flags


def kit_key(flags):
    """What the header is made of: its text, its flags, libclang and the system folders as they
    stand (a package changed changes its folder), a name of a few letters."""
    import hashlib

    h = hashlib.sha1((KIT + "\0".join(flags) + ci.conf.get_filename()).encode())
    for f in [ci.conf.get_filename()] + [flags[i + 1] for i, a in enumerate(flags[:-1]) if a == "-isystem"]:
        try:
            st = os.stat(f)
            h.update(("%s %d %d" % (f, st.st_mtime_ns, st.st_size)).encode())
        except OSError:
            h.update(f.encode())
    return h.hexdigest()[:16]


def pch_for(flags, cache):
    """The precompiled header of Qt and the standard library, with the detailed preprocessing
    record (a unit reads only one made as it is), kept in CACHE for the next runs: its path. One
    kept is used only when an empty unit reads it without an error (a header changed since is
    one); else it is made again, written under another name and moved in place, so that a run
    beside it never reads it half written."""
    key = kit_key(flags)
    header = os.path.join(cache, "kit-%s.h" % key)
    out = os.path.join(cache, "kit-%s.pch" % key)
    index = ci.Index.create()
    if os.path.isfile(out) and os.path.isfile(header):
        probe = os.path.join(cache, "probe.cpp")
        try:
            # A header changed since: libclang gives no unit, or one with an error.
            tu = index.parse(probe, args=flags + COMMON + ["-include-pch", out], unsaved_files=[(probe, "")], options=0x01)
            if not any(d.severity >= ci.Diagnostic.Error for d in tu.diagnostics):
                return out
        except ci.TranslationUnitLoadError:
            pass
    # The header is written once, never over itself (by a run beside this one too): written again,
    # it would be newer than a precompiled header made from it, which libclang then refuses.
    if not os.path.isfile(header):
        fd, made = tempfile.mkstemp(dir=cache, suffix=".h")
        with os.fdopen(fd, "w") as f:
            f.write(KIT)
        os.chmod(made, 0o644)
        try:
            os.link(made, header)
        except FileExistsError:
            pass
        finally:
            os.remove(made)
    tu = index.parse(header, args=["-x", "c++-header"] + flags + COMMON, options=0x01 | 0x02 | 0x10)
    if any(d.severity >= ci.Diagnostic.Error for d in tu.diagnostics):
        return None
    fd, made = tempfile.mkstemp(dir=cache, suffix=".pch")
    os.close(fd)
    try:
        tu.save(made)
        os.replace(made, out)
    finally:
        if os.path.exists(made):
            os.remove(made)
    return out


FACTS = "findings sql_fields sql_records sql_writes sql_inits hidden_decls window_decls".split()


def work(job):
    root, unit, pch, walled, compiler = job
    u = Unit(root)
    if real_path(unit[2][0]) in TRY_OUT_OF_MEMORY:
        # The rule's own test: this reading of the unit meets a machine out of memory.
        import resource

        limit = resource.getrlimit(resource.RLIMIT_AS)
        resource.setrlimit(resource.RLIMIT_AS, (256 << 20, limit[1]))
        try:
            errors = u.run(ci.Index.create(), unit, pch, walled)
        finally:
            resource.setrlimit(resource.RLIMIT_AS, limit)
    else:
        errors = u.run(ci.Index.create(), unit, pch, walled)
    if compiler is not None and u.skipped is not None:
        agree(u, unit, compiler)
    out = {k: getattr(u, k) for k in FACTS}
    out["errors"] = errors
    return out


def agree(u, unit, compiler):
    """What the build's compiler compiles of src/ in the unit, the rule read too: a line it
    compiles that clang left out (a branch the two decide apart: a predefined macro of one only,
    __has_include answered apart), a file of src/ it includes that clang did not, are findings."""
    path, _, covered, content, _ = unit
    args, folder = compiler
    lines, entered, error = compiled_lines(args, folder, path, content, u.src)
    name = covered[0] if len(covered) == 1 else path
    if error is not None:
        u.findings.append((real_path(name), 1, COMPILER_FAILS + ": " + error, True))
        return
    for f, numbers in lines.items():
        left = numbers & u.skipped.get(f, set())
        # The first line of each run of them.
        for n in sorted(left):
            if n - 1 not in left:
                u.findings.append((f, n, READ_APART, True))
    for f, (where, n) in entered.items():
        if f not in u.included:
            u.findings.append((where, n, INCLUDED_APART + ": " + os.path.relpath(f, os.path.dirname(u.src)), True))


# libclang gives no unit at all, or ends its process ("LLVM ERROR: out of memory"), only when it
# cannot allocate (or crashes): a unit with errors still comes with its diagnostics. Two runs at once
# on a machine without swap are enough. A worker holds up to about 450 MB (Qt's headers, a unity
# unit of eight files): the workers are as many as the free memory holds, and a unit not read is
# read once more alone, when the others are done; a unit not read then is a finding.
WORKER_MEMORY = 600 << 20
# Test only: the units holding the files SARVEL_WINDOW_RULE_TRY_OOM names (separated by ':') are
# made to run out of memory at their first reading; at both with SARVEL_WINDOW_RULE_TRY_OOM_TWICE.
TRY_OUT_OF_MEMORY = {real_path(f) for f in os.environ.get("SARVEL_WINDOW_RULE_TRY_OOM", "").split(":") if f}


def free_memory():
    """The memory the machine can give (MemAvailable), in bytes; None when unknown."""
    try:
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemAvailable:"):
                    return int(line.split()[1]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    return None


def read_units(jobs, workers):
    """{index: facts} of the JOBS read, each in a worker process; the indexes libclang did not read
    (no unit given, or its process ended), in a list."""
    results = {}
    with ProcessPoolExecutor(workers) as pool:
        futures = [pool.submit(work, j) for j in jobs]
        for i, f in enumerate(futures):
            try:
                results[i] = f.result()
            except (ci.TranslationUnitLoadError, BrokenProcessPool):
                pass
    return results, [i for i in range(len(jobs)) if i not in results]


def read_alone(job):
    """JOB read in a worker of its own, once: its facts, or None."""
    try:
        with ProcessPoolExecutor(1) as pool:
            return pool.submit(work, job).result()
    except (ci.TranslationUnitLoadError, BrokenProcessPool):
        return None


def make_pch(flags, cache):
    """The precompiled header, made or checked in a process of its own (libclang may end it),
    tried twice: its path, or None (each unit then reads Qt's headers itself)."""
    for _ in range(2):
        try:
            with ProcessPoolExecutor(1) as pool:
                return pool.submit(pch_for, flags, cache).result()
        except (ci.TranslationUnitLoadError, ci.TranslationUnitSaveError, BrokenProcessPool):
            continue
    return None


INCLUDE_LINE = re.compile(r"^\s*#\s*include")


def predefined_macros(compiler):
    """A pattern of the names of the macros the build's compiler predefines with the unit's flags
    (__cplusplus apart: both read it alike), and the compiler's error, if any."""
    import subprocess

    if compiler is None:
        return None, None
    args, folder = compiler
    run = subprocess.run(args + ["-dM", "-E", "-x", "c++", os.devnull], cwd=folder, capture_output=True, text=True)
    if run.returncode != 0:
        return None, (run.stderr.strip().splitlines() or ["status %d" % run.returncode])[0]
    names = {m.group(1) for m in re.finditer(r"^#define (\w+)", run.stdout, re.M)} - {"__cplusplus"}
    return re.compile(r"\b(?:" + "|".join(sorted(map(re.escape, names))) + r")\b"), None


def missing_flags(args, flags):
    """The FLAGS ("-isystem DIR" a pair) that ARGS does not hold yet."""
    out = []
    i = 0
    while i < len(flags):
        f = flags[i : i + 2] if flags[i] == "-isystem" else flags[i : i + 1]
        i += len(f)
        held = any(args[k : k + len(f)] == f for k in range(len(args)))
        if not held:
            out += f
    return out


def main(argv):
    build = None
    root = None
    only = []
    jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 2)
    i = 1
    while i < len(argv):
        a = argv[i]
        if a == "--root":
            root = argv[i + 1]
            i += 2
        elif a == "--jobs":
            jobs = int(argv[i + 1])
            i += 2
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
    try:
        ci.conf.lib  # libclang loaded once, before the workers (they share it)
    except ci.LibclangError as e:
        print("window_rule.py: " + str(e), file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        b = Build(build, root, folder)
        units = b.units
        if only:
            wanted = {real_path(os.path.join(b.root, o)) for o in only}
            units = [u for u in units if wanted & {real_path(c) for c in u[2]}]
            if not units:
                print("window_rule.py: no unit holds the files given", file=sys.stderr)
                return 2
        # The walled window folders, from the build's include trees: their files are the windows'.
        walled = b.window_folders
        # The header is made from every unit of the build, whichever are read: one for every run
        # on the build folder, kept there.
        pch = None
        flags = kit_flags(b.units)
        if flags is not None:
            cache = os.environ.get("SARVEL_WINDOW_RULE_CACHE") or os.path.join(b.build, "window-rule")
            os.makedirs(cache, exist_ok=True)
            pch = make_pch(flags, cache)
        if pch:
            # Each unit gets the header's include path and macros too, so that the two agree.
            units = [(p, a + missing_flags(a, flags), c, t, w) for p, a, c, t, w in units]
        memory = free_memory()
        if memory is not None:
            jobs = min(jobs, memory // WORKER_MEMORY)
        # The largest units first, so that the workers end together.
        units.sort(key=lambda u: -sum(os.path.getsize(c) for c in u[2] if os.path.isfile(c)))
        todo = [(b.root, u, pch, walled, b.compiler.get(u[0])) for u in units]
        read, missed = read_units(todo, max(1, min(jobs, len(units))))
        if not os.environ.get("SARVEL_WINDOW_RULE_TRY_OOM_TWICE"):
            TRY_OUT_OF_MEMORY.clear()
        unread = []
        for i in missed:
            again = read_alone(todo[i])
            if again is None:
                unread.append(units[i])
            else:
                read[i] = again
        results = list(read.values())
    facts = {k: [] for k in FACTS if k not in ("sql_fields", "sql_records", "hidden_decls")}
    hidden_decls = set()
    sql_fields = {}
    sql_records = {}
    failed = []
    for r in results:
        for k in facts:
            facts[k] += r[k]
        sql_fields.update(r["sql_fields"])
        sql_records.update(r["sql_records"])
        hidden_decls |= r["hidden_decls"]
        failed += r["errors"]
    out = set()
    for path, line, what, everywhere in facts["findings"]:
        if everywhere or os.path.dirname(path) in walled:
            out.add((os.path.relpath(path, b.root), line, what))
    # A function or class of the folders no window reaches, declared again by a window.
    for path, line, usr in facts["window_decls"]:
        if usr in hidden_decls and os.path.dirname(path) in walled:
            out.add((os.path.relpath(path, b.root), line, DECLARES_DATA))
    # The SQL text of a table-access reader (a member named for it, outside the windows) written or
    # given in braces by a window.
    for path, line, usr in facts["sql_writes"]:
        if os.path.dirname(path) in walled and os.path.dirname(sql_fields.get(usr, path)) not in walled:
            out.add((os.path.relpath(path, b.root), line, WRITES_SQL))
    for path, line, usr in facts["sql_inits"]:
        if os.path.dirname(path) in walled and os.path.dirname(sql_records.get(usr, path)) not in walled:
            out.add((os.path.relpath(path, b.root), line, WRITES_SQL))
    # A window file's branches on the compiler: read line by line (a branch the rule leaves out is
    # one it does not see), every file of the folder whatever its name (a .inl a window includes).
    # And a macro the build's compiler predefines, read in the code: its value may be the rule's
    # clang's own, or none (a name pasted from it picks another macro for each).
    predefined, error = predefined_macros(b.compiler.get(units[0][0]) if units else None)
    if error is not None:
        out.add(("scripts/window_rule.py", 1, "the build's compiler does not list its macros: " + error))
    for folder in walled:
        for path in sorted(p for p in glob.glob(os.path.join(folder, "*")) if os.path.isfile(p)):
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    if COMPILER_BRANCH.match(line):
                        out.add((os.path.relpath(path, b.root), n, ASKS_COMPILER))
                    elif predefined and not INCLUDE_LINE.match(line):
                        m = predefined.search(line.split("//", 1)[0])
                        if m:
                            out.add((os.path.relpath(path, b.root), n, READS_PREDEFINED + ": " + m.group(0)))
    # A unit clang cannot read whole is not checked: a failure of the check, the unit named.
    for path, line, unit, what in failed:
        shown = os.path.relpath(path, b.root) if path.startswith(b.root + os.sep) else path
        named = os.path.relpath(unit, b.root) if unit.startswith(b.root + os.sep) else unit
        out.add((shown, line, "clang does not read the unit " + named + ": " + what))
    for u in unread:
        named = u[2][0] if len(u[2]) == 1 else u[0]
        named = os.path.relpath(named, b.root) if named.startswith(b.root + os.sep) else named
        out.add((named, 1, "libclang could not read the unit " + named + " twice (out of memory, or it crashed)"))
    for rel, line, what in sorted(out):
        print(f"{rel}:{line}: {what}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
