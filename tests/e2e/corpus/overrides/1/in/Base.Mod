MODULE Base;
TYPE
  T* = POINTER TO TDesc;
  TDesc* = RECORD
    a*: SHORTINT;
    hidden: POINTER TO ARRAY OF CHAR;
    list: ARRAY 3 OF RECORD p: T; q: INTEGER END
  END;
PROCEDURE (t: T) M* (x: INTEGER): INTEGER;
BEGIN RETURN x + 1
END M;
PROCEDURE (t: T) Secret (): T;
BEGIN RETURN t.list[0].p
END Secret;
PROCEDURE (t: T) Use* (): BOOLEAN;
BEGIN RETURN t.Secret() = NIL
END Use;
END Base.
