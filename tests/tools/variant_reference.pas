{ Reference results of variant operations, computed by Free Pascal's Variants unit.
  Each argument is one case: "op|A" or "op|A|B", where a value is E (Empty), N (Null)
  or "typecode:text"; for "cast" B is the target type code. Prints one line per case:
  the case, " => ", then the result's type code and text, or "!" and the error class.
  Dates print as their serial number so that date formats play no part. }
program variant_reference;

{$mode delphi}

uses
  cwstring, SysUtils, Variants;

function MakeValue(const valueText: string): Variant;
var
  code: Integer;
  text: string;
begin
  if valueText = 'E' then
    Exit(Unassigned);
  if valueText = 'N' then
    Exit(Null);
  code := StrToInt(Copy(valueText, 1, Pos(':', valueText) - 1));
  text := Copy(valueText, Pos(':', valueText) + 1, Length(valueText));
  case code of
    varOleStr: Result := WideString(text);
    varString: Result := AnsiString(text);
    varBoolean: Result := text = 'T';
    varSingle, varDouble, varCurrency: Result := VarAsType(StrToFloat(text), code);
    varDate: Result := VarFromDateTime(StrToFloat(text));
  else
    Result := VarAsType(StrToInt64(text), code);
  end;
end;

function Describe(const v: Variant): string;
begin
  if VarType(v) = varDate then
    Result := IntToStr(VarType(v)) + ' ' + FloatToStr(VarToDateTime(v))
  else
    Result := IntToStr(VarType(v)) + ' ' + VarToStr(v);
end;

{ Free Pascal raises its generic EVariantError with this text where the platform
  raises EVariantTypeCastError; report the platform's class. }
function ErrorName(E: Exception): string;
begin
  Result := E.ClassName;
  if (E.ClassType = EVariantError) and (E.Message = 'Invalid variant type cast') then
    Result := 'EVariantTypeCastError';
end;

function Evaluate(const op: string; const a, b: Variant; const bText: string): Variant;
begin
  if op = '+' then Result := a + b
  else if op = '-' then Result := a - b
  else if op = '*' then Result := a * b
  else if op = '/' then Result := a / b
  else if op = 'div' then Result := a div b
  else if op = 'mod' then Result := a mod b
  else if op = 'shl' then Result := a shl b
  else if op = 'shr' then Result := a shr b
  else if op = 'and' then Result := a and b
  else if op = 'or' then Result := a or b
  else if op = 'xor' then Result := a xor b
  else if op = '=' then Result := a = b
  else if op = '<>' then Result := a <> b
  else if op = '<' then Result := a < b
  else if op = '>' then Result := a > b
  else if op = '<=' then Result := a <= b
  else if op = '>=' then Result := a >= b
  else if op = 'not' then Result := not a
  else if op = 'neg' then Result := -a
  else if op = 'cast' then Result := VarAsType(a, StrToInt(bText))
  else raise Exception.Create('unknown operation ' + op);
end;

var
  i, bar: Integer;
  arg, op, aText, bText: string;
  a, b: Variant;
begin
  FormatSettings.DecimalSeparator := '.';
  FormatSettings.ThousandSeparator := ',';
  for i := 1 to ParamCount do
  begin
    arg := ParamStr(i);
    bar := Pos('|', arg);
    op := Copy(arg, 1, bar - 1);
    aText := Copy(arg, bar + 1, Length(arg));
    bText := '';
    bar := Pos('|', aText);
    if bar > 0 then
    begin
      bText := Copy(aText, bar + 1, Length(aText));
      aText := Copy(aText, 1, bar - 1);
    end;
    Write(arg, ' => ');
    try
      a := MakeValue(aText);
      b := Unassigned;
      if (bText <> '') and (op <> 'cast') then
        b := MakeValue(bText);
      WriteLn(Describe(Evaluate(op, a, b, bText)));
    except
      on E: Exception do
        WriteLn('!', ErrorName(E));
    end;
  end;
end.
