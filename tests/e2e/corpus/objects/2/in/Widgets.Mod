MODULE Widgets;
(* A client of Objects: extends across the module border, re-exports through an alias type,
   overrides with super calls, and uses imported constants in declarations and CASE labels. *)
IMPORT O := Objects, Out := Objects;

CONST
  Max = O.N * 2;
  Tag = O.Name;

TYPE
  Obj* = O.Object;
  Widget* = POINTER TO WidgetDesc;
  WidgetDesc* = RECORD (O.ObjectDesc)
    label*: ARRAY Max OF CHAR;
    children: ARRAY O.N OF Widget;
    n: SHORTINT
  END;
  Button* = POINTER TO ButtonDesc;
  ButtonDesc* = RECORD (WidgetDesc)
    pressed*: BOOLEAN
  END;
  Click* = RECORD (O.Message) x*, y*: INTEGER END;
  Row = ARRAY O.N OF CHAR;

VAR
  focus*: Widget;
  clicks-: LONGINT;
  m: O.Matrix;

PROCEDURE (w: Widget) Handle* (VAR msg: O.Message);
  VAR i: INTEGER;
BEGIN
  IF msg IS Click THEN
    WITH msg: Click DO
      IF (msg.x >= 0) & (msg.y >= 0) THEN INC(clicks) END
    END
  END;
  FOR i := 0 TO w.n - 1 DO w.children[i].Handle(msg) END;
  w.Handle^(msg)
END Handle;

PROCEDURE (b: Button) Handle* (VAR msg: O.Message);
BEGIN
  CASE msg.id OF
    0: b.pressed := ~b.pressed
  | 1..O.N: b.Handle^(msg)
  | -3, -2: msg.Clear
  ELSE b.Handle^(msg)
  END
END Handle;

PROCEDURE (w: Widget) Init*;
  VAR i: INTEGER;
BEGIN
  w.Init^; w.n := 0; w.label := Tag;
  FOR i := 0 TO LEN(w.children) - 1 DO w.children[i] := NIL END
END Init;

PROCEDURE Add* (parent, child: Widget);
BEGIN
  ASSERT(parent.n < LEN(parent.children));
  parent.children[parent.n] := child; INC(parent.n)
END Add;

PROCEDURE Log (o: O.Object; VAR m: O.Message);
  VAR s: ARRAY 32 OF CHAR;
BEGIN
  o.class.Name(s);
  IF (s = "") OR (s[0] = O.Nl) THEN m.id := 0 END
END Log;

PROCEDURE Test*;
  VAR b: Button; w: Widget; c: Click; o: Obj; r: Row; k: SET;
BEGIN
  O.hook := Log;
  NEW(w); w.Init; NEW(b); b.Init; Add(w, b);
  focus := w; o := b;
  c.id := 1; c.x := 3; c.y := 4;
  w.Send(c);
  o.Handle(c);
  IF o IS Button THEN o(Button).pressed := TRUE END;
  r := "abc";
  k := O.Kinds + {Max};
  IF O.stats.last = o THEN INC(O.stats.objects, 0) END;
  m := O.NewMatrix(3, 3);
  ASSERT(O.Trace(m) = 3);
  ASSERT(Out.Lookup(O.Name) = 3);
  ASSERT(O.Lookup("") = 2);
  O.names[1, 0] := "T";
  IF O.stats.objects > 100 THEN O.Trap(7) END
END Test;

END Widgets.
