// Wide text as the little-endian UTF-16 bytes that wide strings and wide
// memos are stored in.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString FromUtf16Le(std::string_view bytes);
std::string ToUtf16Le(const QString &text);
