MODULE User;
IMPORT R := Relay, Geo, Scene;
VAR x, y: LONGINT; f: Geo.Figure; p: Geo.Point; l: Scene.Layer;
BEGIN
  R.Corner(x, y);
  f := R.box; f := R.first; p := R.first.at; p := R.box.at;
  l := R.Pick(); l.first := R.first.next;
  R.first.Move(1, 1); R.box.Draw;
  R.where[1].p := R.first.depth + R.first.id
END User.
