var s, part: String;
    i, found: Integer;
begin
  s := '';
  found := 0;
  for i := 1 to 100000 do
  begin
    s := s + Chr(97 + i mod 26);
    part := Copy(s, Length(s) - 4, 5);
    if Pos('xyz', part) > 0 then
      found := found + 1;
  end;
  WriteLn(Length(s));
  WriteLn(found);
end.
