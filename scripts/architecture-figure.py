#!/usr/bin/env python3
"""Draws docs/architecture.svg from the build's own target graph (cmake --graphviz output);
scripts/architecture-figure.sh runs it.

Every library and the game executable is a box, in the layer its room sits in; an arrow is a
link (a "may use"). An arrow that a chain of others already implies is left out, so that the
picture shows the layers rather than every pair. Under each box: the outside libraries it links.
"""

import re
import sys
from xml.sax.saxutils import escape

# Rows from the top; a target of ours that is in none of them gets a row of its own at the top,
# so that a new library shows up rather than vanishing.
ROWS = [
    ["stiltcar"],
    ["stiltcar_game_types"],
    ["stiltcar_game", "stiltcar_app"],
    ["stiltcar_kit", "stiltcar_ui", "stiltcar_sdk"],
    ["stiltcar_physics", "stiltcar_render", "stiltcar_audio", "stiltcar_input"],
    ["stiltcar_core"],
]

CAPTIONS = {
    "stiltcar": "the executable (src/main.cpp)",
    "stiltcar_game_types": "src/game",
    "stiltcar_game": "src/shell, level, vehicle, ...",
}

OUTSIDE = [  # (pattern in a link's name, how the picture names it)
    (r"Bullet|LinearMath", "Bullet"),
    (r"SDL2", "SDL2"),
    (r"EPOXY|epoxy", "epoxy"),
    (r"SQLite", "SQLite"),
    (r"OpenSSL", "OpenSSL"),
    (r"pugixml", "pugixml"),
    (r"nlohmann_json", "json"),
    (r"glm", "glm"),
]

EDGE = re.compile(r'^\s*"node\d+" -> "node\d+".*// (\S+) -> (\S+)\s*$')


def ours(name):
    return name == "stiltcar" or name.startswith("stiltcar_")


def shown(target):
    return ours(target) and target != "stiltcar_tests"


def read(path):
    links, outside = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = EDGE.match(line)
            if not m:
                continue
            a, b = m.groups()
            if not shown(a):
                continue
            links.setdefault(a, set())
            if shown(b):
                links[a].add(b)
                links.setdefault(b, set())
            else:
                for pattern, label in OUTSIDE:
                    if re.search(pattern, b):
                        outside.setdefault(a, set()).add(label)
                        break
    return links, outside


def reduce(links):
    def reach(a, skip):
        seen, todo = set(), [b for b in links[a] if b != skip]
        while todo:
            n = todo.pop()
            if n not in seen:
                seen.add(n)
                todo.extend(links[n])
        return seen

    return {a: {b for b in bs if b not in reach(a, b)} for a, bs in links.items()}


def label(target):
    if target.startswith("stiltcar_"):
        name = target[len("stiltcar_"):]
        return name, CAPTIONS.get(target, "src/platform/" + name)
    return target, CAPTIONS.get(target, "")


def draw(links, outside):
    rows = [[t for t in row if t in links] for row in ROWS]
    known = {t for row in ROWS for t in row}
    extra = sorted(t for t in links if t not in known)
    if extra:
        rows.insert(0, extra)
    rows = [r for r in rows if r]

    box_w, box_h, gap_x, gap_y, margin = 215, 58, 36, 62, 20
    width = max(len(r) for r in rows) * (box_w + gap_x) - gap_x + 2 * margin
    height = len(rows) * (box_h + gap_y) - gap_y + 2 * margin
    at = {}
    for i, row in enumerate(rows):
        row_w = len(row) * (box_w + gap_x) - gap_x
        x0 = (width - row_w) / 2
        for j, t in enumerate(row):
            at[t] = (x0 + j * (box_w + gap_x), margin + i * (box_h + gap_y))

    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
        f'viewBox="0 0 {width:.0f} {height:.0f}" font-family="DejaVu Sans, sans-serif">',
        '<defs><marker id="arrow" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" '
        'markerHeight="7" orient="auto-start-reverse"><path d="M0,0 L10,5 L0,10 z" fill="#444"/></marker></defs>',
        f'<rect width="{width:.0f}" height="{height:.0f}" fill="#ffffff"/>',
    ]
    for a in sorted(links):
        for b in sorted(links[a]):
            (ax, ay), (bx, by) = at[a], at[b]
            if abs(ay - by) < 1:  # same row: side to side
                x1, x2 = (ax + box_w, bx) if ax < bx else (ax, bx + box_w)
                y1 = y2 = ay + box_h / 2
            else:
                x1, y1 = ax + box_w / 2, ay + box_h
                x2, y2 = bx + box_w / 2, by
            out.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" '
                       'stroke="#444" stroke-width="1.4" marker-end="url(#arrow)"/>')
    for t, (x, y) in sorted(at.items()):
        name, caption = label(t)
        fill = "#e8f0fb" if t.startswith("stiltcar_") and caption.startswith("src/platform") else "#f3efe6"
        out.append(f'<rect x="{x:.0f}" y="{y:.0f}" width="{box_w}" height="{box_h}" rx="8" '
                   f'fill="{fill}" stroke="#333" stroke-width="1.2"/>')
        out.append(f'<text x="{x + box_w / 2:.0f}" y="{y + 20:.0f}" font-size="15" font-weight="bold" '
                   f'text-anchor="middle">{escape(name)}</text>')
        if caption:
            out.append(f'<text x="{x + box_w / 2:.0f}" y="{y + 36:.0f}" font-size="10.5" fill="#444" '
                       f'text-anchor="middle">{escape(caption)}</text>')
        libs = sorted(outside.get(t, ()))
        if libs:
            out.append(f'<text x="{x + box_w / 2:.0f}" y="{y + 51:.0f}" font-size="10.5" fill="#7a4b00" '
                       f'text-anchor="middle">{escape(", ".join(libs))}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: architecture-figure.py TARGETS.dot OUT.svg")
    links, outside = read(sys.argv[1])
    if "stiltcar_core" not in links:
        sys.exit(f"{sys.argv[1]}: no stiltcar_core in this graph; is it cmake --graphviz output?")
    svg = draw(reduce(links), outside)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
