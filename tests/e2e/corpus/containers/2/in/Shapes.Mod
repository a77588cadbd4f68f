MODULE Shapes;
(* A client: extends the imported node and visitor, overrides, calls the base methods. *)
IMPORT C := Containers;

TYPE
  Shape* = POINTER TO ShapeDesc;
  ShapeDesc* = RECORD (C.NodeDesc)
    name*: ARRAY 16 OF CHAR
  END;
  Circle* = POINTER TO CircleDesc;
  CircleDesc* = RECORD (ShapeDesc)
    r*: REAL
  END;
  Rect* = POINTER TO RectDesc;
  RectDesc* = RECORD (ShapeDesc)
    w*, h*: REAL
  END;

  Summer = POINTER TO SummerDesc;
  SummerDesc = RECORD (C.VisitorDesc)
    area: LONGREAL;
    circles: INTEGER
  END;

PROCEDURE (s: Shape) Area* (): REAL;
BEGIN RETURN 0
END Area;

PROCEDURE (c: Circle) Area* (): REAL;
BEGIN RETURN 3.14159 * c.r * c.r
END Area;

PROCEDURE (r: Rect) Area* (): REAL;
BEGIN RETURN r.w * r.h
END Area;

PROCEDURE (s: Shape) Describe* (VAR str: ARRAY OF CHAR);
BEGIN
  s.Describe^(str);
  IF LEN(str) > 10 THEN COPY(s.name, str) END
END Describe;

PROCEDURE (s: Shape) Less* (m: C.Node): BOOLEAN;
BEGIN
  IF m IS Shape THEN RETURN s.Area() < m(Shape).Area()
  ELSE RETURN s.Less^(m)
  END
END Less;

PROCEDURE (v: Summer) Visit* (n: C.Node);
BEGIN
  v.Visit^(n);
  WITH n: Circle DO v.area := v.area + n.Area(); INC(v.circles)
  | n: Shape DO v.area := v.area + n.Area()
  ELSE
  END
END Visit;

PROCEDURE NewCircle* (r: REAL): Circle;
  VAR c: Circle;
BEGIN NEW(c); c.r := r; c.name := "circle"; c.key := ENTIER(r); RETURN c
END NewCircle;

PROCEDURE NewRect* (w, h: REAL): Rect;
  VAR q: Rect;
BEGIN NEW(q); q.w := w; q.h := h; COPY("rect", q.name); q.key := ENTIER(w * h); RETURN q
END NewRect;

PROCEDURE TotalArea* (l: C.List): LONGREAL;
  VAR s: Summer;
BEGIN
  NEW(s); s.count := 0; s.area := 0; s.circles := 0;
  l.ForAll(s);
  RETURN s.area
END TotalArea;

PROCEDURE Build* (): C.List;
  VAR l: C.List; t: C.Tree; n: C.Node; v: C.Visitor;
BEGIN
  l := C.NewList();
  l.Append(NewCircle(1.0)); l^.Append(NewRect(2, 3));
  n := l.First();
  t := NIL;
  WHILE n # NIL DO C.Insert(t, n); n := n.next END;
  NEW(v); C.Walk(t, v);
  ASSERT(v.count = l.len);
  ASSERT(C.Depth(t) <= 2, 20);
  IF (n # NIL) & (n IS Circle) & n(Circle).Less(n) THEN HALT(21) END;
  RETURN l
END Build;

END Shapes.
