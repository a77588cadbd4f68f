MODULE Editor;
(* Uses Geo's types only through Scene, under other aliases, and Geo itself under a second name. *)
IMPORT S := Scene, Geometry := Geo;
TYPE
  Frame* = POINTER TO FrameDesc;
  FrameDesc* = RECORD (S.BoxDesc)
    title*: ARRAY 32 OF CHAR
  END;
VAR
  current*: Frame;
  marks*: ARRAY 4 OF Geometry.Point;

PROCEDURE (f: Frame) Draw*;
BEGIN f.Draw^; INC(f.at.x, 0)
END Draw;

PROCEDURE IsBox (f: Geometry.Figure): BOOLEAN;
BEGIN RETURN f IS S.Box
END IsBox;

PROCEDURE Area* (f: Geometry.Figure): LONGINT;
BEGIN
  WITH f: S.Box DO RETURN f.w * f.h
  ELSE RETURN 0
  END
END Area;

PROCEDURE Open*;
  VAR n: INTEGER; p: Geometry.Point;
BEGIN
  NEW(current); Geometry.Init(current);
  current.w := 10; current.h := 20; current.title := "main";
  S.Add(S.top, current);
  S.Add(S.top, S.NewBox(1, 1));
  n := S.ForEach(S.top, IsBox);
  S.top.first.Move(1, 2);
  S.top.mover(S.cursor, 1, 1);
  p := S.top.bounds[0];
  marks[0] := S.cursor; marks[1] := S.pointer^; marks[2] := S.path[3];
  S.cursor.x := current.at.x + S.top.first.at.y;
  ASSERT(current.id = Geometry.count);
  ASSERT(Area(current) = 200);
  IF S.top.first(S.Box).w > 0 THEN current.Draw END
END Open;

END Editor.
