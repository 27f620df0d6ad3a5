#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer above its own.

The layers and what each may use come from the orvek_layer(...) lines of
src/CMakeLists.txt, the one list the build itself is made from: a file may include
headers of its own layer and of the layers its library USES, directly or through
them. SDL and emscripten headers belong to their backends alone, cairo and pango to print.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"

# orvek_layer(folder library [USES lib...] [LINKS target...])
layer_line = re.compile(r"^\s*orvek_layer\(\s*(\S+)\s+(\S+)(.*?)\)\s*$")
folder_of = {}   # library -> folder
uses = {}        # folder -> folders it uses directly
order = []       # folders, bottom to top
for line in (src / "CMakeLists.txt").read_text().splitlines():
    m = layer_line.match(line)
    if not m:
        continue
    folder, lib, rest = m.groups()
    words = rest.split()
    direct, mode = [], None
    for w in words:
        if w in ("USES", "LINKS"):
            mode = w
        elif mode == "USES":
            if w not in folder_of:
                sys.exit(f"check_layers: {lib} uses {w}, which is not listed below it")
            direct.append(folder_of[w])
    folder_of[lib] = folder
    uses[folder] = direct
    order.append(folder)
if not order:
    sys.exit("check_layers: no orvek_layer lines found in src/CMakeLists.txt")

reach = {}
for f in order:  # bottom to top, so every used layer is already resolved
    r = {f}
    for d in uses[f]:
        r |= reach[d]
    reach[f] = r


def layer_of(rel):
    """The deepest layer folder holding the path (relative to src/)."""
    best = None
    for f in order:
        if rel == f or rel.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


only_in = {"SDL": "backends/sdl", "emscripten": "backends/web", "cairo": "print", "pango": "print"}
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
faults = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".hpp", ".cpp", ".cc"):
        continue
    rel = path.relative_to(src).as_posix()
    own = layer_of(rel)
    if own is None:
        faults.append(f"src/{rel}: not inside any layer folder")
        continue
    for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = include.match(line)
        if not m:
            continue
        kind, name = m.groups()
        where = f"src/{rel}:{n}"
        if kind == "<":
            top = name.split("/")[0]
            for prefix, folder in only_in.items():
                if top.startswith(prefix) and own != folder:
                    faults.append(f"{where}: <{name}> may be included only in src/{folder}")
            continue
        if not (src / name).is_file():
            continue  # a header beside the file, or a system header written with quotes
        theirs = layer_of(name)
        if theirs is not None and theirs not in reach[own]:
            faults.append(f"{where}: {own} includes {name} of layer {theirs}, which it does not use")

for f in faults:
    print(f)
if faults:
    sys.exit(f"check_layers: {len(faults)} include(s) break the layer order")
print(f"check_layers: {len(order)} layers, bottom to top: {' < '.join(order)}")
