{ Reference results of expressions over variants, computed by Free Pascal: the
  operator precedence and associativity of the Pascal dialect together with the
  variant operations. Prints one line per expression: its text, " => ", then the
  result's type code and text. The script engine's expression trees must give
  the same lines for the same texts. }
program expression_reference;

{$mode delphi}

uses
  cwstring, SysUtils, Variants;

var
  i7, i2, i3, d, s, t, f: Variant;

procedure Show(const text: string; const v: Variant);
begin
  WriteLn(text, ' => ', VarType(v), ' ', VarToStr(v));
end;

begin
  { Script integers are 32-bit and script texts wide, whatever the literal. }
  i7 := VarAsType(7, varInteger);
  i2 := VarAsType(2, varInteger);
  i3 := VarAsType(3, varInteger);
  d := 2.5;
  s := WideString('10');
  t := True;
  f := False;
  Show('i7 - i2 - i3', i7 - i2 - i3);
  Show('i7 - i2 * i3', i7 - i2 * i3);
  Show('(i7 - i2) * i3', (i7 - i2) * i3);
  Show('i7 / i2', i7 / i2);
  Show('i7 div i2 * i3', i7 div i2 * i3);
  Show('i7 mod i3 + i2', i7 mod i3 + i2);
  Show('-i7 * i2', -i7 * i2);
  Show('-i7 mod i3', -i7 mod i3);
  Show('-(i7 - i2 * i3)', -(i7 - i2 * i3));
  Show('i2 shl i3 + 1', i2 shl i3 + 1);
  Show('i7 shr 1 * 2', i7 shr 1 * 2);
  Show('not t = f', not t = f);
  Show('not i7 + 1', not i7 + 1);
  Show('t and f or t', t and f or t);
  Show('t or f and f', t or f and f);
  Show('t xor t or t', t xor t or t);
  Show('i7 and i3 * 1', i7 and i3 * 1);
  Show('i7 or i2 xor i3', i7 or i2 xor i3);
  Show('i2 + i3 = 5', i2 + i3 = 5);
  Show('i2 * i3 > i7 - i2', i2 * i3 > i7 - i2);
  Show('i2 < i3 = t', i2 < i3 = t);
  Show('s + i2', s + i2);
  Show('s + s', s + s);
  Show('d * i2 + i3', d * i2 + i3);
  Show('i7 / d', i7 / d);
  Show('i3 - d * -i2', i3 - d * -i2);
  Show('(i3 + d) * (i2 - 1)', (i3 + d) * (i2 - 1));
  Show('not (i2 > i3) and t', not (i2 > i3) and t);
  Show('((i7))', ((i7)));
  Show('i7 - (i2 - (i3 - 1))', i7 - (i2 - (i3 - 1)));
  Show('s * i2 div i3', s * i2 div i3);
  Show('i7 <> i2 + 5', i7 <> i2 + 5);
  Show('d <= i3 - 0.5', d <= i3 - 0.5);
  Show('i7 >= i2 * i3 + 1', i7 >= i2 * i3 + 1);
  Show('i7 >= d * i3', i7 >= d * i3);
  Show('s > i7', s > i7);
  Show('s = 10', s = 10);
  Show('s + d', s + d);
  Show('s * d - i2', s * d - i2);
  Show('t and (i7 > i2) or f', t and (i7 > i2) or f);
  Show('not (t xor f) = f', not (t xor f) = f);
  Show('i7 xor i3 and i2', i7 xor i3 and i2);
  Show('i7 mod -i2', i7 mod -i2);
  Show('-i7 div i2', -i7 div i2);
  Show('d / i2 * i2', d / i2 * i2);
  Show('i7 * i3 shl 2', i7 * i3 shl 2);
  Show('i7 shl i2 shr i3', i7 shl i2 shr i3);
  Show('(d + d) * d', (d + d) * d);
  Show('s <> s + s', s <> s + s);
  Show('i2 - i3 - i7 * -1', i2 - i3 - i7 * -1);
  Show('d < i3', d < i3);
  Show('i3 * d = 7.5', i3 * d = 7.5);
  Show('not i2 and i3', not i2 and i3);
end.
