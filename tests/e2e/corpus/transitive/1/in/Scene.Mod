MODULE Scene;
(* Middle of the chain: re-exports Geo's types through its own variables, types and signatures. *)
IMPORT G := Geo;
TYPE
  Layer* = POINTER TO LayerDesc;
  LayerDesc* = RECORD
    first*: G.Figure;
    bounds*: ARRAY 2 OF G.Point;
    mover*: G.Mover;
    depth*: SHORTINT
  END;
  Box* = POINTER TO BoxDesc;
  BoxDesc* = RECORD (G.FigureDesc)
    w*, h*: LONGINT
  END;
  Handler* = PROCEDURE (f: G.Figure): BOOLEAN;
VAR
  top*: Layer;
  cursor*: G.Point;
  path*: G.Path;
  pointer*: G.PointPtr;

PROCEDURE (b: Box) Draw*;
BEGIN b.Draw^
END Draw;

PROCEDURE (b: Box) Move* (dx, dy: LONGINT);
BEGIN b.Move^(dx, dy); top.mover(top.bounds[1], dx, dy)
END Move;

PROCEDURE Add* (l: Layer; f: G.Figure);
BEGIN f.next := l.first; l.first := f
END Add;

PROCEDURE ForEach* (l: Layer; h: Handler): INTEGER;
  VAR f: G.Figure; n: INTEGER;
BEGIN
  n := 0; f := l.first;
  WHILE f # NIL DO IF h(f) THEN INC(n) END; f := f.next END;
  RETURN n
END ForEach;

PROCEDURE NewBox* (w, h: LONGINT): Box;
  VAR b: Box;
BEGIN NEW(b); G.Init(b); b.w := w; b.h := h; RETURN b
END NewBox;

BEGIN
  NEW(top); top.first := NIL; top.mover := G.Shift; top.depth := 1;
  cursor := G.origin; NEW(pointer); pointer^ := cursor;
  path[0] := cursor
END Scene.
