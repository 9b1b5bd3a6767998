#!/usr/bin/env python3
# Makes the small picture files of tests/fixtures/graphics (PNG, icon, EMF,
# placeable WMF) from the file formats' own rules with nothing but zlib and
# struct, so that the graphics tests decode files that none of our code wrote;
# and decodes a PNG from stdin to raw pixels, so that the tests can check what
# our encoder writes.
#
#   picture_fixtures.py write DIR      writes every fixture below into DIR
#   picture_fixtures.py png-decode     stdin: 8-bit RGB or RGBA PNG; stdout: "W H C\n" and the raw pixels
#
# Fixtures:
#   pattern_KIND.png   13 x 9, KIND: rgba8 rgb8 palette-trns gray16 rgba8-interlaced
#   small_rgba8.png    4 x 3 rgba8
#   three_images.ico   16x16 4-bit with AND mask, 32x32 32-bit alpha, 48x48 PNG
#   masked.ico         a single 16x16 4-bit image with AND mask
#   frame.emf          frame 0,0 - 2540,1270 (0.01 mm): 96 x 48 pixels
#   placeable.wmf      box 0,0 - 1440,720 at 1440 units per inch: 96 x 48 pixels
#
# The pixel pattern (pixel x, y), shared with the tests:
#   r = (x*37 + y*11) & 255, g = (x*5 + y*53) & 255, b = (x*x + y) & 255, a = (x*16 + y*8) & 255
import struct
import sys
import zlib


def pattern(x, y):
    return ((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * x + y) & 255, (x * 16 + y * 8) & 255)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, color_type, depth, rows, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def pixel_bytes(kind, x, y):
    r, g, b, a = pattern(x, y)
    if kind.startswith("rgba8"):
        return bytes((r, g, b, a))
    if kind == "rgb8":
        return bytes((r, g, b))
    if kind == "gray16":
        return struct.pack(">H", (r << 8) | g)
    return bytes(((x + y) % 4,))  # palette-trns: four palette entries


def make_png(kind, width, height):
    color_type, depth, extra = {
        "rgba8": (6, 8, b""),
        "rgba8-interlaced": (6, 8, b""),
        "rgb8": (2, 8, b""),
        "gray16": (0, 16, b""),
        "palette-trns": (3, 8, chunk(b"PLTE", bytes((255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30))) +
                         chunk(b"tRNS", bytes((255, 128, 0)))),
    }[kind]
    if kind != "rgba8-interlaced":
        rows = b"".join(b"\0" + b"".join(pixel_bytes(kind, x, y) for x in range(width)) for y in range(height))
        return png(width, height, color_type, depth, rows, extra)
    # Adam7: seven passes, each a small image of its own, filter 0 on every row.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    rows = b""
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, width, dx))
        if not xs:
            continue
        for y in range(y0, height, dy):
            rows += b"\0" + b"".join(pixel_bytes(kind, x, y) for x in xs)
    return png(width, height, color_type, depth, rows, extra, interlace=1)


def dib(width, height, bits, pixels, mask_rows, palette=b""):
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, len(palette) // 4, 0)
    return header + palette + pixels + mask_rows


def rows_4bit_with_mask(size):
    # Colour index (x + y) % 16; the mask makes the left half of the top row transparent.
    stride = (size * 4 + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    pixels = b""
    mask = b""
    for row in range(size):  # bottom-up
        y = size - 1 - row
        line = bytearray(stride)
        for x in range(size):
            value = (x + y) % 16
            line[x // 2] |= value << (0 if x % 2 else 4)
        pixels += bytes(line)
        mask_line = bytearray(mask_stride)
        if y == 0:
            for x in range(size // 2):
                mask_line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(mask_line)
    palette = b"".join(struct.pack("<BBBB", (i * 16) & 255, (i * 8) & 255, (255 - i * 16) & 255, 0) for i in range(16))
    return dib(size, size, 4, pixels, mask, palette)


def rows_32bit(size):
    pixels = b""
    for row in range(size):
        y = size - 1 - row
        for x in range(size):
            r, g, b, a = pattern(x, y)
            pixels += bytes((b, g, r, a))
    mask = bytes(((size + 31) // 32 * 4) * size)
    return dib(size, size, 32, pixels, mask)


def make_ico(images):
    # images: list of (width, height, bits, data)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for width, height, bits, data in images:
        out += struct.pack("<BBBBHHII", width & 255, height & 255, 0, 0, 1, bits, len(data), offset + len(body))
        body += data
    return out + body


def make_emf():
    records = struct.pack("<IIiiii", 43, 24, 0, 0, 10, 10)  # EMR_RECTANGLE
    records += struct.pack("<IIIII", 14, 20, 0, 16, 20)  # EMR_EOF
    header_size = 108
    total = header_size + len(records)
    header = struct.pack("<II", 1, header_size)
    header += struct.pack("<iiii", 0, 0, 95, 47)  # bounds, device units
    header += struct.pack("<iiii", 0, 0, 2540, 1270)  # frame, 0.01 mm
    header += struct.pack("<IIIIHHIIIiiii", 0x464D4520, 0x10000, total, 3, 1, 0, 0, 0, 0, 1920, 1080, 508, 286)
    header += struct.pack("<III", 0, 0, 0)
    header += struct.pack("<ii", 508000, 285750)
    assert len(header) == header_size
    return header + records


def make_wmf():
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1440, 720, 1440, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from("<H", placeable, 2 * i)[0]
    placeable += struct.pack("<H", checksum)
    records = struct.pack("<IHhhhh", 7, 0x041B, 100, 100, 0, 0)  # META_RECTANGLE
    records += struct.pack("<IH", 3, 0)  # META_EOF
    words = (18 + len(records)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 0, 7, 0)
    return placeable + header + records


def decode_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while True:
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color_type in (2, 6) and interlace == 0, (depth, color_type, interlace)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    channels = 4 if color_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + predictor) & 255
        out += line
        previous = line
    return b"%d %d %d\n" % (width, height, channels) + bytes(out)


def fixtures():
    files = {"pattern_%s.png" % kind: make_png(kind, 13, 9)
             for kind in ("rgba8", "rgb8", "palette-trns", "gray16", "rgba8-interlaced")}
    files["small_rgba8.png"] = make_png("rgba8", 4, 3)
    files["three_images.ico"] = make_ico([(16, 16, 4, rows_4bit_with_mask(16)), (32, 32, 32, rows_32bit(32)),
                                          (48, 48, 32, make_png("rgba8", 48, 48))])
    files["masked.ico"] = make_ico([(16, 16, 4, rows_4bit_with_mask(16))])
    files["frame.emf"] = make_emf()
    files["placeable.wmf"] = make_wmf()
    return files


def main():
    command = sys.argv[1]
    if command == "write":
        for name, data in fixtures().items():
            with open(sys.argv[2] + "/" + name, "wb") as f:
                f.write(data)
    elif command == "png-decode":
        sys.stdout.buffer.write(decode_png(sys.stdin.buffer.read()))
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()
