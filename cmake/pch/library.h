// Precompiled into every library and test binary: the standard and Qt headers
// nearly every source file parses (they are nine tenths of what a compile
// reads). Project headers stay out, so that editing one rebuilds only the
// files that include it and a file missing one still fails to build
// (-DQLX_PCH=OFF shows the files that miss a standard or Qt include).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// A bare Qt class name resolves only through the include folder of its module,
// which a target has exactly when it links that module.
#if __has_include(<QColor>)
#include <QColor>
#include <QFont>
#include <QImage>
#endif
