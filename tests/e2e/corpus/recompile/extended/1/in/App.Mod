MODULE App;
(* Top of the chain: a main program over all three. *)
IMPORT E := Editor, Scene, G := Geo;
VAR f: E.Frame; fig: G.Figure; l: Scene.Layer;
BEGIN
  E.Open;
  f := E.current; fig := f;
  l := Scene.top;
  IF fig IS E.Frame THEN fig(E.Frame).title[0] := "M" END;
  Scene.cursor := E.marks[0];
  l.first.Draw;
  ASSERT(E.Area(fig) > 0)
END App.
