#!/usr/bin/env python3
"""Copies the resources for the browser's package: JSON without the whitespace between
tokens (the same values, a smaller download) and no sound files, which the page makes
itself before the game starts (web/main.js; the same clips scripts/make_sounds.py
writes). Usage: stage_resources.py RESOURCES OUT STAMP
"""
import os
import shutil
import sys

# Made by the page, not downloaded.
SKIPPED_DIRS = {"Sounds"}


def minify_json(text):
    """Drops whitespace outside strings; everything else is kept byte for byte (so
    numbers keep their spelling and duplicate keys their order)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif c in " \t\r\n":
            i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    src, dst, stamp = sys.argv[1:4]
    if os.path.isdir(dst):
        shutil.rmtree(dst)
    for root, dirs, files in os.walk(src):
        rel = os.path.relpath(root, src)
        dirs[:] = sorted(d for d in dirs if not (rel == "." and d in SKIPPED_DIRS))
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for name in sorted(files):
            a, b = os.path.join(root, name), os.path.join(dst, rel, name)
            if name.endswith(".json"):
                with open(a, encoding="utf-8") as f:
                    text = f.read()
                with open(b, "w", encoding="utf-8", newline="") as f:
                    f.write(minify_json(text))
            else:
                shutil.copyfile(a, b)
    with open(stamp, "w") as f:
        f.write("staged\n")


if __name__ == "__main__":
    main()
