#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the public mutable fields of scene components that code in another folder writes.

A component is a class that derives (directly or through another component) from
platform::Component. A field is a public data member that is neither const nor constexpr
(static ones included). A write is an assignment, a compound assignment, ++/--, or a call of
a container's mutating member (push_back, emplace_back, clear, ...) on `.name`, `->name` or
`Class::name`, in a file that includes the class's header and lies in another top-level folder.
The check is textual: it is a measure, not a proof.

  scripts/public-fields.py            # summary per class, biggest first
  scripts/public-fields.py --sites    # and every write site
  scripts/public-fields.py --tests    # count writes from tests/ too
"""
import argparse
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = {"build", ".git", "debian", "dist", "assets", "XML", "docs", "server", "tools", "bench"}
MUTATORS = ("push_back", "emplace_back", "clear", "insert", "erase", "resize", "assign", "pop_back",
            "emplace", "swap", "reset")


def sources(with_tests):
    for dirpath, dirnames, filenames in os.walk(ROOT):
        rel = os.path.relpath(dirpath, ROOT)
        top = rel.split(os.sep)[0]
        if top in SKIP or (top in ("tests", "test") and not with_tests):
            dirnames[:] = []
            continue
        for f in filenames:
            if f.endswith((".h", ".cpp")):
                yield os.path.join(rel, f) if rel != "." else f


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


CLASS_RE = re.compile(r"\b(class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{")


def class_bodies(text):
    """Yields (kind, name, bases, body) for each class with a base list."""
    for m in CLASS_RE.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield m.group(1), m.group(2), m.group(3), text[m.end():i - 1]


def top_level_statements(body):
    """Statements at depth 0 of a class body, with access specifiers as their own items."""
    out, cur, depth, paren = [], [], 0, 0
    i = 0
    while i < len(body):
        c = body[i]
        if depth == 0 and paren == 0:
            m = re.match(r"\s*(public|private|protected)\s*:(?!:)", body[i:])
            if m and not "".join(cur).strip():
                out.append(m.group(1))
                i += m.end()
                cur = []
                continue
        if c == "(":
            paren += 1
        elif c == ")":
            paren -= 1
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0 and paren == 0:
                cur.append(c)
                stmt = "".join(cur).strip()
                # a function body or nested type ends the statement unless a ';' follows
                if not re.match(r"\s*;", body[i + 1:]) and "=" not in stmt.split("{")[0]:
                    out.append(stmt)
                    cur = []
                    i += 1
                    continue
        if c == ";" and depth == 0 and paren == 0:
            out.append("".join(cur).strip())
            cur = []
        else:
            cur.append(c)
        i += 1
    return out


def strip_brackets(s, open_, close):
    out, depth = [], 0
    for c in s:
        if c == open_:
            depth += 1
        elif c == close:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def field_names(stmt):
    """The names a data-member declaration declares, or [] when it is something else."""
    s = " ".join(stmt.split())
    if not s or re.match(r"(using|typedef|friend|enum|template|class|struct|union|static_assert)\b", s):
        return []
    if re.search(r"\b(constexpr|consteval)\b", s) or "operator" in s:
        return []
    head = strip_brackets(s, "<", ">")
    # drop initialisers: '= ...' up to the next top-level comma, and '{...}'
    parts, depth, cur = [], 0, []
    for c in head:
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        if c == "," and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    parts.append("".join(cur))
    names = []
    for k, p in enumerate(parts):
        p = p.split("=")[0]
        p = strip_brackets(p, "{", "}").strip()
        if "(" in p:  # a function, or a function pointer we do not count
            return []
        if k == 0 and re.match(r"(static\s+)?(inline\s+)?const\b", p) and "*" not in p:
            return []
        if re.search(r"\bconst\s*$", p):
            return []
        m = re.search(r"(\w+)\s*(\[[^\]]*\])?\s*$", p)
        if not m:
            return []
        if k == 0 and len(p.split()) < 2 and "*" not in p and "&" not in p:
            return []
        names.append(m.group(1))
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sites", action="store_true")
    ap.add_argument("--tests", action="store_true")
    args = ap.parse_args()

    files = list(sources(args.tests))
    texts = {}
    for f in files:
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as h:
            texts[f] = strip_comments(h.read())

    classes = {}  # name -> (header, [fields], bases)
    for f in files:
        if not f.endswith(".h"):
            continue
        for kind, name, bases, body in class_bodies(texts[f]):
            access = "public" if kind == "struct" else "private"
            fields = []
            for stmt in top_level_statements(body):
                if stmt in ("public", "private", "protected"):
                    access = stmt
                elif access == "public":
                    fields += field_names(stmt)
            classes[name] = (f, fields, re.findall(r"\w+", bases))

    components = {"Component"}
    changed = True
    while changed:
        changed = False
        for name, (_, _, bases) in classes.items():
            if name not in components and any(b in components for b in bases):
                components.add(name)
                changed = True
    components.discard("Component")

    includes = {f: set(re.findall(r'#include\s+""', "")) for f in files}
    for f in files:
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as h:
            includes[f] = set(re.findall(r'#include\s+"([^"]+)"', h.read()))

    mut = "|".join(MUTATORS)
    report = defaultdict(lambda: defaultdict(list))
    for name in sorted(components):
        header, fields, _ = classes[name]
        folder = header.split(os.sep)[0]
        for field in set(fields):
            write = re.compile(
                r"(?:\.|->|\b" + name + r"::)\s*" + re.escape(field) +
                r"\b(?:\s*\[[^\]]*\])*\s*(?:(?:[-+*/|&^]|<<|>>)?=(?!=)|\+\+|--|\.\s*(?:" + mut + r")\s*\()"
                r"|(?:\+\+|--)\s*(?:\w+\s*(?:\.|->)\s*)+" + re.escape(field) + r"\b")
            for f in files:
                if f.split(os.sep)[0] == folder or header not in includes[f]:
                    continue
                for n, line in enumerate(texts[f].split("\n"), 1):
                    if write.search(line):
                        report[name][field].append(f"{f}:{n}")

    total_fields = sum(len(v) for v in report.values())
    total_sites = sum(len(s) for v in report.values() for s in v.values())
    print(f"{total_fields} public mutable fields of {len(report)} components are written from "
          f"another folder, at {total_sites} places")
    for name, fields in sorted(report.items(), key=lambda kv: -sum(len(s) for s in kv[1].values())):
        sites = sum(len(s) for s in fields.values())
        print(f"  {name} ({classes[name][0]}): {len(fields)} fields, {sites} writes")
        if args.sites:
            for field, where in sorted(fields.items()):
                print(f"    {field}: {', '.join(where)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
