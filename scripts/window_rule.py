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
# them): a dependent call by one of these in a window is refused unresolved. A name the data layer
# shares (eof with std::basic_ios, execute with QProcess, update, close) is refused where the
# template or generic lambda holding the call is used with a data-layer type.
DAO_ONLY = set(
    "openTable openSnapshot openDatabase readRows readRowsWhile setIndex noMatch moveFirst moveLast moveNext "
    "movePrevious bof recordCount setBookmark lastModified fieldCount fieldNames addNew cancelUpdate "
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


# The data layer's values a window may show: the error the table access throws, a row handed over
# by a read, the day serials and the kinds of a value, and the layer's enumerations.
VALUE_CLASSES = {"Error", "TextRow"}
VALUE_FUNCTIONS = {"dateToSerial", "serialToDate", "zeroDate", "isIntegerValue", "isNumericValue"}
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
STRING_LIKE = re.compile(r"\b(?:QString|QByteArray|QLatin1String|QStringView|std::(?:__cxx11::)?basic_string|char)\b")


class Unit:
    """One translation unit's facts: classes, member and friend definitions, includes, findings."""

    def __init__(self, root):
        self.root = root
        self.src = os.path.join(root, "src")
        # The data layer, its visible face (platform/dao_values) included: its values are told
        # apart by name (VALUE_CLASSES, VALUE_FUNCTIONS, the enumerations).
        self.dao = (
            os.path.join(self.src, "platform", "dao") + os.sep,
            os.path.join(self.src, "platform", "dao_values") + os.sep,
        )
        # The handles a window holds of a database or a table: a type reaching one reaches the
        # data layer, as the recordset inside would.
        self.maniglie = os.path.join(self.src, "shared", "servizi", "Maniglie.h")
        self.kit = os.path.join(self.src, "platform", "forms") + os.sep
        self.platform = os.path.join(self.src, "platform") + os.sep
        # usr -> [file, line, name, bases (usr), kit controls held, kit class, enclosing class usr,
        # classes its members reach]
        self.classes = {}
        self.members = []  # (class usr, file)
        self.friends = []  # (class usr, friend usr: a function or a class)
        self.functions = {}  # function usr -> file of its definition
        self.params = []  # (file of a function's definition, class usrs its parameters reach)
        self.includes = []  # (file, included file)
        self.findings = []  # (file, line, what, everywhere)
        self.sql_fields = {}  # usr of a member holding SQL text (sql, SqlRicerca) -> its file
        self.sql_records = {}  # usr of a class with such a member -> its file
        self.sql_writes = []  # (file, line, member usr): the SQL text of a reader written
        self.sql_inits = []  # (file, line, class usr): a reader made with its text
        self.template_calls = []  # (owner, file, line, name): a dependent call in a template or lambda
        self.template_used = set()  # owners used with a data-layer type
        self.generic_calls = []  # (file, line, file of the template, name): a template of src/ used with the data layer
        self.dao_cache = {}
        self.dao_names = set()  # the names of the data layer's functions and members

    def mine(self, path):
        return path is not None and path.startswith(self.src + os.sep) and not path.startswith(self.platform)

    @staticmethod
    def file_of(c):
        f = c.location.file
        return os.path.realpath(f.name) if f else None

    def type_decls(self, t, depth=0, out=None):
        """The declarations a type reaches: through pointers, references, arrays, member pointers,
        function types, typedefs, template arguments and its canonical form."""
        if out is None:
            out = []
        if depth > 6 or t is None:
            return out
        kind = t.kind
        if kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
            return self.type_decls(t.get_pointee(), depth + 1, out)
        if kind in (ci.TypeKind.CONSTANTARRAY, ci.TypeKind.INCOMPLETEARRAY):
            return self.type_decls(t.element_type, depth + 1, out)
        if kind == ci.TypeKind.MEMBERPOINTER:
            self.type_decls(t.get_class_type(), depth + 1, out)
            return self.type_decls(t.get_pointee(), depth + 1, out)
        if kind == ci.TypeKind.FUNCTIONPROTO:
            self.type_decls(t.get_result(), depth + 1, out)
            for a in t.argument_types():
                self.type_decls(a, depth + 1, out)
            return out
        decl = t.get_declaration()
        if decl is not None and decl.kind != K.NO_DECL_FOUND:
            if decl.kind in (K.TYPEDEF_DECL, K.TYPE_ALIAS_DECL):
                return self.type_decls(decl.underlying_typedef_type, depth + 1, out)
            out.append(decl)
            tmpl = ci.conf.lib.clang_getSpecializedCursorTemplate(decl)
            if tmpl is not None and tmpl.kind != K.NO_DECL_FOUND and tmpl.get_usr():
                out.append(tmpl)
        n = t.get_num_template_arguments()
        for i in range(max(n, 0)):
            self.type_decls(t.get_template_argument_type(i), depth + 1, out)
        canon = t.get_canonical()
        if canon != t and depth < 6:
            self.type_decls(canon, depth + 1, out)
        return out

    def type_usrs(self, t):
        out = []
        for d in self.type_decls(t):
            u = d.get_usr()
            if u and u not in out:
                out.append(u)
        return out

    def in_dao(self, decl):
        f = decl.location.file
        return f is not None and os.path.realpath(f.name).startswith(self.dao)

    def is_handle(self, decl):
        f = decl.location.file
        return f is not None and os.path.realpath(f.name) == self.maniglie

    def reaches_dao(self, t):
        """True when a type reaches a class of the data layer (a handle on one included)."""
        key = t.spelling
        if key not in self.dao_cache:
            self.dao_cache[key] = any(
                d.kind in (K.CLASS_DECL, K.STRUCT_DECL)
                and (self.in_dao(d) and d.spelling not in VALUE_CLASSES or self.is_handle(d))
                for d in self.type_decls(t)
            )
        return self.dao_cache[key]

    def instantiated_with_dao(self, x):
        """A call or a name of a template's instance (a function template's, a generic lambda's, a
        library template's such as std::invoke) whose parameters or result reach the data layer."""
        if x.kind not in (K.CALL_EXPR, K.DECL_REF_EXPR, K.MEMBER_REF_EXPR):
            return False
        ref = x.referenced
        if ref is None or ref.kind not in (K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR):
            return False
        tmpl = ci.conf.lib.clang_getSpecializedCursorTemplate(ref)
        if tmpl is None or tmpl.kind != K.FUNCTION_TEMPLATE:
            return False  # a member of a class template's instance (std::shared_ptr::operator*) is none
        return self.reaches_dao(ref.type)

    def add_class(self, c, path):
        usr = c.get_usr()
        if not usr or usr in self.classes:
            return
        bases = []
        fields = []
        held = []
        for ch in c.get_children():
            if ch.kind == K.CXX_BASE_SPECIFIER:
                bases += self.type_usrs(ch.type)
                ref = ch.referenced
                if ref is not None:
                    bases.append(ref.get_usr())
            elif ch.kind == K.FIELD_DECL:
                reached = self.type_usrs(ch.type)
                fields += [u for u in reached if u.startswith("c:@N@forms@")]
                held += reached
            elif ch.kind == K.FRIEND_DECL:
                for f in ch.get_children():
                    if f.kind in (K.FUNCTION_DECL, K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE):
                        ref = f
                    else:
                        ref = f.referenced
                    if ref is not None:
                        self.friends.append((usr, ref.get_usr()))
                        if f.kind == K.FUNCTION_DECL and f.is_definition():
                            self.functions[f.get_usr()] = path
        parent = c.semantic_parent
        outer = None
        if parent is not None and parent.kind in (K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE):
            outer = parent.get_usr()
        self.classes[usr] = [path, c.location.line, c.spelling, bases, fields, path.startswith(self.kit), outer, held]

    def reached(self, ref):
        """What a referenced declaration is to the rule: 'dao', 'value', 'sqlite', 'namespace' or None."""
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
        if ref.kind in (K.ENUM_DECL, K.ENUM_CONSTANT_DECL):
            return "value"
        if ref.kind == K.FUNCTION_DECL and ref.spelling in VALUE_FUNCTIONS:
            p = ref.semantic_parent
            if p is None or p.kind == K.NAMESPACE:
                return "value"
        p = ref
        while p is not None and p.kind != K.TRANSLATION_UNIT:
            if p.kind in (K.CLASS_DECL, K.STRUCT_DECL) and p.spelling in VALUE_CLASSES:
                return "value"
            p = p.semantic_parent
        return "dao"

    def param_classes(self, c):
        out = []
        for a in c.get_arguments() or []:
            out += self.type_usrs(a.type)
        return out

    def walk_file(self, top, path):
        literals = []
        texts = {}  # usr of a local -> the literals that built it so far
        owners = []  # the templates and lambdas around the cursor
        statements = []  # [unused, locals read or written, owners used, unused]
        holds = {}  # usr of a local -> the lambdas and templates it holds

        def flush(line, record):
            joined_parts = [t for _, t in literals]
            first = literals[0][0] if literals else line
            carried = []
            if record is not None:
                for v in record[1]:
                    carried += texts.get(v, [])
            if not joined_parts and not carried:
                return
            parts = carried + joined_parts
            joined = " ".join(parts)
            # QString("%1 FROM %2").arg("DELETE", "X"): the places taken by the literals after.
            for k, t in enumerate(parts):
                if re.search(r"%[1-9]", t):
                    after = parts[k + 1 :]
                    t = re.sub(
                        r"%([1-9])", lambda m: after[int(m.group(1)) - 1] if int(m.group(1)) <= len(after) else "", t
                    )
                    joined += " " + t
            if joined_parts and (
                any(r.search(joined) for r in SQL) or any(any(r.search(t) for r in SQL) for t in joined_parts)
            ):
                self.findings.append((path, first, "a window runs SQL itself" + HINT, False))
            # Text built over several statements: what a local holds so far.
            if record is not None and joined_parts:
                for v in record[1]:
                    texts[v] = parts
            literals.clear()

        def value_use(chain, value):
            """Goes up from an expression of the caught error: 'use' when it is handed on (returned,
            an argument, stored, deciding a branch), ('local', usr) when a local of the block takes
            it, None when it is dropped."""
            for parent in reversed(chain):
                k = parent.kind
                if k in (K.COMPOUND_STMT, K.CXX_CATCH_STMT):
                    return None
                if k in (K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
                    if parent.type.kind == ci.TypeKind.VOID:
                        return None
                elif k == K.VAR_DECL:
                    return ("local", parent.get_usr())
                elif k in (K.RETURN_STMT, K.CXX_THROW_EXPR, K.LAMBDA_EXPR):
                    return "use"
                elif k in (K.IF_STMT, K.WHILE_STMT, K.SWITCH_STMT, K.DO_STMT, K.FOR_STMT):
                    kids = list(parent.get_children())
                    body = [x for x in kids if x != value and x.kind != K.VAR_DECL]
                    if k == K.SWITCH_STMT:
                        return "use" if any(idle_free(x) for x in body) else None
                    return "use" if any(not empty(x) for x in body) else None
                elif k == K.CALL_EXPR:
                    name = parent.spelling
                    ref = parent.referenced
                    if ref is not None and ref.kind == K.CONSTRUCTOR:
                        pass
                    elif value.kind == K.MEMBER_REF_EXPR:
                        pass  # a call on the error itself: its result read on
                    elif name in VALUE_OPERATORS:
                        pass
                    elif name in ("operator=",) or name.endswith("=") and name.startswith("operator") and name[8:] in ASSIGNMENTS:
                        lhs = next(iter(parent.get_children()), None)
                        if lhs is not None and lhs != value:
                            return assigned(lhs)
                        return None
                    else:
                        return "use"
                elif k == K.BINARY_OPERATOR or k == K.COMPOUND_ASSIGNMENT_OPERATOR:
                    kids = list(parent.get_children())
                    op = operator_of(parent, kids)
                    if op in ASSIGNMENTS:
                        if kids and kids[0] != value:
                            return assigned(kids[0])
                        return None
                value = parent
            return None

        def assigned(lhs):
            while lhs is not None and lhs.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR):
                lhs = next(iter(lhs.get_children()), None)
            if lhs is None:
                return None
            ref = lhs.referenced if lhs.kind == K.DECL_REF_EXPR else None
            if ref is not None and ref.spelling == "ignore":
                return None  # std::ignore
            if ref is not None and ref.kind == K.VAR_DECL and local_of_block.get(ref.get_usr()):
                return ("local", ref.get_usr())
            return "use"

        def operator_of(c, kids):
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

        def idle_free(c):
            # A switch body with a case, or a default that does more than break.
            for x in c.walk_preorder():
                if x.kind == K.CASE_STMT:
                    return True
                if x.kind == K.DEFAULT_STMT:
                    kids = list(x.get_children())
                    if kids and kids[0].kind not in (K.BREAK_STMT, K.NULL_STMT):
                        return True
            return False

        local_of_block = {}

        def check_catch(c):
            kids = list(c.get_children())
            var = next((x for x in kids if x.kind == K.VAR_DECL), None)
            body = next((x for x in kids if x.kind == K.COMPOUND_STMT), None)
            if body is None:
                return
            nested = [x.extent for x in body.walk_preorder() if x.kind == K.CXX_CATCH_STMT]

            def outside(t):
                o = t.extent.start.offset
                return not any(e.start.offset <= o <= e.end.offset for e in nested)

            for t in body.get_tokens():
                if t.spelling in TRACES and outside(t):
                    return
            if var is not None and var.spelling:
                local_of_block.clear()
                for x in body.walk_preorder():
                    if x.kind == K.VAR_DECL:
                        local_of_block[x.get_usr()] = True
                derived = {var.get_usr()}
                # A local given another value in the block (`n = e.number(); n = 0;`) carries the
                # error no further: what it holds when it is handed on may be the other value.
                overwritten = set()
                for x in body.walk_preorder():
                    if x.kind != K.BINARY_OPERATOR and not (x.kind == K.CALL_EXPR and x.spelling == "operator="):
                        continue
                    kids = list(x.get_children())
                    if len(kids) != 2 or (x.kind == K.BINARY_OPERATOR and operator_of(x, kids) != "="):
                        continue
                    lhs = kids[0]
                    while lhs is not None and lhs.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR):
                        lhs = next(iter(lhs.get_children()), None)
                    ref = lhs.referenced if lhs is not None and lhs.kind == K.DECL_REF_EXPR else None
                    if ref is None or not local_of_block.get(ref.get_usr()):
                        continue
                    if not any(
                        y.kind == K.DECL_REF_EXPR and y.referenced is not None
                        and y.referenced.get_usr() == var.get_usr()
                        for y in kids[1].walk_preorder()
                    ):
                        overwritten.add(ref.get_usr())
                for _ in range(4):
                    grown = False

                    def scan(x, chain):
                        nonlocal grown
                        if x.kind == K.CXX_CATCH_STMT:
                            return False
                        if x.kind == K.DECL_REF_EXPR and x.referenced is not None:
                            if x.referenced.get_usr() in derived:
                                r = value_use(chain, x)
                                if r == "use":
                                    return True
                                if isinstance(r, tuple) and r[1] not in derived and r[1] not in overwritten:
                                    derived.add(r[1])
                                    grown = True
                        chain.append(x)
                        try:
                            for y in x.get_children():
                                if scan(y, chain):
                                    return True
                        finally:
                            chain.pop()
                        return False

                    if scan(body, []):
                        return
                    if not grown:
                        break
            header = " ".join(t.spelling for t in c.get_tokens() if t.extent.start.offset < body.extent.start.offset)
            self.findings.append((path, c.location.line, header + ": " + PASSED_OVER, True))

        def visit(c, parent_kind):
            kind = c.kind
            loc = c.location
            line = loc.line
            pushed_owner = False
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
                    self.params.append((path, self.param_classes(c)))
                    if kind == K.FUNCTION_TEMPLATE:
                        owners.append(c.get_usr())
                        pushed_owner = True
            elif kind == K.FUNCTION_DECL and c.is_definition():
                self.functions[c.get_usr()] = path
                self.params.append((path, self.param_classes(c)))
            if path.startswith(self.dao) and kind in (K.CXX_METHOD, K.FUNCTION_DECL, K.FUNCTION_TEMPLATE):
                self.dao_names.add(c.spelling)
            elif kind == K.FIELD_DECL and "sql" in c.spelling.lower():
                self.sql_fields[c.get_usr()] = path
                sp = c.semantic_parent
                if sp is not None:
                    self.sql_records[sp.get_usr()] = path
            elif kind == K.LAMBDA_EXPR:
                key = f"lambda:{path}:{line}:{loc.column}"
                owners.append(key)
                pushed_owner = True
                if statements:
                    statements[-1][2].add(key)
            elif kind == K.CXX_CATCH_STMT and not path.startswith(self.platform):
                check_catch(c)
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
            elif kind == K.INIT_LIST_EXPR and any(True for _ in c.get_children()):
                decl = c.type.get_canonical().get_declaration()
                if decl is not None and decl.kind != K.NO_DECL_FOUND:
                    self.sql_inits.append((path, line, decl.get_usr()))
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
                        if kind in (K.TYPE_REF, K.TEMPLATE_REF):
                            self.findings.append((path, line, NAMES + ": dao::" + name + HINT, False))
                        else:
                            self.findings.append((path, line, CALLS + ": dao::" + name + HINT, False))
                    elif kind == K.DECL_REF_EXPR and c.type.get_canonical().kind == ci.TypeKind.MEMBERPOINTER:
                        if self.reaches_dao(c.type):
                            self.findings.append(
                                (path, line, CALLS + ": a member pointer of the data layer (" + ref.spelling + ")" + HINT, False)
                            )
                    if kind == K.CALL_EXPR and self.instantiated_with_dao(c):
                        tmpl = ci.conf.lib.clang_getSpecializedCursorTemplate(ref)
                        tf = self.file_of(tmpl)
                        if self.mine(tf):
                            self.generic_calls.append((path, line, tf, ref.spelling))
                    if statements and kind in (K.DECL_REF_EXPR, K.CALL_EXPR, K.OVERLOADED_DECL_REF):
                        rk = ref.kind
                        if rk in (K.VAR_DECL, K.PARM_DECL):
                            statements[-1][1].add(ref.get_usr())
                        elif rk in (K.FUNCTION_DECL, K.FUNCTION_TEMPLATE, K.CXX_METHOD):
                            tmpl = ci.conf.lib.clang_getSpecializedCursorTemplate(ref)
                            if tmpl is not None and tmpl.kind != K.NO_DECL_FOUND:
                                statements[-1][2].add(tmpl.get_usr())
                            if rk == K.FUNCTION_TEMPLATE:
                                statements[-1][2].add(ref.get_usr())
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
                    elif name and owners:
                        for o in owners:
                            self.template_calls.append((o, path, line, name))
            # The SQL text of a table-access reader written: assigned, appended to, changed in place.
            target = None
            if kind == K.CALL_EXPR and c.spelling in ("operator=", "operator+="):
                target = next(iter(c.get_children()), None)
            elif kind == K.MEMBER_REF_EXPR and ref is not None and ref.kind == K.CXX_METHOD:
                if not ref.is_const_method():
                    target = next(iter(c.get_children()), None)
            while target is not None and target.kind == K.UNEXPOSED_EXPR:
                target = next(iter(target.get_children()), None)
            if target is not None and target.kind == K.MEMBER_REF_EXPR and target.referenced is not None:
                usr = target.referenced.get_usr()
                if "sql" in target.referenced.spelling.lower():
                    self.sql_writes.append((path, line, usr))
            statement = parent_kind == K.COMPOUND_STMT or kind in (K.VAR_DECL, K.FIELD_DECL)
            if statement:
                flush(line, None)
                record = [[], set(), set(), None]
                if kind == K.VAR_DECL:
                    record[1].add(c.get_usr())
                statements.append(record)
            for ch in c.get_children():
                visit(ch, kind)
            if statement:
                record = statements.pop()
                flush(line, record)
                for v in record[1]:
                    record[2].update(holds.get(v, ()))
                if record[2]:
                    if kind == K.VAR_DECL and self.reaches_dao(c.type):
                        self.template_used.update(record[2])
                    elif any(self.instantiated_with_dao(x) for x in c.walk_preorder()):
                        self.template_used.update(record[2])
                    if kind == K.VAR_DECL:
                        # A local holding a lambda (or a template's address): its uses are the lambda's.
                        holds[c.get_usr()] = set(record[2])
                if statements:
                    statements[-1][1].update(record[1])
                    statements[-1][2].update(record[2])
            if pushed_owner:
                owners.pop()

        visit(top, None)
        flush(0, None)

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
        unit_name = covered[0] if len(covered) == 1 else path
        return [
            (os.path.realpath(d.location.file.name) if d.location.file else unit_name, d.location.line, unit_name, d.spelling)
            for d in errors[:5]
        ]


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
    out = {k: getattr(u, k) for k in FACTS}
    out["errors"] = errors
    return out


FACTS = (
    "classes members friends functions params includes findings sql_fields sql_records sql_writes sql_inits "
    "template_calls template_used dao_names generic_calls".split()
)


def main(argv):
    build = None
    root = None
    only = []
    jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 2)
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
        with multiprocessing.Pool(max(1, min(jobs, len(units)))) as pool:
            results = pool.map(work, [(b.root, u, pch) for u in units], chunksize=1)
    classes = {}
    members = []
    friends = []
    functions = {}
    params = []
    includes = []
    findings = []
    failed = []
    sql_fields = {}
    sql_records = {}
    sql_writes = []
    sql_inits = []
    template_calls = []
    template_used = set()
    dao_names = set()
    generic_calls = []
    for r in results:
        for k, v in r["classes"].items():
            classes.setdefault(k, v)
        members += r["members"]
        friends += r["friends"]
        functions.update(r["functions"])
        params += r["params"]
        includes += r["includes"]
        findings += r["findings"]
        failed += r["errors"]
        sql_fields.update(r["sql_fields"])
        sql_records.update(r["sql_records"])
        sql_writes += r["sql_writes"]
        sql_inits += r["sql_inits"]
        template_calls += r["template_calls"]
        template_used |= r["template_used"]
        dao_names |= r["dao_names"]
        generic_calls += r["generic_calls"]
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
    wset = {
        u for u in classes if is_window(u) and classes[u][0].startswith(src) and not classes[u][0].startswith(platform)
    }
    # The window's own code: its nested classes, its friend classes and the classes holding a window
    # (or its boxes, above) by reference, at any depth.
    grown = True
    while grown:
        grown = False
        for u, c in classes.items():
            if u in wset or not c[0].startswith(src) or c[0].startswith(platform):
                continue
            if c[6] in wset or any(x in wset for x in c[7]):
                wset.add(u)
                grown = True
        for cls, fr in friends:
            if cls in wset and fr in classes and fr not in wset and classes[fr][0].startswith(src):
                if not classes[fr][0].startswith(platform):
                    wset.add(fr)
                    grown = True
    windows = sorted(wset)
    files = set()
    for u in windows:
        files.add(classes[u][0])
        base, ext = os.path.splitext(classes[u][0])
        if ext == ".h" and os.path.exists(base + ".cpp"):
            files.add(base + ".cpp")
    for cls, path in members:
        if cls in wset:
            files.add(path)
    for cls, fn in friends:
        if cls in wset and fn in functions:
            files.add(functions[fn])
    # A function taking a window (a free function writing its boxes).
    for path, reached in params:
        if any(u in wset for u in reached):
            files.add(path)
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
    # The SQL text of a table-access reader (a member named for it, outside the windows) written or
    # given in braces by a window.
    for path, line, usr in sql_writes:
        if path in files and usr in sql_fields and sql_fields[usr] not in files:
            out.add((os.path.relpath(path, b.root), line, "a window writes the SQL text of a table-access reader" + HINT))
    for path, line, usr in sql_inits:
        if path in files and usr in sql_records and sql_records[usr] not in files:
            out.add((os.path.relpath(path, b.root), line, "a window writes the SQL text of a table-access reader" + HINT))
    # A template or generic lambda of a window used with a data-layer type: its dependent calls by
    # a name of the data layer.
    for owner, path, line, name in template_calls:
        if owner in template_used and path in files and name in dao_names:
            out.add(
                (os.path.relpath(path, b.root), line, CALLS + ": " + name + ", used with a data-layer type" + HINT)
            )
    # A generic function of src/ outside the windows (a write wrapper) used with a data-layer type.
    for path, line, tf, name in generic_calls:
        if path in files and tf not in files:
            out.add(
                (os.path.relpath(path, b.root), line, CALLS + ": " + name + ", a generic function on the data layer" + HINT)
            )
    # A unit clang cannot read whole is not checked: a failure of the check, the unit named.
    for path, line, unit, what in failed:
        shown = os.path.relpath(path, b.root) if path.startswith(b.root + os.sep) else path
        named = os.path.relpath(unit, b.root) if unit.startswith(b.root + os.sep) else unit
        out.add((shown, line, "clang does not read the unit " + named + ": " + what))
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
