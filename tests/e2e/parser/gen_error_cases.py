#!/usr/bin/env python3
"""Builds the end-to-end cases under errors/ from the table in errors.txt.

Each entry of the table starts with "## name: numbers" (optionally followed by
"module=X" when the logged module name is not the one after MODULE, or
"module=+X" when it is logged after the first report) and is a source with marks (`) where the expected errors are
reported, and the expected error numbers in the order of the marks. The mark is
the first character after the symbol before the offending one (that is where the
compiler reports), and is removed from the source. A case is a directory with the
source as in/M.Mod, the arguments, the expected log and status 1.

Run after editing errors.txt:  tests/e2e/parser/gen_error_cases.py
"""
import pathlib
import re
import shutil

HERE = pathlib.Path(__file__).resolve().parent
ERRORS_CPP = HERE.parents[2] / "compiler" / "errors" / "errors.cpp"
MARK = "`"


def message_texts():
    texts = {}
    for m in re.finditer(r'\{(\d+),\s*"((?:[^"\\]|\\.)*)"\}', ERRORS_CPP.read_text()):
        texts[int(m.group(1))] = m.group(2).encode().decode("unicode_escape")
    return texts


def read_table():
    cases, name, nums, logged, lines = [], None, None, None, []
    for line in (HERE / "errors.txt").read_text().splitlines():
        m = re.match(r"^## (\S+):((?:\s+\d+)+)(?:\s+module=(\S*))?\s*$", line)
        if m:
            if name:
                cases.append((name, nums, logged, "\n".join(lines).strip("\n") + "\n"))
            name, nums, lines = m.group(1), [int(n) for n in m.group(2).split()], []
            logged = m.group(3)
        elif name is not None:
            lines.append(line)
    if name:
        cases.append((name, nums, logged, "\n".join(lines).strip("\n") + "\n"))
    return cases


def main():
    texts = message_texts()
    out = HERE / "errors"
    shutil.rmtree(out, ignore_errors=True)
    for name, nums, logged, marked in read_table():
        positions, source = [], ""
        for ch in marked:
            if ch == MARK:
                positions.append(len(source))
            else:
                source += ch
        if len(positions) != len(nums):
            raise SystemExit(f"{name}: {len(positions)} marks for {len(nums)} errors")
        if logged is None:
            module = re.search(r"MODULE\s+(\w+)", source)
            logged = module.group(1) if module else ""
        log = " GNU x86_64 target\nnot using pelk.par file\nM.Mod  translating"
        late = logged.startswith("+")  # the name is logged after the first report
        if logged and not late:
            log += " " + logged
        for pos, n in zip(positions, nums):
            log += f"\n    pos{pos:6d}  err {n}  {texts.get(n, '')}"
            if late:
                log += " " + logged[1:]
                late = False
        case = out / name
        (case / "in").mkdir(parents=True)
        (case / "in" / "M.Mod").write_text(source)
        (case / "args").write_text("-S M.Mod\n")
        (case / "stdout").write_text(log + "\n")
        (case / "status").write_text("1\n")


if __name__ == "__main__":
    main()
