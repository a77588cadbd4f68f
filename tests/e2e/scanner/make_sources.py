#!/usr/bin/env python3
"""Writes the binary sources of the cases under formats/: one module stored as a
plain file (P.Mod), as a text file (T.Mod) and as a document file (D.Mod), and a
text file whose header is cut short (cut/in/C.Mod).

In the text file a blank is replaced by an element, which reads as 1CX, white
space to the scanner, so all three give the same symbols at the same positions.
The text file stores its line ends as CR, as texts do; the document's body keeps
LF, which a reader of its plain body delivers as CR.

Run after editing:  tests/e2e/scanner/make_sources.py
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
LINES = ["MODULE M;", "  CONST a = 1E3;", "END M."]
ELEMENT_AT = len("MODULE M;\n  CONST")  # the blank before "a"


def block(runs):
    """A text block: hlen, run descriptors, 0, text length, body. A run is a
    string of characters or None for an element with 4 data bytes."""
    header, body, named_font, named_kind = b"", b"", False, False
    for r in runs:
        header += b"\x01"
        if not named_font:
            header += b"Syntax10.Scn.Fnt\x00"
            named_font = True
        header += b"\x0f\x00"
        if r is None:
            header += struct.pack("<iiiB", -4, 100, 20, 1)
            if not named_kind:
                header += b"Pictures\x00New\x00"
                named_kind = True
            header += b"DATA"
            body += b"\x1c"
        else:
            header += struct.pack("<i", len(r))
            body += r
    header += b"\x00" + struct.pack("<i", len(body))
    return struct.pack("<i", 2 + 4 + len(header)) + header + body


def runs(line_end):
    text = (line_end.join(LINES) + line_end).encode()
    return [text[:ELEMENT_AT], None, text[ELEMENT_AT + 1:]]


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main():
    fmt = HERE / "formats" / "1" / "in"
    write(fmt / "P.Mod", ("\n".join(LINES) + "\n").encode())
    text = b"\xf0\x01" + block(runs("\r"))
    write(fmt / "T.Mod", text)
    write(fmt / "D.Mod", b"\xf7\x07" + b"\x00" * 26 + block(runs("\n")))
    # Tag, hlen and half the first run descriptor: no run is whole, so the text
    # is empty.
    write(HERE / "text-header-cut" / "in" / "C.Mod", text[:12])


if __name__ == "__main__":
    main()
