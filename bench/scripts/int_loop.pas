var i, total: Integer;
begin
  total := 0;
  for i := 1 to 10000000 do
    if (i mod 3) = 0 then
      total := (total + i * 2) mod 1000003
    else
      total := total - 1;
  WriteLn(total);
end.
