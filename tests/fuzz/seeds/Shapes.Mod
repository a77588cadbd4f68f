MODULE Shapes;
(* records, extensions, pointers with forward bases, type-bound procedures and super calls *)
TYPE
  Shape* = POINTER TO ShapeDesc;
  ShapeDesc* = RECORD
    x*, y-: INTEGER;
    next: Shape
  END;
  Circle* = POINTER TO CircleDesc;
  CircleDesc* = RECORD (ShapeDesc) r*: INTEGER END;
  Square = POINTER TO SquareDesc;
  SquareDesc = RECORD (ShapeDesc) side: INTEGER; inner: RECORD a, b: CHAR END END;
  List = POINTER TO ARRAY OF Shape;
VAR first*: Shape; c: Circle; q: Square; l: List; n: INTEGER;

PROCEDURE (s: Shape) Area* (): LONGINT;
BEGIN RETURN 0
END Area;

PROCEDURE (s: Shape) Move* (dx, dy: INTEGER);
BEGIN s.x := s.x + dx; s.y := s.y + dy
END Move;

PROCEDURE (c: Circle) Area* (): LONGINT;
BEGIN RETURN 3 * LONG(c.r) * c.r + c.Area^()
END Area;

PROCEDURE (c: Circle) Move* (dx, dy: INTEGER);
BEGIN c.Move^(dx, dy); INC(c.r)
END Move;

PROCEDURE ^ (s: Square) Grow (d: INTEGER);

PROCEDURE (s: Square) Area* (): LONGINT;
BEGIN s.Grow(0); RETURN LONG(s.side) * s.side
END Area;

PROCEDURE (s: Square) Grow (d: INTEGER);
BEGIN s.side := s.side + d; s.inner.a := "a"
END Grow;

BEGIN
  NEW(c); c.r := 2; c.x := 1; first := c;
  NEW(q); q.side := 3; q.next := first; first := q;
  NEW(l, 2); l[0] := c; l^[1] := q;
  IF first IS Square THEN first(Square).side := 4 END;
  n := SHORT(first.Area() + l[0](Circle).Area());
  first.Move(1, 1);
  c.next := NIL
END Shapes.
