// Hexadecimal coding of whole streams.
#include "report/streams/stream_hex.h"

#include "platform/rtl/hex_bytes.h"

AnsiString StreamToHex(TStream &stream) {
  const Int64 position = stream.Position();
  stream.SetPosition(0);
  AnsiString bytes = stream.ReadRemaining();
  stream.SetPosition(position);
  return BytesToHex(bytes);
}

void HexToStream(const AnsiString &hex, TStream &stream) {
  // Decoded into a separate string first: text that HexToBytes rejects throws here, while the
  // stream still has its old contents, size and position.
  const AnsiString bytes = HexToBytes(hex);
  stream.SetSize(0);
  stream.SetPosition(0);
  stream.WriteString(bytes);
  stream.SetPosition(0);
}
