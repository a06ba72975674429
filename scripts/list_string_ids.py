#!/usr/bin/env python3
"""Lists the string ids the program can show: every id that reaches a lookup of
the string table, found in the program's sources (modeling/, platform/,
pickerapp/), and checks that the English master file has a text for each.

How ids are found:
  * the lookups (IString_GetString, IString_Text) and every function that hands
    one of its integer parameters on to a text function are the text functions
    (found again on each run, to a fixed point). A function seen only in its
    own file (unnamed namespace, static, lambda) is a text function there only;
    one declared in a header wherever that header is included; an override
    wherever its interface is;
  * at each call of a text function the argument is evaluated: a number, a
    named constant (constexpr, const, enum, #define), a sum of those, both
    sides of a conditional, a braced list, the values a local variable is
    given (also as the variable of a range-for over a constant array), what a
    called function returns, an element of a constant array, or a record
    field (its values in constant tables and wherever it is assigned);
  * a few functions spread one id over a run of ids (the menu row helpers);
    RANGE_FUNCTIONS says how;
  * calls that the rules cannot follow are named in MANUAL_SITES with what
    they hold.
A call whose argument cannot be evaluated is reported (--unresolved, and by
--check), so that a new kind of lookup is read and named here rather than
missed.

Usage (from the repository root):
  python3 scripts/list_string_ids.py                ids, one a line
  python3 scripts/list_string_ids.py --where        ids with where they were found
  python3 scripts/list_string_ids.py --unresolved   text calls whose ids are not known
  python3 scripts/list_string_ids.py --check FILE   ids whose row of master FILE has
      no text ("[id]" or empty), and calls whose ids are not known; exit 1 if any
  --root DIR                                        another source tree (tests)
"""
import argparse
import bisect
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE_FOLDERS = ("modeling", "platform", "pickerapp")
MAX_ID = 100000

# The lookups themselves: name -> index of the id argument.
LOOKUPS = {"IString_GetString": 0, "IString_Text": 0}

# Functions whose one id stands for a run of ids: name -> function(args) giving
# the ids from the evaluated arguments (None when an argument is unknown).
def _items(a):
    # Items(parent, menu, first, last, firstTextId): rows first..last. The form
    # Items(parent, menu, first, {ids...}) is a braced list, read as such.
    if len(a) == 5 and None not in a[2:5]:
        return list(range(a[4], a[4] + a[3] - a[2] + 1))
    return None


def _titled_run(count):
    def run(a):
        if len(a) >= 3 and a[1] is not None and a[2] is not None:
            return [a[1]] + list(range(a[2], a[2] + count))
        return None
    return run


def _list_menu(a):
    # ListMenu(menu, titleId, count, firstText)
    if len(a) == 4 and None not in a[1:4]:
        return [a[1]] + list(range(a[3], a[3] + a[2]))
    return None


RANGE_FUNCTIONS = {
    "Items": _items,
    "ListMenu": _list_menu,
    "ColorMenu": _titled_run(9),
    "WeightMenu": _titled_run(13),
    "SizeMenu": _titled_run(15),
}

# Calls whose ids the rules above cannot follow, by file and argument text:
# what the argument holds. Each value is a function of the Finder.
MANUAL_SITES = {
    # The point, vector and bounds pages of the material dialog: the axis
    # labels each page hands its base.
    ("modeling/dialogs/render/material/sharg_triple_pages.cpp", "labels[axis]"):
        lambda f: [f.constant("modeling/dialogs/render/material/material_texts.h", name)
                   for name in ("kX", "kY", "kZ", "kDX", "kDY", "kDZ")],
    # The object counts' category labels: one text a row from the first.
    ("modeling/dialogs/analysis/object_counts.cpp", "kFirstLabel + static_cast<uint32_t>(k)"):
        lambda f: range(2782, 2801),
    # The constraint namer hands out the kinds' text ids of the constraint table
    # (kKindRows: kind, text id, fallback name).
    ("modeling/main/program_constraints.cpp", "static_cast<uint32_t>(id)"):
        lambda f: [int(m.group(1)) for m in re.finditer(
            r"\{\s*\d+\s*,\s*(\d+)\s*,", f.source("modeling/cad_entities/constraints/dcm_class.cpp").text)],
    # The display-mode list of the entity data page: five texts from its first.
    ("modeling/dialogs/properties/entedit_entdata.cpp", "kTextFirstMode + i"):
        lambda f: range(f.constant("modeling/dialogs/properties/entedit_entdata.cpp", "kTextFirstMode"),
                        f.constant("modeling/dialogs/properties/entedit_entdata.cpp", "kTextFirstMode") + 5),
    # The polygon page's drop-down lists, filled from the ids each call lists.
    ("modeling/dialogs/properties/entedit_polygon.cpp", "text"):
        lambda f: [f.constant("modeling/dialogs/properties/entedit_polygon.cpp", name)
                   for name in ("kTextOff", "kTextOn", "kTextCircumscribed", "kTextInscribed")],
    # The size qualifier list of the feature-control dialog: its four texts.
    ("modeling/dialogs/drafting/gdt_dropdowns.cpp", "text"): lambda f: [3699, 3700, 3701, 4620],
    # GEI_ProblemCode hands out MessageOf(code): codes 2 to 10 are texts 16 to 24.
    ("modeling/acis/queries/body_check.cpp", "messageId"): lambda f: range(16, 25),
    # The unit label tables, by unit.
    ("modeling/base/units.cpp", "id"):
        lambda f: f.array_ints("modeling/base/units.cpp", ("kInertiaIds", "kDensityIds", "kVolumeIds")),
    ("modeling/base/units.cpp", "form == 1 ? ids.full : ids.abbreviation"):
        lambda f: f.function_ints("modeling/base/units.cpp", "NameIdsOf"),
    # The window options menu: rows 1, 2 and 4 to 7 are texts first + 0 to 5.
    ("modeling/display/window/window_geometry.cpp",
     "static_cast<uint32_t>(WIN_STR_OPTIONS_FIRST + (item < 3 ? item - 1 : item - 2))"):
        lambda f: range(f.constant("modeling/display/window/window_geometry.h", "WIN_STR_OPTIONS_FIRST"),
                        f.constant("modeling/display/window/window_geometry.h", "WIN_STR_OPTIONS_FIRST") + 6),
    # The data-entry bar's option lists.
    ("modeling/palettes/entrybar_option.cpp", "entry"): lambda f: f.option_lists(),
    # The choice fields measure every text of their option list.
    ("modeling/status/entrybar_draw.cpp", "entry"): lambda f: f.option_lists(),
    # Inside the menu row helpers: the ids are counted at their callers (RANGE_FUNCTIONS).
    ("modeling/menus/menu_rows.cpp", "firstTextId + static_cast<uint32_t>(item - first)"): lambda f: (),
    ("modeling/menus/menu_rows.cpp", "textId"): lambda f: (),
    ("modeling/menus/menu_rows.cpp", "firstText + 8"): lambda f: (),
    ("modeling/menus/menu_rows.cpp", "firstText + 12"): lambda f: (),
    ("modeling/menus/menu_rows.cpp", "firstText + 14"): lambda f: (),
    # The primitive tools' refusals of typed sizes: the message of each check
    # their handlers hand primtool_Refused, and the prism's too few sides.
    ("modeling/tools/primitives/prim_frame.cpp", "check.refusalText"):
        lambda f: [f.constant("modeling/tools/primitives/prim_frame.h", name) for name in (
            "PRIM_TEXT_ZERO_DIAMETER", "PRIM_TEXT_ZERO_LENGTH", "PRIM_TEXT_ZERO_VECTOR", "PRIM_TEXT_TUBE",
            "PRIM_TEXT_ZERO_SIZE")] + [3361],
    # The surface primitive tools' field labels (their tool table in surfprim_tools.cpp).
    ("modeling/tools/surfprim/surfprim_tools.cpp", "d.labels[static_cast<size_t>(i)]"):
        lambda f: (134, 135, 136, 150, 151, 152, 303, 647, 137, 1110),
    # The circle and arc bars' labels (the layout tables of circle_bar.cpp).
    ("modeling/tools/draw/circle_bar.cpp", "layout.labels[i]"):
        lambda f: (134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 150, 151, 152, 153, 154, 155),
    # The circle tools' messages when nothing was made: caption, then text.
    ("modeling/tools/draw/circle_tools.cpp", "t.none"):
        lambda f: (167, 169, 184, 185, 194, 196),
    ("modeling/tools/draw/circle_tools.cpp", "t.caption"): lambda f: (182, 183, 193),
    # The three-point prompts after points 1 and 2 (170 to 179) and the
    # tangent-mark texts of points 1 to 3 (157 to 162).
    ("modeling/tools/draw/circle_tools.cpp", "base + static_cast<uint32_t>(n - 1)"):
        lambda f: range(170, 180),
    ("modeling/tools/draw/circle_tools.cpp",
     "base + static_cast<uint32_t>(n - 1) * 2 + (marked ? 0 : 1)"): lambda f: range(170, 180),
    ("modeling/tools/draw/circle_tools.cpp", "base + static_cast<uint32_t>(index)"):
        lambda f: range(157, 163),
    # The ellipse and conic tools' prompts for the next point (kTools).
    ("modeling/tools/draw/ellipse_tools.cpp", "t.feedback[input->NumPts - 1]"):
        lambda f: (264, 265, 266, 270, 271, 273, 275, 279, 280, 282, 283, 285),
    # The primitive tools' bar labels: X, Y, Z (PRIM_TEXT_X on) and DX, DY, DZ
    # (PRIM_TEXT_DX on).
    ("modeling/tools/primitives/prim_frame.cpp", "PRIM_TEXT_X + static_cast<uint32_t>(i)"):
        lambda f: range(f.constant("modeling/tools/primitives/prim_frame.h", "PRIM_TEXT_X"),
                        f.constant("modeling/tools/primitives/prim_frame.h", "PRIM_TEXT_X") + 3),
    ("modeling/tools/primitives/prim_frame.cpp", "PRIM_TEXT_DX + static_cast<uint32_t>(i)"):
        lambda f: range(f.constant("modeling/tools/primitives/prim_frame.h", "PRIM_TEXT_DX"),
                        f.constant("modeling/tools/primitives/prim_frame.h", "PRIM_TEXT_DX") + 3),
    # The typed box's messages (primtool_TypedBox): a flat X, Y or Z extent.
    ("modeling/tools/primitives/prim_frame.cpp", "box.message"): lambda f: (3356, 3357, 3358),
    # The prism and pyramid tables (kPrism, kPyramid): box prompts and the
    # undo names of picked solids.
    ("modeling/tools/primitives/polytool.cpp", "tool.boxPrompt"): lambda f: (1119, 1133),
    ("modeling/tools/primitives/polytool.cpp", "tool.undoPicked[method]"): lambda f: (1112, 1115, 1129),
    # A typed set's undo name: the change or creation name its constructor was
    # given, at every PrimTypedSet of the primitive tools (and the prism and
    # pyramid tables' undoChange and undoCreate).
    ("modeling/tools/primitives/prim_frame.cpp", "text_"):
        lambda f: (1061, 1062, 1063, 1064, 1065, 1066, 1072, 1073, 1074, 1075, 1076, 1077,
                   1086, 1087, 1088, 1089, 1090, 1091, 1108, 1109, 1113, 1114, 1116, 1117,
                   1123, 1124, 1125, 1126, 1127, 1128, 1137, 1344, 1345, 1346, 1347, 1348, 1349,
                   1357, 1358, 1359, 1360, 1361, 1362),
    # The multi-edge blend page's field and line labels (its kind table kLayouts).
    ("modeling/dialogs/properties/solid/solid_blend_page.cpp", "id"):
        lambda f: (153, 256, 257, 258, 259, 618, 647, 1160, 1161, 2203, 3105, 3106, 154, 7608, 7609, 7610),
    # The hole page's drop-down items.
    ("modeling/dialogs/properties/solid/solid_hole_page.cpp", "text"):
        lambda f: (1229, 1230, 1231, 2310, 2311, 2312, 5897, 5898, 5900, 7619),
    # The undo name of a feature the feature step keeps: the string id each
    # feature tool puts in its request (counted at those tools).
    ("modeling/tools/solids/feature_step.cpp", "request.undoText"): lambda f: (),
}

# The string table's own code: its functions take entry indexes, not ids.
TABLE_INTERNALS = ("modeling/base/istring", "modeling/base/lang_builder")

CALL_KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "catch", "alignof", "decltype",
                 "static_cast", "reinterpret_cast", "const_cast", "dynamic_cast", "defined", "new", "delete"}


_PLAIN_RUN = re.compile(r"[^/\"'R]*")


def strip_comments_and_strings(text):
    """Comments become spaces and string/char literal contents become 'x', so
    positions, line numbers and argument counts stay as they were."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i)
            delim = text[i + 2:k]
            end = text.find(")" + delim + '"', k)
            end = n if end < 0 else end + len(delim) + 2
            out.append('"' + "".join(ch if ch == "\n" else "x" for ch in text[i + 1:end - 1]) + '"')
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + "x" * (min(j, n) - i - 1) + c)
            i = j + 1
        else:
            m = _PLAIN_RUN.match(text, i + 1)
            j = m.end() if m else i + 1
            out.append(text[i:j])
            i = j
    return "".join(out)


def match_close(text, i, open_ch="(", close_ch=")"):
    """Index of the bracket closing the one at i (or -1)."""
    depth = 0
    for j in range(i, len(text)):
        ch = text[j]
        if ch == open_ch:
            depth += 1
        elif ch == close_ch:
            depth -= 1
            if depth == 0:
                return j
    return -1


def split_args(s):
    """Top-level comma split of an argument list."""
    args, depth, cur = [], 0, []
    angle = 0
    for ch in s:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        if ch == "," and depth == 0:
            args.append("".join(cur).strip())
            cur = []
        else:
            cur.append(ch)
    tail = "".join(cur).strip()
    if tail or args:
        args.append(tail)
    return args


class _Decl:
    """Matches an argument that is a parameter declaration (default dropped)."""

    def match(self, arg):
        arg = arg.split("=")[0].strip()
        return (DECL_ARG_RE_.match(arg) or INT_TYPE_RE.match(arg)
                or re.match(r"^(?:const\s+)?[\w:<>]+\s*[&*]+$", arg))


DECL_ARG_RE = _Decl()


class Source:
    def __init__(self, path, text):
        self.path = path
        self.raw = text
        self.text = strip_comments_and_strings(text)
        self._line_starts = [0] + [m.end() for m in re.finditer("\n", self.text)]

    def line_of(self, pos):
        lo, hi = 0, len(self._line_starts) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if self._line_starts[mid] <= pos:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1


def read_sources(root=ROOT):
    sources = []
    for folder in SOURCE_FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith((".cpp", ".h", ".hpp", ".cc")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="latin-1") as f:
                        sources.append(Source(os.path.relpath(path, root), f.read()))
    sources.sort(key=lambda s: s.path)
    return sources


INT_RE = re.compile(r"^-?(0[xX][0-9a-fA-F]+|\d+)[uUlL]*$")


def parse_int(s):
    s = s.strip()
    if INT_RE.match(s):
        return int(s.rstrip("uUlL"), 0)
    return None


class Constants:
    """Named integer constants: per file and across the program."""

    def __init__(self, sources):
        self.by_file = defaultdict(dict)
        self.exprs = []  # (file, name, expression) resolved after the first pass
        self.included = {}  # file -> the project headers it includes
        for src in sources:
            t = src.text
            self.included[src.path] = re.findall(r'#\s*include\s+"([^"]+)"', src.raw)
            for m in re.finditer(r"#\s*define\s+([A-Za-z_]\w*)[ \t]+([^\n]+)", t):
                self.exprs.append((src.path, m.group(1), m.group(2).strip()))
            for m in re.finditer(
                    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:inline\s+)?(?:std::)?[A-Za-z_][\w:]*\s+"
                    r"([A-Za-z_]\w*\s*(?:=\s*[^;{}]+?|\{\s*[^;{}]+?\s*\})(?:\s*,\s*[A-Za-z_]\w*\s*="
                    r"\s*[^;{}]+?)*)\s*;", t):
                for decl in split_args(m.group(1)):
                    dm = re.match(r"^([A-Za-z_]\w*)\s*(?:=\s*(.+)|\{\s*(.+?)\s*\})$", decl.strip(), re.S)
                    if dm:
                        self.exprs.append((src.path, dm.group(1), (dm.group(2) or dm.group(3)).strip()))
            for m in re.finditer(r"\benum\b(?:\s+class)?(?:\s+[A-Za-z_]\w*)?(?:\s*:\s*[\w:]+)?\s*\{", t):
                close = match_close(t, m.end() - 1, "{", "}")
                if close < 0:
                    continue
                value = -1
                for entry in split_args(t[m.end():close]):
                    if not entry:
                        continue
                    name, _, expr = entry.partition("=")
                    name = name.strip()
                    if not re.match(r"^[A-Za-z_]\w*$", name):
                        break
                    if expr.strip():
                        v = self._eval_simple(src.path, expr.strip())
                        if v is None:
                            self.exprs.append((src.path, name, expr.strip()))
                            value = None
                            continue
                        value = v
                    else:
                        value = None if value is None else value + 1
                    if value is not None:
                        self.by_file[src.path][name] = value
        # Constants defined from other constants: a few passes reach a fixed point.
        for _ in range(4):
            for path, name, expr in self.exprs:
                if name in self.by_file[path]:
                    continue
                v = self._eval_simple(path, expr)
                if v is not None:
                    self.by_file[path][name] = v
        self.global_values = defaultdict(set)
        for path, names in self.by_file.items():
            for name, value in names.items():
                self.global_values[name].add(value)

    def _eval_simple(self, path, expr):
        expr = expr.strip()
        v = parse_int(expr)
        if v is not None:
            return v
        m = re.match(r"^(?:static_cast<[^>]+>)?\((.*)\)$", expr)
        if m:
            return self._eval_simple(path, m.group(1))
        m = re.match(r"^([A-Za-z_][\w:]*|-?\d+)\s*([-+*])\s*([A-Za-z_][\w:]*|-?\d+)$", expr)
        if m:
            a = self.value(path, m.group(1))
            b = self.value(path, m.group(3))
            if a is None or b is None:
                return None
            return {"+": a + b, "-": a - b, "*": a * b}[m.group(2)]
        if re.match(r"^[A-Za-z_][\w:]*$", expr):
            return self.value(path, expr)
        return None

    def value(self, path, name):
        v = parse_int(name)
        if v is not None:
            return v
        name = name.split("::")[-1]
        if name in self.by_file.get(path, {}):
            return self.by_file[path][name]
        # The header of a source file, then the whole program when only one value has the name.
        stem = os.path.splitext(path)[0]
        for other in (stem + ".h",):
            if name in self.by_file.get(other, {}):
                return self.by_file[other][name]
        # The headers the file includes, and those its own header includes.
        for other in self.included.get(path, []) + self.included.get(stem + ".h", []):
            if name in self.by_file.get(other, {}):
                return self.by_file[other][name]
        values = getattr(self, "global_values", {}).get(name)
        if values and len(values) == 1:
            return next(iter(values))
        if not hasattr(self, "global_values"):
            found = {names[name] for names in self.by_file.values() if name in names}
            if len(found) == 1:
                return next(iter(found))
        return None


LAMBDA_RE = re.compile(r"\b(?:auto|const auto)\s+([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*\(([^()]*)\)[^{;]*\{")


INT_TYPE_RE = re.compile(r"^(?:const\s+)?(?:std::)?(?:u?int(?:16|32|64)?_t|int|long|unsigned(?:\s+int|\s+long)?|"
                         r"short|OptionListEntry)$")


def param_names(params):
    """Parameter names; None for a parameter that is not an integer (no id)."""
    if params.strip() in ("", "void"):
        return []
    names = []
    for i, p in enumerate(split_args(params)):
        p = p.split("=")[0].strip()
        if INT_TYPE_RE.match(p):
            names.append("<unnamed %d>" % i)  # an integer parameter without a name
            continue
        m = re.search(r"^(.*?)\b([A-Za-z_]\w*)\s*$", p)
        names.append(m.group(2) if m and INT_TYPE_RE.match(m.group(1).strip()) else None)
    return names


def all_param_names(params):
    """Every named parameter, whatever its type."""
    names = []
    for p in split_args(params):
        m = re.search(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$", p.split("=")[0].strip())
        if m and len(p.split()) > 1:
            names.append(m.group(1))
    return names


DECL_ARG_RE_ = re.compile(r"^(?:const\s+)?[A-Za-z_][\w:<>]*(?:\s*[*&]+\s*|\s+)(?:const\s+)?[A-Za-z_]\w*$")


def body_start(t, close):
    """Where the body of a function whose parameter list closes at close
    begins (its '{'), past qualifiers and a constructor's initializer list;
    -1 when what follows is no body."""
    i = close + 1
    n = len(t)
    while True:
        while i < n and t[i].isspace():
            i += 1
        m = re.match(r"(const|noexcept|override|final|mutable)\b", t[i:i + 10])
        if m:
            i += m.end()
            continue
        if t.startswith("->", i):
            j = i + 2
            while j < n and t[j] not in "{;=":
                j += 1
            i = j
            continue
        break
    if i < n and t[i] == "{":
        return i
    if i < n and t[i] == ":" and not t.startswith("::", i):
        # Initializer list: member(args) or member{args}, separated by commas.
        i += 1
        while i < n:
            while i < n and t[i].isspace():
                i += 1
            m = re.match(r"[A-Za-z_][\w:<>]*\s*", t[i:])
            if not m:
                return -1
            i += m.end()
            if i < n and t[i] in "({":
                close_ch = ")" if t[i] == "(" else "}"
                j = match_close(t, i, t[i], close_ch)
                if j < 0:
                    return -1
                i = j + 1
            else:
                return -1
            while i < n and t[i].isspace():
                i += 1
            if i < n and t[i] == ",":
                i += 1
                continue
            return i if i < n and t[i] == "{" else -1
    return -1


def functions(src):
    """(name, parameter names, body start, body end) of each definition."""
    t = src.text
    out = []
    for m in re.finditer(r"(?<![\w.>])([A-Za-z_~]\w*(?:::[A-Za-z_~]\w*)*)\s*\(", t):
        name = m.group(1).split("::")[-1]
        if name in CALL_KEYWORDS:
            continue
        k = m.start() - 1
        while k >= 0 and t[k].isspace():
            k -= 1
        if k >= 0 and (t[k] in ",(=!|?" or t[k - 1:k + 1] == "&&" or (t[k] == ":" and t[k - 1:k + 1] != "::")):
            continue  # an initializer or an argument, not a definition
        close = match_close(t, m.end() - 1)
        if close < 0:
            continue
        body = body_start(t, close)
        if body < 0:
            continue
        end = match_close(t, body, "{", "}")
        if end < 0:
            continue
        # The range starts at the parameter list's end, so that a
        # constructor's initializer list belongs to it.
        out.append((name, param_names(t[m.end():close]), close, end, all_param_names(t[m.end():close])))
    for m in LAMBDA_RE.finditer(t):
        start = m.end() - 1
        end = match_close(t, start, "{", "}")
        if end > 0:
            out.append((m.group(1), param_names(m.group(2)), start, end, all_param_names(m.group(2))))
    return out


def calls(text, start=0, end=None):
    """(name, argument texts, position) of each call in text[start:end]."""
    end = len(text) if end is None else end
    for m in re.finditer(r"(?<![\w])([A-Za-z_]\w*)\s*\(", text[start:end]):
        name = m.group(1)
        if name in CALL_KEYWORDS:
            continue
        open_at = start + m.end() - 1
        close = match_close(text, open_at)
        if close < 0 or close > end:
            continue
        args = split_args(text[open_at + 1:close])
        yield name, args, start + m.start()
        # "Type variable(args)" constructs a Type.
        d = re.search(r"(?<![\w:])([A-Z]\w*)\s+$", text[max(0, start + m.start() - 80):start + m.start()])
        if d and d.group(1) not in CALL_KEYWORDS:
            yield d.group(1), args, start + m.start()


CAST_RE = re.compile(r"^(?:static_cast<[^>]*>|\((?:u?int(?:8|16|32|64)_t|int|long|unsigned|uint32_t)\)|"
                     r"(?:u?int(?:8|16|32)_t|int|long))\s*\((.*)\)$", re.S)


def strip_casts(expr):
    expr = expr.strip()
    while True:
        m = CAST_RE.match(expr)
        if m:
            expr = m.group(1).strip()
            continue
        if expr.startswith("(") and match_close(expr, 0) == len(expr) - 1:
            expr = expr[1:-1].strip()
            continue
        m = re.match(r"^\((?:u?int(?:8|16|32|64)_t|int|long|unsigned)\)\s*(.*)$", expr, re.S)
        if m:
            expr = m.group(1).strip()
            continue
        return expr


class Finder:
    def __init__(self, sources):
        self.sources = sources
        self.paths = {s.path for s in sources}
        self._calls = {}
        self._call_starts = {}
        self._field_cache = {}
        self._by_path = {s.path: s for s in sources}
        self.constants = Constants(sources)
        self.sinks = {}  # name -> [(arg index, arg count, files that see it or None)]
        self.ids = defaultdict(set)  # id -> where
        self.unresolved = []
        self._struct_fields = None
        self._scopes = {}
        self._arrays = None

    # ------------------------------------------------------------- text functions
    def file_calls(self, src):
        """Every call of a file, once: (name, arguments, position)."""
        if src.path not in self._calls:
            self._calls[src.path] = list(calls(src.text))
            self._call_starts[src.path] = [c[2] for c in self._calls[src.path]]
        return self._calls[src.path]

    def calls_between(self, src, start, end):
        every = self.file_calls(src)
        starts = self._call_starts[src.path]
        return every[bisect.bisect_left(starts, start):bisect.bisect_right(starts, end)]

    def includes(self, path):
        src = self.source(path)
        return set(re.findall(r'#include "([^"]+)"', src.raw))

    def is_file_local(self, src, pos):
        """Whether a definition at pos is in an unnamed namespace, static, or
        a lambda (seen only in its own file)."""
        if not src.path.endswith(".h"):
            for m in re.finditer(r"\bnamespace\s*\{", src.text):
                end = match_close(src.text, m.end() - 1, "{", "}")
                if m.start() < pos < end:
                    return True
        line_start = src.text.rfind("\n", 0, pos) + 1
        return bool(re.match(r"\s*(static\b|auto\b|const auto\b)", src.text[line_start:pos]))

    def virtual_declarations(self, name, index):
        found = set()
        decl = re.compile(r"\bvirtual\b[^;{}()]*?(?<![\w.>])" + re.escape(name) + r"\s*\(")
        for hs in self.sources:
            if not hs.path.endswith(".h"):
                continue
            for m in decl.finditer(hs.text):
                close = match_close(hs.text, m.end() - 1)
                params = param_names(hs.text[m.end():close]) if close > 0 else []
                if index < len(params) and params[index] is not None:
                    found.add(hs.path)
        return found

    def scope_of(self, name, index, path, pos):
        key = (name, index, path, pos)
        if key not in self._scopes:
            self._scopes[key] = self._scope_of(name, index, path, pos)
        return self._scopes[key]

    def _scope_of(self, name, index, path, pos):
        """The files in which calls of name reach the definition at pos of
        path: the file itself; unless it is file-local, also the headers that
        declare name with an integer parameter at index which the file
        includes (or which include it, for a definition in a header), and the
        files that include one of those headers."""
        src = self.source(path)
        headers = {path} if path.endswith(".h") else set()
        if re.match(r"[^{;]*\boverride\b", src.text[pos:pos + 200]):
            # An implementation of an interface: calls through the interface
            # reach it wherever the interface is declared.
            headers |= self.virtual_declarations(name, index)
        elif self.is_file_local(src, pos):
            return frozenset({path})
        near = self.includes(path)
        for h in list(near):
            if os.path.splitext(h)[0] == os.path.splitext(path)[0] and h in self.paths:
                near |= self.includes(h)
        decl = re.compile(r"(?<![\w.>])" + re.escape(name) + r"\s*\(")
        for h in near:
            if h not in self.paths or not h.endswith(".h"):
                continue
            hs = self.source(h)
            for m in decl.finditer(hs.text):
                close = match_close(hs.text, m.end() - 1)
                params = param_names(hs.text[m.end():close]) if close > 0 else []
                if index < len(params) and params[index] is not None:
                    headers.add(h)
                    break
        scope = {path} | headers
        stems = {os.path.splitext(h)[0] for h in headers}
        for other in self.sources:
            if os.path.splitext(other.path)[0] in stems:
                scope.add(other.path)
            elif any('#include "%s"' % h in other.raw for h in headers):
                scope.add(other.path)
        return frozenset(scope)

    def find_sinks(self):
        for name, index in LOOKUPS.items():
            self.sinks[name] = [(index, None, None)]
        self.funcs = {src.path: functions(src) for src in self.sources}
        changed = True
        while changed:
            changed = False
            for src in self.sources:
                if src.path.startswith(TABLE_INTERNALS):
                    continue
                for name, params, start, end, _ in self.funcs[src.path]:
                    if not any(params):
                        continue
                    for cname, args, _ in self.calls_between(src, start + 1, end):
                        for index in self.sink_indices(cname, args, src.path):
                            arg = strip_casts(args[index])
                            if not arg or arg not in params:
                                continue
                            key = (params.index(arg), len(params))
                            known = self.sinks.setdefault(name, [])
                            # A definition adds a sink unless one already reaches every file it
                            # does: a wider namesake (an override of an interface) must not hide
                            # a free function of the same name whose header other files include.
                            scope = self.scope_of(name, key[0], src.path, start)
                            if any(k[:2] == key and (k[2] is None or scope <= k[2]) for k in known):
                                continue
                            known.append(key + (scope,))
                            changed = True

    def sink_indices(self, name, args, path):
        found = set()
        for index, count, scope in self.sinks.get(name, ()):
            if scope is not None and path not in scope:
                continue
            if index < len(args) and (count is None or len(args) <= count):
                found.add(index)
        return found

    def is_text_call(self, expr):
        """Whether the expression is a call of a text function (a text, no id)."""
        m = re.match(r"^(?:[\w:]+(?:\(\))?(?:\.|->))*([A-Za-z_]\w*)\s*\(", expr)
        return bool(m) and m.group(1) in self.sinks and match_close(expr, expr.index("(")) == len(expr) - 1

    # ------------------------------------------------------------- tables
    def struct_fields(self):
        """struct name -> [(file, field names in order)], one entry per definition:
        files define records of the same name (a palette's Item) with other fields."""
        if self._struct_fields is None:
            self._struct_fields = {}
            for src in self.sources:
                t = src.text
                for m in re.finditer(r"\b(?:struct|class)\s+([A-Za-z_]\w*)\s*(?::[^{;]*)?\{", t):
                    close = match_close(t, m.end() - 1, "{", "}")
                    if close < 0:
                        continue
                    body = t[m.end():close]
                    # Fields: declarations ending in ';' at the struct's own level.
                    depth, cur, fields = 0, [], []
                    for ch in body:
                        if ch in "({[":
                            depth += 1
                        elif ch in ")}]":
                            depth -= 1
                        if ch == ";" and depth == 0:
                            decl = "".join(cur).strip()
                            cur = []
                            if "(" in decl.split("=")[0] or decl.startswith(("using", "typedef", "friend",
                                                                              "static", "enum")):
                                continue
                            decl = re.sub(r"^(?:public|private|protected)\s*:\s*", "", decl)
                            for part in split_args(decl.split("=")[0] if "{" not in decl else
                                                   re.sub(r"\{[^}]*\}", "", decl)):
                                fm = re.search(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$", part.split("=")[0])
                                if fm:
                                    fields.append(fm.group(1))
                        elif depth == 0 and ch == "}":
                            cur = []
                        else:
                            cur.append(ch)
                    if fields:
                        self._struct_fields.setdefault(m.group(1), []).append((src.path, fields))
        return self._struct_fields

    def field_index(self, struct, field, path):
        """The place of a field in a record: the record's definition in the file
        (or its header) if there is one, else the first definition that has it."""
        defs = self.struct_fields().get(struct, [])
        header = os.path.splitext(path)[0] + ".h"
        for dpath, fields in defs:
            if dpath in (path, header):
                return fields.index(field) if field in fields else None
        for _, fields in defs:
            if field in fields:
                return fields.index(field)
        return None

    def arrays(self):
        """(file, array name, element type, initializer text, position) of constant arrays."""
        if self._arrays is None:
            self._arrays = []
            for src in self.sources:
                t = src.text
                for m in re.finditer(r"(?:^|[;{}\n])\s*(?:static\s+|inline\s+)*(?:constexpr\s+|const\s+)+(?:static\s+)?"
                                     r"(?:std::array<\s*)?([A-Za-z_][\w:]*)(?:\s*,\s*[\w]+\s*>)?\s*\*?\s*(?:const\s+)?"
                                     r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\])*\s*=?\s*\{", t):
                    open_at = m.end() - 1
                    close = match_close(t, open_at, "{", "}")
                    if close < 0:
                        continue
                    self._arrays.append((src, m.group(2), m.group(1).split("::")[-1], t[open_at + 1:close],
                                         m.start()))
        return self._arrays

    def field_values(self, field, src_hint, depth=0):
        """Every value of a field: in constant tables of records that have it,
        and wherever the field is assigned."""
        if field not in self._field_cache:
            self._field_cache[field] = None  # a field defined through itself reads as unknown
            self._field_cache[field] = self._field_values(field, depth)
        return self._field_cache[field] or set()

    def _field_values(self, field, depth):
        values = set()
        for src in self.sources:
            for m in re.finditer(r"(?:\.|->)" + re.escape(field) + r"\s*=(?!=)\s*([^;,}]+)[;,}]", src.text):
                enclosing = [f for f in self.funcs[src.path] if f[2] < m.start() < f[3]]
                func = max(enclosing, key=lambda f: f[2]) if enclosing else None
                v = self.eval(src, m.group(1), func, depth + 1)
                if v:
                    values |= v
        for src, _, etype, init, _ in self.arrays():
            index = self.field_index(etype, field, src.path)
            if index is None:
                continue
            # A table's rows, or the fields of one record written as a constant.
            rows = [row.group(1) for row in re.finditer(r"\{([^{}]*)\}", init)]
            if not rows and "{" not in init:
                rows = [init]
            for row in rows:
                parts = split_args(row)
                designated = [p for p in parts if p.startswith(".")]
                if designated:
                    for p in designated:
                        name, _, val = p[1:].partition("=")
                        if name.strip() == field:
                            values |= self.eval(src, val, None, depth + 1) or set()
                elif index < len(parts):
                    values |= self.eval(src, parts[index], None, depth + 1) or set()
        return values

    def array_values(self, src, name, depth=0):
        values = set()
        for asrc, aname, _, init, _ in self.arrays():
            if aname == name and (asrc.path == src.path or asrc.path == os.path.splitext(src.path)[0] + ".h"
                                  or True):
                for part in re.split(r"[,{}]", init):
                    part = part.strip()
                    if part:
                        v = self.eval(asrc, part, None, depth + 1)
                        if v:
                            values |= v
        return values

    # ------------------------------------------------------------- evaluation
    def eval(self, src, expr, func, depth=0):
        """Set of ids an argument expression can hold, or None when unknown.
        func: the enclosing definition (name, params, body start, body end)."""
        expr = strip_casts(expr)
        if not expr or depth > 6:
            return None
        func_params = func[1] if func else []
        v = parse_int(expr)
        if v is not None:
            return {v}
        if expr.startswith("{") and expr.endswith("}"):
            values = set()
            for part in split_args(expr[1:-1]):
                v = self.eval(src, part, func, depth + 1)
                if v is None:
                    return None
                values |= v
            return values
        if re.match(r"^[A-Za-z_][\w:]*$", expr):
            if func_params and expr in func_params:
                return None
            v = self.constants.value(src.path, expr)
            if v is not None:
                return {v}
            return self.eval_local(src, expr, func, depth)
        m = re.match(r"^([A-Za-z_][\w:]*)\s*\(", expr)
        if m and match_close(expr, m.end() - 1) == len(expr) - 1:
            return self.eval_returns(m.group(1).split("::")[-1], depth)
        # c ? a : b
        level = 0
        for i, ch in enumerate(expr):
            if ch in "([{":
                level += 1
            elif ch in ")]}":
                level -= 1
            elif ch == "?" and level == 0:
                rest = expr[i + 1:]
                d2 = 0
                for j, c2 in enumerate(rest):
                    if c2 in "([{":
                        d2 += 1
                    elif c2 in ")]}":
                        d2 -= 1
                    elif c2 == ":" and d2 == 0 and not (rest[j:j + 2] == "::" or rest[j - 1:j + 1] == "::"):
                        a = self.eval(src, rest[:j], func, depth + 1)
                        b = self.eval(src, rest[j + 1:], func, depth + 1)
                        if a is None and b is None:
                            return None
                        return (a or set()) | (b or set())
                break
        m = re.match(r"^(.+?)\s*([-+])\s*([\w:]+)$", expr)
        if m:
            a = self.eval(src, m.group(1), func, depth + 1)
            b = self.eval(src, m.group(3), func, depth + 1)
            if a is not None and b is not None:
                sign = 1 if m.group(2) == "+" else -1
                return {x + sign * y for x in a for y in b}
        m = re.match(r"^[\w:]+(?:\[[^\]]*\])?(?:\.|->)([A-Za-z_]\w*)$", expr)
        if m:
            values = self.field_values(m.group(1), src, depth + 1)
            return values or None
        m = re.match(r"^(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)\s*\[[^\]]*\]$", expr)
        if m:
            values = self.array_values(src, m.group(1), depth + 1)
            return values or None
        return None

    def eval_local(self, src, name, func, depth):
        """The values a local variable of the enclosing function is given."""
        if not func:
            return None
        body = src.text[func[2]:func[3]]
        if re.search(r"&\s*" + re.escape(name) + r"\b", body):
            return None  # set through a pointer: its values are not here
        values = set()
        found = False
        for m in re.finditer(r"\bfor\s*\(", body):
            close = match_close(body, m.end() - 1)
            head = re.match(r"^\s*(?:const\s+)?[\w:]+\s*&?\s*" + re.escape(name) + r"\s*:(?!:)\s*(.+)$",
                            body[m.end():close], re.S)
            if not head:
                continue
            found = True
            v = self.range_values(src, head.group(1).strip(), func, depth + 1)
            if v is None:
                return None
            values |= v
        for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*(?<![=!<>])=(?!=)\s*([^;]+);", body):
            found = True
            v = self.eval(src, m.group(1), func, depth + 1)
            if v is None:
                return None
            values |= v
        for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*\{([^{};]*)\}\s*;", body):
            found = True
            v = self.eval(src, m.group(1), func, depth + 1)
            if v is None:
                return None
            values |= v
        return values if found and values else None

    def range_values(self, src, expr, func, depth):
        """The elements of what a range-for walks: a constant array or a
        braced list."""
        if re.match(r"^(?:[A-Za-z_]\w*::)*[A-Za-z_]\w*$", expr):
            values = self.array_values(src, expr.split("::")[-1], depth + 1)
            return values or None
        return self.eval(src, expr, func, depth)

    def eval_returns(self, fname, depth):
        """The values the definitions of a function return."""
        values = set()
        found = False
        for src in self.sources:
            for f in self.funcs[src.path]:
                if f[0] != fname:
                    continue
                found = True
                for m in re.finditer(r"\breturn\s+([^;]+);", src.text[f[2]:f[3]]):
                    v = self.eval(src, m.group(1), f, depth + 1)
                    if v is None:
                        return None
                    values |= v
        return values if found and values else None

    # ------------------------------------------------------------- helpers of MANUAL_SITES
    def source(self, path):
        return self._by_path[path]

    def constant(self, path, name):
        return self.constants.value(path, name)

    def array_ints(self, path, names):
        values = set()
        for name in names:
            values |= self.array_values(self.source(path), name)
        return values

    def function_ints(self, path, fname):
        """Every number in the body of a function (a table written as code)."""
        src = self.source(path)
        values = set()
        for name, _, start, end, _ in self.funcs[path]:
            if name == fname:
                for m in re.finditer(r"(?<![\w.])(\d+)(?![\w.])", src.text[start:end]):
                    values.add(int(m.group(1)))
        return values

    def option_lists(self):
        """The ids of the data-entry bar's option lists: map entries
        {list, ids} whose ids are numbers, braced lists, Run(first, last)
        and Join({...})."""
        path = "modeling/palettes/entrybar_option.cpp"
        src = self.source(path)
        values = set()

        def walk(expr):
            expr = expr.strip()
            m = re.match(r"^Run\((.+),(.+)\)$", expr)
            if m:
                a = self.eval(src, m.group(1), None)
                b = self.eval(src, m.group(2), None)
                values.update(range(min(a), max(b) + 1))
                return
            m = re.match(r"^Join\(\{(.*)\}\)$", expr, re.S)
            if m:
                for part in split_args(m.group(1)):
                    walk(part)
                return
            if expr.startswith("{"):
                for part in split_args(expr[1:-1]):
                    walk(part)
                return
            v = self.eval(src, expr, None)
            if v:
                values.update(v)

        for name, _, start, end, _ in self.funcs[path]:
            if name != "Lists":
                continue
            body = src.text[start:end]
            open_at = body.index("= {") + 2
            for entry in split_args(body[open_at + 1:match_close(body, open_at, "{", "}")]):
                entry = entry.strip()
                if entry.startswith("{"):
                    parts = split_args(entry[1:-1])
                    walk(",".join(parts[1:]) if len(parts) > 2 else parts[1])
        values.discard(0)  # the separator
        return values

    def collect(self):
        self.find_sinks()
        for src in self.sources:
            funcs = self.funcs[src.path]
            for name, args, pos in self.file_calls(src):
                indices = self.sink_indices(name, args, src.path)
                if name in RANGE_FUNCTIONS:
                    vals = [self.eval(src, a, None) for a in args]
                    if name == "Items" and len(args) == 4 and vals[3]:
                        for i in vals[3]:
                            self.add(i, src, pos, name)
                        continue
                    single = [next(iter(v)) if v and len(v) == 1 else None for v in vals]
                    ids = RANGE_FUNCTIONS[name](single)
                    if ids:
                        for i in ids:
                            self.add(i, src, pos, name)
                        continue
                if not indices:
                    continue
                enclosing = [f for f in funcs if f[2] < pos < f[3]]
                func = max(enclosing, key=lambda f: f[2]) if enclosing else None
                params = func[1] if func else []
                if src.path.startswith(TABLE_INTERNALS):
                    continue
                if all(DECL_ARG_RE.match(a) or a in ("", "void") for a in args):
                    continue  # a declaration or definition, not a call
                for index in set(indices):
                    arg = args[index]
                    if '"' in arg or self.is_text_call(arg):
                        continue  # a text, not an id
                    if strip_casts(arg) in params and name not in RANGE_FUNCTIONS:
                        continue  # handed on: counted where the caller passes its id
                    if func and strip_casts(arg) in func[4]:
                        continue  # a parameter that is no integer: not an id
                    manual = MANUAL_SITES.get((src.path, " ".join(arg.split())))
                    values = set(manual(self)) if manual else self.eval(src, arg, func)
                    if values is None:
                        self.unresolved.append((src.path, src.line_of(pos), name, arg))
                        continue
                    for v in values:
                        self.add(v, src, pos, name)

    def add(self, value, src, pos, how):
        if 0 < value < MAX_ID:
            self.ids[value].add("%s:%d %s" % (src.path, src.line_of(pos), how))


def master_rows(path):
    with open(path, "rb") as f:
        data = f.read()
    return re.split(rb"\r\n|\r|\n", data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=ROOT, help="the source tree (default: this repository)")
    ap.add_argument("--where", action="store_true")
    ap.add_argument("--unresolved", action="store_true")
    ap.add_argument("--sinks", action="store_true")
    ap.add_argument("--check", metavar="MASTER")
    opts = ap.parse_args()
    finder = Finder(read_sources(opts.root))
    finder.collect()
    if opts.sinks:
        for name in sorted(finder.sinks):
            print(name, [(i, c, len(sc) if sc else "all") for i, c, sc in finder.sinks[name]])
        return 0
    if opts.unresolved:
        for path, line, name, arg in finder.unresolved:
            print("%s:%d %s(%s)" % (path, line, name, arg))
        return 0
    if opts.check:
        rows = master_rows(opts.check)
        missing = []
        for i in sorted(finder.ids):
            text = rows[i - 1] if i <= len(rows) else b""
            if not text or text == b"[%d]" % i:
                missing.append(i)
        for i in missing:
            print("no text for string id %d: %s" % (i, "; ".join(sorted(finder.ids[i]))))
        for path, line, name, arg in finder.unresolved:
            print("id not known: %s:%d %s(%s)" % (path, line, name, arg))
        return 1 if missing or finder.unresolved else 0
    for i in sorted(finder.ids):
        if opts.where:
            print(i, "; ".join(sorted(finder.ids[i])))
        else:
            print(i)
    return 0


if __name__ == "__main__":
    sys.exit(main())
