#!/usr/bin/env python3
"""Prints puzzles with logicgrid-cli and reads the pages back.

Text: pdftotext (in content order) must hold every clue sentence, the code and, with
--solution, the answer page. Drawing: page 1 rendered to a grey map must show the
staircase, as many long horizontal and vertical lines as the grid has cell edges.
Usage: print_test.py <logicgrid-cli> <resources dir>
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

cli, res = sys.argv[1], sys.argv[2]
tmp = Path(tempfile.mkdtemp())
failures = []
# Under the sanitizers, the list of suppressed leaks would add lines to standard error.
env = dict(os.environ)
env["LSAN_OPTIONS"] = (env.get("LSAN_OPTIONS", "") + ":print_suppressions=0").lstrip(":")


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def run(*args, check=True):
    p = subprocess.run([cli, *args], capture_output=True, text=True, env=env)
    if check and p.returncode != 0:
        fail(f"{' '.join(args)}: exit {p.returncode}: {p.stderr.strip()}")
    return p


def squeeze(text):
    return re.sub(r"\s+", "", text)


def read_pgm(path):
    data = path.read_bytes()
    # P5 <w> <h> <max>\n then w*h bytes
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P5", parts[0]
    w, h = int(parts[1]), int(parts[2])
    pixels = parts[4][: w * h] if len(parts[4]) >= w * h else parts[4]
    return w, h, pixels


def long_lines(w, h, pixels, horizontal, min_run):
    """Groups of neighbouring pixel rows (or columns) holding a dark run of min_run or more."""
    outer, inner = (h, w) if horizontal else (w, h)
    hits = []
    for a in range(outer):
        run_len = best = 0
        for b in range(inner):
            v = pixels[a * w + b] if horizontal else pixels[b * w + a]
            run_len = run_len + 1 if v < 128 else 0
            best = max(best, run_len)
        if best >= min_run:
            hits.append(a)
    groups = 0
    for i, a in enumerate(hits):
        if i == 0 or a != hits[i - 1] + 1:
            groups += 1
    return groups


sizes = {0: (3, 4), 1: (4, 4), 2: (5, 5), 3: (6, 5)}
for lang, level, seed in [("en", 3, 5), ("jp", 2, 9), ("en", 0, 1)]:
    C, n = sizes[level]
    what = f"{lang} level {level}"
    listing = run("generate", "--level", str(level), "--seed", str(seed), "--format", "text", "--lang", lang,
                  "--resources", res).stdout
    code = re.search(r"^Code: (\S+)$", listing, re.M).group(1)
    clues = [m.group(1) for m in re.finditer(r"^\d+\. (.+)$", listing, re.M)]
    pdf = tmp / f"{lang}{level}.pdf"
    run("print", "--code", code, "--lang", lang, "--resources", res, "--solution", "-o", str(pdf))
    text = subprocess.run(["pdftotext", "-raw", str(pdf), "-"], capture_output=True, text=True).stdout
    flat = squeeze(text)
    missing = [c for c in clues if squeeze(c) not in flat]
    if missing:
        fail(f"{what}: clues missing from the page: {missing[:3]}")
    if code not in flat:
        fail(f"{what}: code {code} not on the page")
    info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    last = subprocess.run(["pdftotext", "-f", str(pages), "-l", str(pages), str(pdf), "-"], capture_output=True,
                          text=True).stdout
    solution_title = {"en": "Solution", "jp": "答え"}[lang]
    if solution_title not in last:
        fail(f"{what}: the last page is not the solution")
    # Page 1 at 72 dpi: one pixel per point.
    subprocess.run(["pdftoppm", "-gray", "-r", "72", "-f", "1", "-l", "1", str(pdf), str(tmp / "page")], check=True)
    pgm = next(tmp.glob("page*.pgm"))
    w, h, pixels = read_pgm(pgm)
    pgm.unlink()
    dark = sum(1 for v in pixels if v < 128)
    if dark < w * h // 100:
        fail(f"{what}: page 1 is nearly blank ({dark} dark pixels)")
    cells = n * (C - 1)
    # A cell is at least 12 points, so a sub-grid's edge is longer than any text stroke.
    for horizontal in (True, False):
        lines = long_lines(w, h, pixels, horizontal, min_run=n * 12)
        if lines != cells + 1:
            fail(f"{what}: {'horizontal' if horizontal else 'vertical'} grid lines {lines}, expected {cells + 1}")

# SVG: one document with the pages stacked.
svg = tmp / "p.svg"
run("print", "--level", "1", "--seed", "3", "--format", "svg", "--solution", "-o", str(svg))
head = svg.read_text()[:600]
if "<svg" not in head or not re.search(r'height="1683\.7', head):
    fail(f"svg: not two stacked A4 pages: {head[:200]}")

# Bad input: exit code 2 and one line on standard error.
for args in (["print", "--code", "2-22222222", "-o", str(tmp / "x.pdf")],
             ["print", "--level", "0"]):
    p = run(*args, check=False)
    lines = [l for l in p.stderr.splitlines() if l.strip()]
    if p.returncode != 2 or len(lines) != 1:
        fail(f"{' '.join(args)}: exit {p.returncode}, stderr {lines}")


def file_size_limit(limit):
    """Makes every write past limit bytes fail (EFBIG), as a full disk would; root too."""
    def apply():
        import resource
        import signal
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


# A write that fails exits 1 with one line naming the file and the reason, and leaves
# the file that was there whole, with no temporary beside it.
old = tmp / "old"
old.mkdir()
(old / "p.pdf").write_bytes(b"%PDF old, whole")
(old / "p.svg").write_bytes(b"<svg>old, whole</svg>")
writes = [
    (["--format", "pdf", "-o", str(old / "p.pdf")], file_size_limit(4096), "File too large"),
    (["--format", "svg", "-o", str(old / "p.svg")], file_size_limit(4096), "File too large"),
    (["-o", "/dev/full"], None, "No space left on device"),
    (["--format", "svg", "-o", "/dev/full"], None, "No space left on device"),
    (["-o", str(tmp / "none" / "x.pdf")], None, "No such file or directory"),
    (["-o", str(tmp)], None, "it is a folder"),
]
for extra, limit, reason in writes:
    args = ["print", "--level", "2", "--seed", "9", *extra]
    p = subprocess.run([cli, *args], capture_output=True, text=True, env=env, preexec_fn=limit)
    target = extra[-1]
    want = f"logicgrid-cli: cannot write {target}: {reason}"
    lines = [l for l in p.stderr.splitlines() if l.strip()]
    if p.returncode != 1 or lines != [want]:
        fail(f"{' '.join(args)}: exit {p.returncode}, stderr {lines}, expected 1 and [{want}]")
if (old / "p.pdf").read_bytes() != b"%PDF old, whole" or (old / "p.svg").read_bytes() != b"<svg>old, whole</svg>":
    fail("a failed write changed the file it was to replace")
if sorted(f.name for f in old.iterdir()) != ["p.pdf", "p.svg"]:
    fail(f"a failed write left files behind: {sorted(f.name for f in old.iterdir())}")

# A successful write replaces the file a link leads to and keeps the link; a device is
# written in place.
real = tmp / "real.pdf"
real.write_bytes(b"old")
link = tmp / "link.pdf"
link.symlink_to(real)
run("print", "--level", "0", "--seed", "1", "-o", str(link))
if not link.is_symlink() or not real.read_bytes().startswith(b"%PDF"):
    fail("print through a link: the link was not kept or its file not replaced")
p = subprocess.run([cli, "print", "--level", "0", "--seed", "1", "-o", "/dev/stdout"], capture_output=True, env=env)
if p.returncode != 0 or not p.stdout.startswith(b"%PDF"):
    fail(f"print -o /dev/stdout: exit {p.returncode}, {p.stdout[:8]!r}")

sys.exit(1 if failures else 0)
