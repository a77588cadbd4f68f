#!/usr/bin/env python3
"""Writes a large, error-free Oberon-2 module and a client that imports it.

Usage: gen.py DIR [UNITS [NAME]]

DIR/NAME.Mod (default Big) holds UNITS groups (default 700, about 147 lines
each) of constants, a record hierarchy with type-bound procedures, global
variables and procedures with nested procedures, loops, CASE, WITH, sets and
strings. DIR/NAMEClient.Mod imports it, extends its types, overrides methods
and calls its procedures. The output depends only on the arguments.

Identifiers are built from words in a pseudo-random order, as in written
code, rather than numbered in sequence: declarations in sorted order would
turn every name tree into a list and measure that instead.
"""
import os
import random
import sys

WORDS = [
    "alpha", "buffer", "cursor", "delta", "entry", "frame", "glyph", "header",
    "index", "joint", "kernel", "layer", "marker", "node", "offset", "parcel",
    "queue", "rider", "segment", "token", "unit", "vertex", "window", "extent",
    "yield", "zone", "block", "chain", "digit", "event", "field", "group",
]
CAPS = [w.capitalize() for w in WORDS]


class Names:
    """Distinct identifiers in a scattered order: word + word + tag."""

    def __init__(self, rnd):
        self.rnd = rnd
        self.seen = set()

    def make(self, cap, tag):
        words = CAPS if cap else WORDS
        while True:
            a = self.rnd.choice(words)
            b = self.rnd.choice(CAPS)
            n = "%s%s%s" % (a, b, tag)
            if n not in self.seen and len(n) <= 31:
                self.seen.add(n)
                return n


def tag_of(rnd, u):
    # A short tag that is unique per unit but not monotone in u.
    return "%x" % ((u * 2654435761) % 1000003)


def exported(u):
    return u % 50 == 0


def unit(decls, procs, rnd, names, u, prev):
    t = tag_of(rnd, u)
    n = lambda cap: names.make(cap, t)
    c = {k: n(True) for k in ("max", "min", "step", "mask", "title", "ratio", "sep", "big")}
    ty = {k: n(True) for k in ("shape", "shapeDesc", "circle", "circleDesc", "box", "boxDesc",
                                "vec", "table", "proc")}
    v = {k: n(False) for k in ("count", "total", "flags", "name", "vec", "root")}
    p = {k: n(True) for k in ("sum", "scan", "classify", "fill", "walk", "build")}
    m = {k: n(True) for k in ("area", "move", "describe")}
    # Fields of an extension must not repeat its base's, so they carry the tag too.
    f = {k: k + t for k in ("x", "y", "tag", "label")}
    # The symbol file holds at most a few hundred structures, so, as in a real
    # module, only some groups export their types and the procedures using them.
    X = "*" if exported(u) else ""
    lo = rnd.randint(1, 50)
    hi = lo + rnd.randint(10, 500)
    w = decls.append
    w("(* ---- group %d: %s and friends ---- *)" % (u, ty["shape"]))
    w("CONST")
    w("  %s* = %d;  %s = %d;" % (c["max"], hi, c["min"], lo))
    w("  %s* = (%s - %s) DIV 4 + 1;" % (c["step"], c["max"], c["min"]))
    w("  %s* = {0, 3, 5..%d, 30};" % (c["mask"], 6 + u % 20))
    w("  %s* = \"%s number %d, a title\";" % (c["title"], ty["shape"], u))
    w("  %s = %d.%dE-1;  %s = \"%s\";" % (c["ratio"], u % 97, u % 10, c["sep"], "|;:"[u % 3]))
    w("  %s* = %s * 1000 + %s MOD 7;" % (c["big"], c["max"], c["min"]))
    w("")
    # Records come before their pointer types: a declaration sequence holds
    # only a few forward pointers, and the list link lives in the common base.
    w("TYPE")
    w("  %s%s = RECORD a*, b*: REAL; s: SET END;" % (ty["vec"], X))
    w("  %s%s = RECORD (%s)" % (ty["shapeDesc"], X, prev if prev is not None else "NodeDesc"))
    w("    %s*, %s*: LONGINT;" % (f["x"], f["y"]))
    w("    %s-: INTEGER;" % f["tag"])
    w("    %s*: ARRAY 32 OF CHAR" % f["label"])
    w("  END;")
    w("  %s%s = POINTER TO %s;" % (ty["shape"], X, ty["shapeDesc"]))
    w("  %s%s = RECORD (%s) r*: LONGINT; filled: BOOLEAN END;" % (ty["circleDesc"], X, ty["shapeDesc"]))
    w("  %s%s = POINTER TO %s;" % (ty["circle"], X, ty["circleDesc"]))
    w("  %s%s = RECORD (%s) w*, h*: LONGINT; corners: ARRAY 4 OF %s END;"
      % (ty["boxDesc"], X, ty["circleDesc"], ty["vec"]))
    w("  %s%s = POINTER TO %s;" % (ty["box"], X, ty["boxDesc"]))
    w("  %s%s = ARRAY %s + 1 OF LONGINT;" % (ty["table"], X, c["step"]))
    w("  %s%s = PROCEDURE (s: %s; k: LONGINT): LONGINT;" % (ty["proc"], X, ty["shape"]))
    w("")
    w("VAR")
    w("  %s*, %s-: LONGINT;" % (v["count"], v["total"]))
    w("  %s: SET;" % v["flags"])
    w("  %s: ARRAY 64 OF CHAR;" % v["name"])
    w("  %s: %s;" % (v["vec"], ty["table"]))
    w("  %s%s: %s;" % (v["root"], X, ty["shape"]))
    w("")
    # Methods: base, then overrides with super calls. Procedures follow all
    # declarations of the module.
    w = procs.append
    w("(* ---- group %d: methods and procedures ---- *)" % u)
    w("PROCEDURE (s: %s) %s* (): LONGINT;" % (ty["shape"], m["area"]))
    w("BEGIN RETURN ABS(s.%s * s.%s) + s.%s" % (f["x"], f["y"], f["tag"]))
    w("END %s;" % m["area"])
    w("")
    w("PROCEDURE (s: %s) %s* (dx, dy: LONGINT);" % (ty["shape"], m["move"]))
    w("BEGIN INC(s.%s, dx); INC(s.%s, dy); s.%s := SHORT(s.%s MOD 100)" % (f["x"], f["y"], f["tag"], f["x"]))
    w("END %s;" % m["move"])
    w("")
    w("PROCEDURE (c: %s) %s* (): LONGINT;" % (ty["circle"], m["area"]))
    w("BEGIN RETURN c.r * c.r * 3 + c.%s^()" % m["area"])
    w("END %s;" % m["area"])
    w("")
    w("PROCEDURE (b: %s) %s* (): LONGINT;" % (ty["box"], m["area"]))
    w("BEGIN RETURN b.w * b.h + b.%s^() DIV 2" % m["area"])
    w("END %s;" % m["area"])
    w("")
    w("PROCEDURE (b: %s) %s* (VAR out: ARRAY OF CHAR);" % (ty["box"], m["describe"]))
    w("BEGIN COPY(%s, out); out[0] := CAP(out[0])" % c["title"])
    w("END %s;" % m["describe"])
    w("")
    # A procedure with a nested procedure using the outer's locals.
    w("PROCEDURE %s%s (VAR t: %s; n: LONGINT): LONGINT;" % (p["sum"], X, ty["table"]))
    w("  VAR i, acc: LONGINT;")
    w("  PROCEDURE Add (k: LONGINT);")
    w("  BEGIN")
    w("    IF ODD(k) THEN acc := acc + k * 2 ELSE acc := acc + k DIV 2 END")
    w("  END Add;")
    w("BEGIN")
    w("  acc := 0;")
    w("  FOR i := 0 TO LEN(t) - 1 DO Add(t[i] + n) END;")
    w("  RETURN acc")
    w("END %s;" % p["sum"])
    w("")
    w("PROCEDURE %s (VAR s: ARRAY OF CHAR; ch: CHAR): INTEGER;" % p["scan"])
    w("  VAR i: INTEGER; found: BOOLEAN;")
    w("BEGIN")
    w("  i := 0; found := FALSE;")
    w("  WHILE (i < LEN(s)) & (s[i] # 0X) & ~found DO")
    w("    IF (s[i] = ch) OR (CAP(s[i]) = ch) THEN found := TRUE ELSE INC(i) END")
    w("  END;")
    w("  IF found THEN RETURN i ELSE RETURN -1 END")
    w("END %s;" % p["scan"])
    w("")
    w("PROCEDURE %s* (k: LONGINT; ch: CHAR): LONGINT;" % p["classify"])
    w("  VAR r: LONGINT;")
    w("BEGIN")
    w("  CASE k MOD 16 OF")
    w("  | 0: r := %s" % c["min"])
    w("  | 1, 2, 3: r := k * %s" % c["step"])
    w("  | 4..9: r := ASH(k, 2) - 1")
    w("  | 10, 12..14: r := -k")
    w("  ELSE r := %s" % c["max"])
    w("  END;")
    w("  CASE ch OF")
    w("    \"a\"..\"z\": INC(r)")
    w("  | \"A\"..\"Z\", \"_\": DEC(r)")
    w("  | \"0\"..\"9\": r := r * 10 + ORD(ch) - ORD(\"0\")")
    w("  ELSE")
    w("  END;")
    w("  RETURN r")
    w("END %s;" % p["classify"])
    w("")
    w("PROCEDURE %s (VAR t: %s; seed: LONGINT);" % (p["fill"], ty["table"]))
    w("  VAR i, x: LONGINT; s: SET;")
    w("BEGIN")
    w("  x := seed; s := %s; i := 0;" % c["mask"])
    w("  REPEAT")
    w("    x := (x * 1103 + 12345) MOD 65536;")
    w("    IF (i MOD 32) IN s THEN t[i] := x ELSIF x > %s THEN t[i] := -x ELSE t[i] := 0 END;" % c["big"])
    w("    s := s + {i MOD 32} - {(i + 1) MOD 32};")
    w("    INC(i)")
    w("  UNTIL i >= LEN(t);")
    w("  %s := %s * s" % (v["flags"], v["flags"]))
    w("END %s;" % p["fill"])
    w("")
    w("PROCEDURE %s%s (s: %s; f: %s): LONGINT;" % (p["walk"], X, ty["shape"], ty["proc"]))
    w("  VAR n, k: LONGINT;")
    w("  PROCEDURE Weight (q: %s): LONGINT;" % ty["shape"])
    w("    PROCEDURE Inner (d: LONGINT): LONGINT;")
    w("    BEGIN RETURN d * 2 + k")
    w("    END Inner;")
    w("  BEGIN")
    w("    WITH q: %s DO RETURN Inner(q.w + q.h)" % ty["box"])
    w("    | q: %s DO RETURN Inner(q.r)" % ty["circle"])
    w("    ELSE RETURN q.%s()" % m["area"])
    w("    END")
    w("  END Weight;")
    w("BEGIN")
    w("  n := 0; k := 1;")
    w("  LOOP")
    w("    IF s = NIL THEN EXIT END;")
    w("    n := n + Weight(s) + f(s, k);")
    w("    IF s.next # NIL THEN s := s.next(%s) ELSE s := NIL END; INC(k);" % ty["shape"])
    w("    IF k > %s THEN EXIT END" % c["max"])
    w("  END;")
    w("  RETURN n")
    w("END %s;" % p["walk"])
    w("")
    w("PROCEDURE %s%s (n: LONGINT): %s;" % (p["build"], X, ty["shape"]))
    w("  VAR s, first: %s; c: %s; b: %s; i: LONGINT;" % (ty["shape"], ty["circle"], ty["box"]))
    w("BEGIN")
    w("  first := NIL;")
    w("  FOR i := n TO 1 BY -1 DO")
    w("    IF i MOD 3 = 0 THEN NEW(b); b.w := i; b.h := i + 1; s := b")
    w("    ELSIF i MOD 3 = 1 THEN NEW(c); c.r := i * 2; c.filled := ODD(i); s := c")
    w("    ELSE NEW(s)")
    w("    END;")
    w("    s.%s := i; s.%s := -i; s.%s := %s; s.next := first; first := s;"
      % (f["x"], f["y"], f["label"], c["sep"]))
    w("    s.%s(1, 2)" % m["move"])
    w("  END;")
    w("  %s := n; %s := %s + %s(%s, n);" % (v["count"], v["total"], v["total"], p["sum"], v["vec"]))
    w("  %s := %s; ASSERT(%s(%s, \"x\") >= -1);" % (v["name"], c["title"], p["scan"], v["name"]))
    w("  %s(%s, n);" % (p["fill"], v["vec"]))
    w("  RETURN first")
    w("END %s;" % p["build"])
    w("")
    return {"c": c, "ty": ty, "v": v, "p": p, "m": m, "f": f}


def client(out, big, units, rnd, cname):
    w = out.append
    w("MODULE %s;" % cname)
    w("(* Imports the big module: extends its types, overrides its methods, calls it. *)")
    w("IMPORT B := %s;" % big)
    w("")
    w("TYPE")
    for i, u in enumerate(units):
        w("  Ring%dDesc* = RECORD (B.%s) inner*: LONGINT END;" % (i, u["ty"]["circleDesc"]))
        w("  Ring%d* = POINTER TO Ring%dDesc;" % (i, i))
    w("")
    for i, u in enumerate(units):
        ty, m, p, c, v = u["ty"], u["m"], u["p"], u["c"], u["v"]
        w("PROCEDURE (r: Ring%d) %s* (): LONGINT;" % (i, m["area"]))
        w("BEGIN RETURN r.%s^() - r.inner * r.inner * 3" % m["area"])
        w("END %s;" % m["area"])
        w("")
        w("PROCEDURE Weigh%d (s: B.%s; k: LONGINT): LONGINT;" % (i, ty["shape"]))
        w("BEGIN RETURN s.%s() * k + B.%s" % (m["area"], c["step"]))
        w("END Weigh%d;" % i)
        w("")
        w("PROCEDURE Use%d* (n: LONGINT): LONGINT;" % i)
        w("  VAR s: B.%s; r: Ring%d; t: B.%s; x: LONGINT; f: B.%s; str: ARRAY 64 OF CHAR;"
          % (ty["shape"], i, ty["table"], ty["proc"]))
        w("BEGIN")
        w("  s := B.%s(n); NEW(r); r.r := n; r.inner := n DIV 2; r.%s := s.%s;" % (p["build"], u["f"]["x"], u["f"]["y"]))
        w("  f := Weigh%d; x := B.%s(r, f) + B.%s(n, \"q\");" % (i, p["walk"], p["classify"]))
        w("  IF B.%s IN {0..31} THEN COPY(B.%s, str) END;" % ("%s MOD 32" % c["max"], c["title"]))
        w("  B.%s := B.%s + x;" % (v["count"], v["total"]))
        w("  RETURN x + B.%s(t, B.%s) + B.%s" % (p["sum"], c["big"], c["max"]))
        w("END Use%d;" % i)
        w("")
    w("END %s." % cname)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    d = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 700
    name = sys.argv[3] if len(sys.argv) > 3 else "Big"
    rnd = random.Random(20240611 + n)
    names = Names(rnd)
    out = ["MODULE %s;" % name,
           "(* Generated: %d groups of declarations and procedures. *)" % n, "",
           "TYPE", "  Node* = POINTER TO NodeDesc;", "  NodeDesc* = RECORD next*: Node END;", ""]
    units = []
    prev = None
    procs = []
    for u in range(n):
        info = unit(out, procs, rnd, names, u, prev)
        units.append(info)
        # Runs of eight groups extend each other, so extension levels grow to nine.
        # An exported hierarchy starts afresh, so the interface stays small.
        prev = info["ty"]["shapeDesc"] if u % 8 != 7 and not exported(u + 1) else None
    out.extend(procs)
    out.append("BEGIN")
    out.append("  %s := %s(10)" % (units[0]["v"]["root"], units[0]["p"]["build"]))
    out.append("END %s." % name)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".Mod"), "w") as f:
        f.write("\n".join(out) + "\n")
    cl = []
    client(cl, name, [x for u, x in enumerate(units) if exported(u)], rnd, name + "Client")
    with open(os.path.join(d, name + "Client.Mod"), "w") as f:
        f.write("\n".join(cl) + "\n")


if __name__ == "__main__":
    main()
