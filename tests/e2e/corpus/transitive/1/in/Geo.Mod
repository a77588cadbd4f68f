MODULE Geo;
(* Bottom of the chain: points, a shape hierarchy root and a procedure type. *)
CONST Origin* = 0; Unit* = 1.0;
TYPE
  Point* = RECORD x*, y*: LONGINT END;
  PointPtr* = POINTER TO Point;
  Figure* = POINTER TO FigureDesc;
  FigureDesc* = RECORD
    at*: Point;
    next*: Figure;
    id-: INTEGER;
    hidden: SET
  END;
  Mover* = PROCEDURE (VAR p: Point; dx, dy: LONGINT);
  Path* = ARRAY 8 OF Point;
VAR
  origin*: Point;
  count-: INTEGER;

PROCEDURE (f: Figure) Move* (dx, dy: LONGINT);
BEGIN INC(f.at.x, dx); INC(f.at.y, dy)
END Move;

PROCEDURE (f: Figure) Draw*;
END Draw;

PROCEDURE Shift* (VAR p: Point; dx, dy: LONGINT);
BEGIN INC(p.x, dx); INC(p.y, dy)
END Shift;

PROCEDURE Init* (f: Figure);
BEGIN f.at := origin; f.next := NIL; INC(count); f.id := count; f.hidden := {}
END Init;

BEGIN origin.x := Origin; origin.y := Origin; count := 0
END Geo.
