# Build-time step of qlx_embed_file: writes OUTPUT, a C++ source that defines
# qlx::embedded::SYMBOL as the bytes of INPUT.
file(READ ${INPUT} hex HEX)
file(SIZE ${INPUT} size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace qlx::embedded {\n"
  "namespace {\n"
  "const char ${SYMBOL}Bytes[] = {${bytes}'\\0'};\n"
  "} // namespace\n"
  "extern const std::string_view ${SYMBOL};\n"
  "const std::string_view ${SYMBOL}(${SYMBOL}Bytes, ${size});\n"
  "} // namespace qlx::embedded\n")
