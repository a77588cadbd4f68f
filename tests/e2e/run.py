#!/usr/bin/env python3
"""End-to-end runner: runs the real pelk on cases kept as data (see README.md).

usage: run.py --pelk PATH [DIR ...]
Each DIR is a case or a group whose cases are found below it; without DIR every case
below this script's directory is run.
"""
import argparse
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 60

# The stand-in C compiler: appends one line per call to cc.log in the working
# directory (its arguments joined by single blanks) and exits with $CC_STATUS,
# or, when $CC_SIGNAL names a signal, dies of it (as a compiler interrupted from
# the terminal does).
STAND_IN_CC = """#!/bin/sh
printf '%s\\n' "$*" >> cc.log
if [ -n "${CC_SIGNAL:-}" ]; then kill -s "$CC_SIGNAL" $$; fi
exit "${CC_STATUS:-0}"
"""


def is_step(d):
    return os.path.isfile(os.path.join(d, "args"))


def steps_of(case):
    """The step directories of a case: the case itself, or its numbered subdirectories."""
    if is_step(case):
        return [case]
    nums = [n for n in os.listdir(case) if n.isdigit() and is_step(os.path.join(case, n))]
    return [os.path.join(case, n) for n in sorted(nums, key=int)]


def find_cases(root):
    found = []
    for dirpath, dirnames, _ in os.walk(root):
        dirnames.sort()
        if steps_of(dirpath):
            found.append(dirpath)
            dirnames[:] = []  # a case's own subdirectories are its data
    return found


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def substitute(data, subst):
    for key, val in subst.items():
        data = data.replace(key.encode(), val.encode())
    return data


NUM = b"@NUM@"
SIZE = re.compile(rb"@SIZE\(([^)@]+)\)@")


def substitute_sizes(data, work):
    """@SIZE(name)@ becomes the size in bytes of the file name left in work."""
    def size(m):
        path = os.path.join(work, m.group(1).decode())
        return str(os.path.getsize(path)).encode() if os.path.isfile(path) else b"@NO FILE@"
    return SIZE.sub(size, data)


def matches(want, got):
    """Exact comparison, except that @NUM@ in want stands for any decimal number."""
    if NUM not in want:
        return want == got
    pattern = b"[0-9]+".join(re.escape(part) for part in want.split(NUM))
    return re.fullmatch(pattern, got, re.DOTALL) is not None


def diff(name, want, got):
    w = want.decode("utf-8", "replace").splitlines(keepends=True)
    g = got.decode("utf-8", "replace").splitlines(keepends=True)
    lines = difflib.unified_diff(w, g, "expected " + name, "actual " + name)
    return "".join(lines) or "(differs only in line ends or bytes)\n"


def make_env(step, bindir, work):
    env = {
        "PATH": bindir + ":/usr/bin:/bin",
        "HOME": work,
        "LC_ALL": "C",
    }
    text = read(os.path.join(step, "env"), b"").decode()
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("-"):
            env.pop(line[1:], None)
        else:
            key, _, val = line.partition("=")
            env[key] = val
    return env


def copy_inputs(step, work):
    src = os.path.join(step, "in")
    if os.path.isdir(src):
        shutil.copytree(src, work, dirs_exist_ok=True)


def check_step(step, work, pelk, bindir, subst):
    """Runs one step in work; returns a list of failure texts."""
    copy_inputs(step, work)
    args = shlex.split(read(os.path.join(step, "args"), b"").decode())
    env = make_env(step, bindir, work)
    try:
        proc = subprocess.run([pelk] + args, cwd=work, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return ["pelk did not finish within %d s" % TIMEOUT]
    fails = []
    want_status = int(read(os.path.join(step, "status"), b"0").decode().strip() or "0")
    if proc.returncode != want_status:
        fails.append("exit status %d, expected %d" % (proc.returncode, want_status))
    want_out = read(os.path.join(step, "stdout"))
    if want_out is not None:
        want_out = substitute_sizes(substitute(want_out, subst), work)
        if not matches(want_out, proc.stdout):
            fails.append(diff("stdout", want_out, proc.stdout))
    want_err = substitute(read(os.path.join(step, "stderr"), b""), subst)
    if proc.stderr != want_err:
        fails.append(diff("stderr", want_err, proc.stderr))
    fails += check_files(step, work, subst)
    return fails


def expected_files(step, sub, work, subst):
    """(relative name, expected bytes, bytes found or None) for each file of step/sub."""
    top = os.path.join(step, sub)
    for dirpath, _, files in os.walk(top):
        for f in sorted(files):
            want_path = os.path.join(dirpath, f)
            rel = os.path.relpath(want_path, top)
            yield rel, substitute(read(want_path), subst), read(os.path.join(work, rel))


def check_files(step, work, subst):
    fails = []
    # out/: exactly this content; begins/: at least this content first.
    for rel, want, got in expected_files(step, "out", work, subst):
        if got is None:
            fails.append("file %s was not written" % rel)
        elif not matches(want, got):
            fails.append(diff(rel, want, got))
    for rel, want, got in expected_files(step, "begins", work, subst):
        if got is None:
            fails.append("file %s was not written" % rel)
        elif not got.startswith(want):
            fails.append(diff(rel + " (beginning)", want, got[:len(want)]))
    absent = read(os.path.join(step, "absent"), b"").decode()
    for name in absent.split():
        if os.path.lexists(os.path.join(work, name)):
            fails.append("file %s must not exist" % name)
    fails += check_no_temporaries(work)
    return fails


TEMP_PREFIX = ".tmp."


def check_no_temporaries(work):
    """Whatever way pelk ended, none of its temporary files may be left behind."""
    left = []
    for dirpath, _, files in os.walk(work):
        left += [os.path.relpath(os.path.join(dirpath, f), work)
                 for f in files if f.startswith(TEMP_PREFIX)]
    return ["temporary file %s was left behind" % f for f in sorted(left)]


SKIP = 77  # CTest's skip status for a case marked pending


def installed_copy(case, pelk, tmp):
    """With an install-dir file, pelk runs from a copy in <tmp>/<that name>/bin."""
    name = read(os.path.join(case, "install-dir"), b"").decode().strip("\n")
    if not name:
        return pelk
    bindir = os.path.join(tmp, name, "bin")
    os.makedirs(bindir)
    copy = os.path.join(bindir, "pelk")
    shutil.copy2(pelk, copy)
    return copy


def run_case(case, pelk):
    with tempfile.TemporaryDirectory(prefix="pelk-e2e-") as tmp:
        pelk = installed_copy(case, os.path.abspath(pelk), tmp)
        prefix = os.path.dirname(os.path.dirname(os.path.realpath(pelk)))
        bindir = os.path.join(tmp, "bin")
        work = os.path.join(tmp, "work")
        os.mkdir(bindir)
        os.mkdir(work)
        cc = os.path.join(bindir, "cc")
        with open(cc, "w") as f:
            f.write(STAND_IN_CC)
        os.chmod(cc, 0o755)
        subst = {"@PREFIX@": prefix, "@WORK@": work}
        fails = []
        for step in steps_of(case):
            for msg in check_step(step, work, pelk, bindir, subst):
                fails.append("[%s] %s" % (os.path.relpath(step, case) if step != case else "run", msg))
            if fails:
                break  # later steps build on this one
        return fails


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pelk", required=True)
    ap.add_argument("cases", nargs="*")
    opts = ap.parse_args()
    cases = []
    for given in opts.cases or [HERE]:
        found = find_cases(given)
        if not found:
            # a typo or a group with nothing in it must not pass as an empty success
            print("FAIL %s: no case found there" % given)
            return 1
        cases += found
    failed = skipped = 0
    for case in cases:
        case = os.path.abspath(case)
        name = os.path.relpath(case, HERE)
        if os.path.exists(os.path.join(case, "pending")):
            skipped += 1
            print("skip %s (pending)" % name)
            continue
        fails = run_case(case, opts.pelk)
        if fails:
            failed += 1
            print("FAIL %s" % name)
            for msg in fails:
                print(msg.rstrip("\n"))
        else:
            print("ok   %s" % name)
    print("%d of %d cases failed, %d pending" % (failed, len(cases), skipped))
    if failed:
        return 1
    return SKIP if skipped and skipped == len(cases) else 0


if __name__ == "__main__":
    sys.exit(main())
