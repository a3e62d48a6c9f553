#!/usr/bin/env python3
"""Finds file-local names that two sources of one unity-built target both define.

A unity build compiles a target's sources a few at a time in one combined unit. Two sources of
the same target that each define a function in an anonymous namespace (or a static one) under the
same name then see each other's: with different parameters the two become overloads, and a call
can silently bind to the other file's function. Same-named file-local variables and types break
the combined unit as soon as the two files land in one batch, which a new source can bring about.
The same holds for a file-local name that a header of the project declares, when another source
of the target includes that header: a file-local function named like a library function takes
over that source's calls whose arguments fit it better.

    file-local-names.py BUILD_DIR

reads the unity units CMake generated in a configured build tree (each names the sources it
combines; a source compiled on its own is in none, and those the build generates are left out),
collects the file-local names of every
source of each target and language, and names each name that two of them define, or that one
defines and a header another one includes (with quotes, directly or through other headers: found
beside the including file or under the source tree) declares. Exit status 1 when there is one.

The scan is a light C++ reader, not a compiler: comments, literals and preprocessor lines are
dropped, bodies of functions and classes are skipped, and at namespace scope it takes the name of
each declaration in an anonymous namespace or declared static: functions, variables, classes,
structs, unions, enums, type aliases. Operators, member definitions (qualified names) and macro
invocations (an upper-case name and its arguments starting a declaration) are left out.
"""
import collections
import os
import re
import sys

UNIT_INCLUDE = re.compile(r'^#include "(.*)"$', re.M)
UNIT_NAME = re.compile(r"^unity_\d+_(c|cxx)\.(c|cxx)$")
QUOTED_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
SOURCE_TREE = re.compile(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", re.M)
TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|::|\.\.\.|->|\"\"|[0-9][0-9A-Za-z_.']*|\S")
MACRO_NAME = re.compile(r"^[A-Z][A-Z0-9_]*$")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
CLASS_KEYS = {"class", "struct", "union", "enum"}
# Words whose parenthesised argument belongs to a declaration's specifiers, not its name.
SPECIFIER_CALLS = {"__attribute__", "alignas", "decltype", "noexcept", "__declspec", "throw"}
NOT_NAMES = {
    "const", "constexpr", "static", "inline", "extern", "volatile", "unsigned", "signed", "int",
    "char", "bool", "void", "long", "short", "float", "double", "auto", "mutable", "thread_local",
    "final", "override", "typename", "template", "operator", "explicit", "virtual", "friend",
}


def strip_code(text):
    """The source without comments, string and character literals and preprocessor lines."""
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start:
            j = i
            while j < n and text[j] in " \t":
                j += 1
            if j < n and text[j] == "#":
                # A directive with its continuation lines.
                while j < n and text[j] != "\n":
                    if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                        j += 1
                    elif text.startswith("/*", j):
                        end = text.find("*/", j + 2)
                        j = n if end < 0 else end + 1
                    j += 1
                i = j
                continue
            line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            out.append(" ")
            i = n if end < 0 else end + 2
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren + 1)
            out.append('""')
            i = n if end < 0 else end + len(delimiter) + 2
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('""' if c == '"' else "0")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def skip_balanced(tokens, i, opening, closing):
    """The index after the group that starts at tokens[i] (an opening token)."""
    depth = 0
    while i < len(tokens):
        if tokens[i] == opening:
            depth += 1
        elif tokens[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_template_parameters(tokens, i):
    """The index after the <...> that starts at tokens[i]."""
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        if t in "([{":
            i = skip_balanced(tokens, i, t, {"(": ")", "[": "]", "{": "}"}[t])
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def declared_name(head):
    """The name a namespace-scope declaration introduces, from its tokens before any initializer
    or body; None for what introduces no name of its own."""
    i = 0
    while i < len(head) and head[i] == "template":
        i += 1
        if i < len(head) and head[i] == "<":
            i = skip_template_parameters(head, i)
    head = head[i:]
    if not head or head[0] in ("static_assert", "namespace", "friend"):
        return None
    if head[0] == "using":
        # "using Name = ...": the head ends before the "=".
        return head[1] if len(head) == 2 and IDENTIFIER.match(head[1]) and head[1] != "namespace" else None
    words = [t for t in head if t not in ("static", "inline", "constexpr", "const", "typedef", "extern")]
    if words and words[0] in CLASS_KEYS:
        rest = [t for t in words[1:] if t not in ("class", "struct", "final")]
        if rest and IDENTIFIER.match(rest[0]) and (len(rest) == 1 or rest[1] in (":", "{")):
            return rest[0]
    if "operator" in head:
        return None
    # The declarator: the last plain identifier before the parameter list, array bounds or the end.
    name = None
    i = 0
    while i < len(head):
        t = head[i]
        if t in SPECIFIER_CALLS and i + 1 < len(head) and head[i + 1] == "(":
            i = skip_balanced(head, i + 1, "(", ")")
            continue
        if t == "[" and i + 1 < len(head) and head[i + 1] == "[":
            i = skip_balanced(head, i, "[", "]")
            continue
        if t == "<":
            i = skip_template_parameters(head, i)
            continue
        if t == "(":
            # A pointer to a function or array: "(*name)(...)".
            if name is None and i + 2 < len(head) and head[i + 1] in ("*", "&") and IDENTIFIER.match(head[i + 2]):
                return head[i + 2]
            break
        if t == "[":
            break
        if IDENTIFIER.match(t):
            qualified = i > 0 and head[i - 1] == "::"
            name = None if qualified or t in NOT_NAMES else t
        i += 1
    return name


def namespace_scope_names(path):
    """The names a source defines at namespace scope: ({file-local name: the text of its alias
    definition, else None}, {other name})."""
    with open(path, encoding="utf-8", errors="replace") as source:
        return names_in_text(source.read())


def names_in_text(text):
    """namespace_scope_names of a source's text."""
    tokens = TOKEN.findall(strip_code(text))
    local = {}
    shared = set()
    # Each open namespace-level block: whether it is (inside) an anonymous namespace.
    anonymous_scopes = [False]
    i = 0
    n = len(tokens)
    while i < n:
        t = tokens[i]
        anonymous = anonymous_scopes[-1]
        if t == "}":
            if len(anonymous_scopes) > 1:
                anonymous_scopes.pop()
            i += 1
            continue
        if t == ";":
            i += 1
            continue
        if t == "namespace":
            j = i + 1
            named = False
            while j < n and tokens[j] not in ("{", "=", ";"):
                named = named or (IDENTIFIER.match(tokens[j]) is not None and tokens[j] != "inline")
                j += 1
            if j < n and tokens[j] == "{":
                anonymous_scopes.append(anonymous or not named)
                i = j + 1
            else:
                i = skip_to_end(tokens, j)
            continue
        if t == "extern" and i + 2 < n and tokens[i + 1] == '""' and tokens[i + 2] == "{":
            anonymous_scopes.append(anonymous)
            i += 3
            continue
        if MACRO_NAME.match(t) and i + 1 < n and tokens[i + 1] == "(":
            # A macro invocation (a test, a registration): its arguments, then what follows it.
            i = skip_balanced(tokens, i + 1, "(", ")")
            if i < n and tokens[i] == "{":
                i = skip_balanced(tokens, i, "{", "}")
            continue
        if t == "{":
            i = skip_balanced(tokens, i, "{", "}")
            continue
        # One declaration: its head runs to an initializer, a body or its end.
        j = i
        while j < n and tokens[j] not in (";", "{", "=", "}"):
            if tokens[j] in ("(", "["):
                j = skip_balanced(tokens, j, tokens[j], ")" if tokens[j] == "(" else "]")
                continue
            j += 1
        head = tokens[i:j]
        end = skip_to_end(tokens, j, head)
        name = declared_name(head) if head else None
        if name is not None and name != "main":
            if anonymous or "static" in head:
                alias = " ".join(tokens[j:end]) if head[0] == "using" else None
                local[name] = alias if local.get(name, alias) == alias else None
            else:
                shared.add(name)
        i = end
    return local, shared - set(local)


def skip_to_end(tokens, j, head=()):
    """From where a declaration's head ends: past its initializer or body and its semicolon."""
    n = len(tokens)
    if j < n and tokens[j] == "{":
        j = skip_balanced(tokens, j, "{", "}")
        if j < n and tokens[j] == ";":
            return j + 1
        # A function body ends the declaration; a class body may have declarators after it.
        if not any(t in CLASS_KEYS for t in head[:3]):
            return j
    while j < n and tokens[j] not in (";", "}"):
        if tokens[j] in ("(", "[", "{"):
            j = skip_balanced(tokens, j, tokens[j], {"(": ")", "[": "]", "{": "}"}[tokens[j]])
            continue
        j += 1
    return j + 1 if j < n and tokens[j] == ";" else j


class Includes:
    """The project headers a source includes with quotes, directly or through other headers, and
    the namespace-scope names each header declares."""

    def __init__(self, source_tree):
        self.source_tree = source_tree
        self.direct = {}  # file: [header it includes with quotes that exists]
        self.declared = {}  # header: {name}
        self.closure = {}  # source: {header}

    def _read(self, path):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        found = []
        for name in QUOTED_INCLUDE.findall(text):
            places = [os.path.dirname(path)] + ([self.source_tree] if self.source_tree else [])
            for place in places:
                candidate = os.path.normpath(os.path.join(place, name))
                if os.path.isfile(candidate):
                    found.append(candidate)
                    break
        self.direct[path] = found
        return text

    def headers(self, source):
        """Every header the source includes, directly or through other headers."""
        if source not in self.closure:
            seen = set()
            pending = [source]
            while pending:
                path = pending.pop()
                if path not in self.direct:
                    self._read(path)
                for header in self.direct[path]:
                    if header not in seen:
                        seen.add(header)
                        pending.append(header)
            self.closure[source] = seen
        return self.closure[source]

    def names(self, header):
        """The names a header declares at namespace scope, its static ones included."""
        if header not in self.declared:
            local, shared = names_in_text(self._read(header))
            self.declared[header] = set(local) | shared
        return self.declared[header]


def source_tree_of(build_dir):
    """The source tree a CMake build tree was configured from, None when it names none."""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8", errors="replace") as cache:
            match = SOURCE_TREE.search(cache.read())
    except OSError:
        return None
    return match.group(1).strip() if match else None


def unity_units(build_dir):
    """{(target directory, language): [source, ...]} of every unity unit under the build tree."""
    units = collections.defaultdict(list)
    for root, _dirs, files in os.walk(build_dir):
        if os.path.basename(root) != "Unity":
            continue
        for name in sorted(files):
            # The unit sources only: a built tree also holds their objects beside them.
            match = UNIT_NAME.match(name)
            if not match:
                continue
            with open(os.path.join(root, name), encoding="utf-8") as unit:
                units[(os.path.dirname(root), match.group(1))] += UNIT_INCLUDE.findall(unit.read())
    return units


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: file-local-names.py BUILD_DIR")
    build_dir = os.path.abspath(sys.argv[1])
    units = unity_units(build_dir)
    if not units:
        sys.exit(f"file-local-names: no unity units under {build_dir} (configured with ORV_UNITY_BUILD?)")
    clashes = []
    cache = {}
    includes = Includes(source_tree_of(build_dir))
    for (target_dir, _language), sources in sorted(units.items()):
        target = os.path.basename(target_dir)[: -len(".dir")]
        owners = collections.defaultdict(dict)  # file-local name: {source: its alias definition, else None}
        others = collections.defaultdict(set)  # other namespace-scope name: {source}
        includers = collections.defaultdict(set)  # header: {source that includes it}
        for source in sources:
            # Sources the build generates are not scanned: they exist only after a build.
            if source.startswith(build_dir + "/"):
                continue
            if source not in cache:
                cache[source] = namespace_scope_names(source)
            local, shared = cache[source]
            for name, alias in local.items():
                owners[name][source] = alias
            for name in shared:
                others[name].add(source)
            for header in includes.headers(source):
                includers[header].add(source)
        declarers = collections.defaultdict(set)  # name: {header of the target's sources declaring it}
        for header in includers:
            for name in includes.names(header):
                declarers[name].add(header)
        for name, files in sorted(owners.items()):
            definitions = set(files.values())
            # The same alias for the same type may be declared again; anything else may not. A
            # file-local function beside another source's shared one of the same name is an
            # overload of it wherever both are seen.
            if (len(files) > 1 and (None in definitions or len(definitions) > 1)) or others[name] - set(files):
                where = sorted(files) + sorted(f"{source} (not file-local)" for source in others[name] - set(files))
                clashes.append(f"{target}: {name} in " + ", ".join(where))
            # A header's name reaches the file-local one through another source that includes it.
            for header in sorted(declarers[name]):
                users = sorted(includers[header] - set(files))
                if users:
                    more = f" and {len(users) - 1} more" if len(users) > 1 else ""
                    owner = ", ".join(sorted(files))
                    clashes.append(f"{target}: {name} in {owner}, {header} (declared; included by {users[0]}{more})")
    top = os.path.commonpath(list(cache) + list(includes.declared)) + "/" if cache else ""
    for clash in clashes:
        print("  " + clash.replace(top, ""), file=sys.stderr)
    if clashes:
        print(
            "file-local names defined by two sources of one target, or declared by a header another\n"
            "source of the target includes (above): in a unity build they can meet in one unit. Give\n"
            "each its own name, or compile one of the sources on its own (cmake/OrvUnityAlone.cmake).",
            file=sys.stderr,
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
