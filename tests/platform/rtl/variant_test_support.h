// Shared pieces of the variant tests: fixed format settings, values written as
// "typecode:text" and a result (or raised error) written as one line of text.
#pragma once

#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qlx::test {

// Every variant test runs under the same, locale-independent settings.
class VariantTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

private:
  TFormatSettings saved_;
};

// "E" (Empty), "N" (Null) or "typecode:text", e.g. "3:7", "8:abc", "11:T", "7:2.5".
Variant MakeVariant(const std::string &valueText);

// "<type code> <text>" (dates as their serial number) or "!<error class>".
std::string Outcome(const std::function<Variant()> &compute);

} // namespace qlx::test
