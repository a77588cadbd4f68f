MODULE User2;
IMPORT R := Relay;
VAR x: LONGINT;
BEGIN
  R.first.Move(1, 1); x := R.first.at.x + R.box.w
END User2.
