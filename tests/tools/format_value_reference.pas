{ Reference results of text-object display formats: the same choice between a
  float picture, an integer or float %-directive, a date-time picture and a pair
  of Boolean texts, formatted by Free Pascal's own FormatFloat, Format and
  FormatDateTime. Each argument is one case, fields separated by #31:
    <kind> <picture> <decimal separator> <value>
  kind: T text, N numeric, D date-time, B Boolean; value: n (Null), i<integer>,
  d<bits of a double>, t<bits of a date>, s<text>, b0 / b1.
  One output line per case; a value the picture cannot take prints "!". }
program format_value_reference;

{$mode delphi}{$H+}

uses SysUtils, Variants;

var
  FS: TFormatSettings;

procedure SetSettings;
begin
  FS := DefaultFormatSettings;
  FS.ThousandSeparator := ',';
  FS.DecimalSeparator := '.';
  FS.DateSeparator := '/';
  FS.TimeSeparator := ':';
  FS.ShortDateFormat := 'M/d/yyyy';
  FS.LongDateFormat := 'dddd, MMMM d, yyyy';
  FS.TimeAMString := 'AM';
  FS.TimePMString := 'PM';
  FS.ShortTimeFormat := 'h:nn AMPM';
  FS.LongTimeFormat := 'h:nn:ss AMPM';
end;

function BitsToDouble(const Hex: string): Double;
var
  Bits: Int64;
begin
  Bits := StrToInt64('$' + Hex);
  Move(Bits, Result, SizeOf(Result));
end;

function Split(const S: string): TStringArray;
var
  Start, I, N: Integer;
begin
  SetLength(Result, 0);
  N := 0;
  Start := 1;
  for I := 1 to Length(S) + 1 do
    if (I > Length(S)) or (S[I] = #31) then
    begin
      SetLength(Result, N + 1);
      Result[N] := Copy(S, Start, I - Start);
      Inc(N);
      Start := I + 1;
    end;
end;

function ValueOf(const A: string): Variant;
begin
  case A[1] of
    'n': Result := Null;
    'i': Result := StrToInt64(Copy(A, 2, MaxInt));
    'd': Result := BitsToDouble(Copy(A, 2, MaxInt));
    't': Result := VarFromDateTime(BitsToDouble(Copy(A, 2, MaxInt)));
    's': Result := Copy(A, 2, MaxInt);
    'b': Result := A[2] = '1';
  end;
end;

{ The conversion character of the first %-directive. }
function DirectiveType(const Picture: string): Char;
var
  I: Integer;
begin
  Result := #0;
  I := 1;
  while I <= Length(Picture) do
  begin
    if Picture[I] = '%' then
    begin
      Inc(I);
      if (I <= Length(Picture)) and (Picture[I] = '%') then
      begin
        Inc(I);
        Continue;
      end;
      while (I <= Length(Picture)) and (Picture[I] in ['0'..'9', '*', ':', '-', '.']) do
        Inc(I);
      if I <= Length(Picture) then
        Result := LowerCase(Picture[I]);
      Exit;
    end;
    Inc(I);
  end;
end;

function FormatNumber(const V: Variant; const Picture, Sep: string): string;
var
  T: Char;
  I64: Int64;
  D: Double;
begin
  if Pos('#', Picture) > 0 then
    Result := FormatFloat(Picture, Double(V), FS)
  else
  begin
    T := DirectiveType(Picture);
    if (T = 'd') or (T = 'u') then
    begin
      I64 := V;
      Result := Format(Picture, [I64], FS);
    end
    else
    begin
      D := V;
      Result := Format(Picture, [D], FS);
    end;
  end;
  if (Length(Sep) = 1) and (Sep[1] <> FS.DecimalSeparator) then
    Result := StringReplace(Result, FS.DecimalSeparator, Sep, [rfReplaceAll]);
end;

function FormatBoolean(const V: Variant; const Picture: string): string;
var
  P: Integer;
begin
  P := Pos(',', Picture);
  if Boolean(V) then
    Result := Copy(Picture, P + 1, MaxInt)
  else if P > 0 then
    Result := Copy(Picture, 1, P - 1)
  else
    Result := '';
end;

function RunCase(const Line: string): string;
var
  F: TStringArray;
  V: Variant;
begin
  F := Split(Line);
  V := ValueOf(F[3]);
  if VarIsNull(V) then
    Exit('');
  case F[0][1] of
    'N': Result := FormatNumber(V, F[1], F[2]);
    'D': Result := FormatDateTime(F[1], VarToDateTime(V), FS);
    'B': Result := FormatBoolean(V, F[1]);
  else
    Result := '=';
  end;
end;

var
  I: Integer;
begin
  SetSettings;
  for I := 1 to ParamCount do
    try
      WriteLn(RunCase(ParamStr(I)));
    except
      on E: Exception do
        WriteLn('!');
    end;
end.
