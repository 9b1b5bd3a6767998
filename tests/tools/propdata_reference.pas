{ Reference for the binary property stream: "write" prints the bytes of a fixed
  list of values as upper-case hex; "read HEX" reads one value (usually a list)
  from such bytes and prints one line per value, collections read into real
  collection items. }
program propdata_reference;

{$mode delphi}

uses
  Classes, SysUtils;

type
  TRefItem = class(TCollectionItem)
  private
    FName: string;
    FValue: Integer;
    FFlag: Boolean;
  published
    property Name: string read FName write FName;
    property Value: Integer read FValue write FValue;
    property Flag: Boolean read FFlag write FFlag default False;
  end;

function Pattern(Count: Integer): string;
var
  I: Integer;
begin
  SetLength(Result, Count);
  for I := 1 to Count do
    Result[I] := Chr(Ord('A') + (I - 1) mod 26);
end;

procedure WriteAll;
const
  Ints: array[0..20] of Int64 = (0, 1, -1, 127, 128, -128, -129, 255, 256, 32767, 32768,
    -32768, -32769, 65535, 65536, 2147483647, -2147483648, 2147483648, -2147483649,
    High(Int64), Low(Int64));
var
  S: TMemoryStream;
  W: TWriter;
  C: TCollection;
  I: Integer;
  P: PByte;
begin
  S := TMemoryStream.Create;
  W := TWriter.Create(S, 4096);
  W.WriteListBegin;
  W.WriteListBegin;
  W.WriteListBegin;
  W.WriteInteger(0);
  W.WriteListBegin;
  W.WriteListEnd;
  W.WriteListEnd;
  W.WriteListBegin;
  for I := Low(Ints) to High(Ints) do
    W.WriteInteger(Ints[I]);
  W.WriteListEnd;
  W.WriteListEnd;
  W.WriteString('');
  W.WriteString('Hello');
  W.WriteString(Pattern(255));
  W.WriteString(Pattern(256));
  W.WriteString(Pattern(300));
  W.WriteWideString('Zo'#$00EB);
  W.WriteBoolean(True);
  W.WriteBoolean(False);
  W.WriteIdent('taCenter');
  W.WriteFloat(1.5);
  W.WriteFloat(-1024.25);
  C := TCollection.Create(TRefItem);
  with TRefItem(C.Add) do
  begin
    Name := 'Alpha';
    Value := 1;
    Flag := True;
  end;
  with TRefItem(C.Add) do
    Value := -300;
  W.WriteCollection(C);
  W.WriteListEnd;
  W.Free;
  P := S.Memory;
  for I := 0 to S.Size - 1 do
    Write(IntToHex(P[I], 2));
  WriteLn;
  C.Free;
  S.Free;
end;

procedure Dump(R: TReader; const Indent: string);
var
  C: TCollection;
  I: Integer;
  W: WideString;
begin
  case R.NextValue of
    vaList:
      begin
        R.ReadListBegin;
        WriteLn(Indent, 'List');
        while not R.EndOfList do
          Dump(R, Indent + '  ');
        R.ReadListEnd;
        WriteLn(Indent, 'End');
      end;
    vaInt8, vaInt16, vaInt32, vaInt64:
      WriteLn(Indent, 'Int ', R.ReadInt64);
    vaString, vaLString:
      WriteLn(Indent, 'Str ', R.ReadString);
    vaWString:
      begin
        W := R.ReadWideString;
        Write(Indent, 'WStr');
        for I := 1 to Length(W) do
          Write(' ', Ord(W[I]));
        WriteLn;
      end;
    vaFalse, vaTrue:
      WriteLn(Indent, 'Bool ', BoolToStr(R.ReadBoolean, True));
    vaIdent:
      WriteLn(Indent, 'Ident ', R.ReadIdent);
    vaExtended:
      WriteLn(Indent, 'Float ', FloatToStr(R.ReadFloat));
    vaCollection:
      begin
        R.ReadValue;
        C := TCollection.Create(TRefItem);
        R.ReadCollection(C);
        WriteLn(Indent, 'Collection ', C.Count);
        for I := 0 to C.Count - 1 do
          with TRefItem(C.Items[I]) do
            WriteLn(Indent, '  Item Name=', Name, ' Value=', Value, ' Flag=', BoolToStr(Flag, True));
        C.Free;
      end;
  else
    raise Exception.Create('unexpected value code ' + IntToStr(Ord(R.NextValue)));
  end;
end;

procedure ReadAll(const Hex: string);
var
  S: TMemoryStream;
  R: TReader;
  Bytes: array of Byte;
  I: Integer;
begin
  SetLength(Bytes, Length(Hex) div 2);
  for I := 0 to High(Bytes) do
    Bytes[I] := StrToInt('$' + Copy(Hex, 2 * I + 1, 2));
  S := TMemoryStream.Create;
  if Length(Bytes) > 0 then
    S.WriteBuffer(Bytes[0], Length(Bytes));
  S.Position := 0;
  R := TReader.Create(S, 4096);
  Dump(R, '');
  R.Free;
  S.Free;
end;

begin
  if ParamStr(1) = 'write' then
    WriteAll
  else if ParamStr(1) = 'read' then
    ReadAll(ParamStr(2))
  else
  begin
    WriteLn(ErrOutput, 'usage: propdata_reference write | read HEX');
    Halt(2);
  end;
end.
