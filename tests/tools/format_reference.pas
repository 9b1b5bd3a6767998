{ Reference results of the number, date and format functions: each argument is
  one case, fields separated by #31; one output line per case. Doubles travel as
  the hexadecimal image of their 64 bits so no decimal conversion blurs them.
  Cases:  fmt <format> <arg>...   (arg: i<int> l<int64> d<bits> s<text> c<char> b<0|1>)
          ff <picture> <bits>     FormatFloat
          fts <bits>              FloatToStr
          ftsf <bits> <format> <precision> <digits>   FloatToStrF (G E F N C)
          stf <text>              StrToFloat, printed as bits
          round <bits>            Round
          trunc <bits>            Trunc
          fdt <format> <bits>     FormatDateTime
  An exception prints "!" and its class name. }
program format_reference;

{$mode delphi}{$H+}

uses SysUtils;

var
  FS: TFormatSettings;

procedure SetSettings;
const
  ShortMonths: array[1..12] of string = ('Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun',
    'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec');
  LongMonths: array[1..12] of string = ('January', 'February', 'March', 'April', 'May',
    'June', 'July', 'August', 'September', 'October', 'November', 'December');
  ShortDays: array[1..7] of string = ('Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat');
  LongDays: array[1..7] of string = ('Sunday', 'Monday', 'Tuesday', 'Wednesday',
    'Thursday', 'Friday', 'Saturday');
var
  I: Integer;
begin
  FS := DefaultFormatSettings;
  FS.CurrencyString := '$';
  FS.CurrencyFormat := 0;
  FS.NegCurrFormat := 0;
  FS.ThousandSeparator := ',';
  FS.DecimalSeparator := '.';
  FS.CurrencyDecimals := 2;
  FS.DateSeparator := '/';
  FS.TimeSeparator := ':';
  FS.ListSeparator := ',';
  FS.ShortDateFormat := 'M/d/yyyy';
  FS.LongDateFormat := 'dddd, MMMM d, yyyy';
  FS.TimeAMString := 'AM';
  FS.TimePMString := 'PM';
  FS.ShortTimeFormat := 'h:nn AMPM';
  FS.LongTimeFormat := 'h:nn:ss AMPM';
  for I := 1 to 12 do
  begin
    FS.ShortMonthNames[I] := ShortMonths[I];
    FS.LongMonthNames[I] := LongMonths[I];
  end;
  for I := 1 to 7 do
  begin
    FS.ShortDayNames[I] := ShortDays[I];
    FS.LongDayNames[I] := LongDays[I];
  end;
  FS.TwoDigitYearCenturyWindow := 50;
end;

function BitsToDouble(const Hex: string): Double;
var
  Bits: Int64;
begin
  Bits := StrToInt64('$' + Hex);
  Move(Bits, Result, SizeOf(Result));
end;

function DoubleToBits(D: Double): string;
var
  Bits: Int64;
begin
  Move(D, Bits, SizeOf(Bits));
  Result := IntToHex(Bits, 16);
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

function RunFormat(const F: TStringArray): string;
var
  Args: array of TVarRec;
  Ints: array of Integer;
  Int64s: array of Int64;
  Exts: array of Extended;
  Strs: array of AnsiString;
  I, N: Integer;
  A: string;
begin
  N := Length(F) - 2;
  SetLength(Args, N);
  SetLength(Ints, N);
  SetLength(Int64s, N);
  SetLength(Exts, N);
  SetLength(Strs, N);
  for I := 0 to N - 1 do
  begin
    A := F[I + 2];
    case A[1] of
      'i': begin Ints[I] := StrToInt(Copy(A, 2, MaxInt)); Args[I].VType := vtInteger; Args[I].VInteger := Ints[I]; end;
      'l': begin Int64s[I] := StrToInt64(Copy(A, 2, MaxInt)); Args[I].VType := vtInt64; Args[I].VInt64 := @Int64s[I]; end;
      'd': begin Exts[I] := BitsToDouble(Copy(A, 2, MaxInt)); Args[I].VType := vtExtended; Args[I].VExtended := @Exts[I]; end;
      's': begin Strs[I] := Copy(A, 2, MaxInt); Args[I].VType := vtAnsiString; Args[I].VAnsiString := Pointer(Strs[I]); end;
      'c': begin Args[I].VType := vtChar; Args[I].VChar := A[2]; end;
      'b': begin Args[I].VType := vtBoolean; Args[I].VBoolean := A[2] = '1'; end;
    end;
  end;
  Result := Format(F[1], Args, FS);
end;

function FloatFormatOf(const S: string): TFloatFormat;
begin
  case S[1] of
    'E': Result := ffExponent;
    'F': Result := ffFixed;
    'N': Result := ffNumber;
    'C': Result := ffCurrency;
  else
    Result := ffGeneral;
  end;
end;

function RunCase(const Line: string): string;
var
  F: TStringArray;
  K: string;
begin
  F := Split(Line);
  K := F[0];
  if K = 'fmt' then
    Result := RunFormat(F)
  else if K = 'ff' then
    Result := FormatFloat(F[1], BitsToDouble(F[2]), FS)
  else if K = 'fts' then
    Result := FloatToStr(BitsToDouble(F[1]), FS)
  else if K = 'ftsf' then
    Result := FloatToStrF(BitsToDouble(F[1]), FloatFormatOf(F[2]), StrToInt(F[3]), StrToInt(F[4]), FS)
  else if K = 'stf' then
    Result := DoubleToBits(StrToFloat(F[1], FS))
  else if K = 'round' then
    Result := IntToStr(Round(BitsToDouble(F[1])))
  else if K = 'trunc' then
    Result := IntToStr(Trunc(BitsToDouble(F[1])))
  else if K = 'fdt' then
    Result := FormatDateTime(F[1], BitsToDouble(F[2]), FS)
  else
    Result := '?unknown case ' + K;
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
        WriteLn('!', E.ClassName);
    end;
end.
