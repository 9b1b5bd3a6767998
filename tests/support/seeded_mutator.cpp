// The seeded mutator and the bounded run of its cases.
#include "support/seeded_mutator.h"

#include "support/resource_bounds.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace qlx::test {

namespace {

// MutateOnce draws entries by index modulo the table's length, so adding or removing one changes
// the mutants a given seed produces. The references go in unescaped, leaving the reader to resolve
// them.
const char *const kHostileValues[] = {
    "1e9",  "-1e9", "1e300", "-1e300", "2147483647", "-2147483648", "4294967295", "0",    "-1",
    "NaN",  "",     "&#65;", "&#84;RUE", "&#x10FFFF;", "&bogus;",   "99999999",  "13",   "1.7976931348623157e308",
};

const unsigned char kEdgeBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '<', '"', '&', '>', '9'};

} // namespace

// Returns a value from 0 to below - 1. The state advances even when below is 0, and that case
// returns 0 instead of dividing by zero.
std::uint32_t SeededMutator::Next(std::uint32_t below) {
  // SplitMix64: fixed output for a fixed seed everywhere.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return below == 0 ? 0 : std::uint32_t(z % below);
}

std::string SeededMutator::Mutate(const std::string &input) {
  std::string data = input;
  const std::uint32_t changes = 1 + Next(4);
  // Each change works on the result of the one before, so a cut at offset 0 hands an empty string
  // to the next.
  for (std::uint32_t i = 0; i < changes; ++i)
    MutateOnce(data);
  return data;
}

void SeededMutator::MutateOnce(std::string &data) {
  if (data.empty()) {
    data.push_back(char(Next(256)));
    return;
  }
  const std::size_t at = Next(std::uint32_t(data.size()));
  // Keeps at + span within the data: with 10 bytes and at = 7 the span is 1 to 3.
  const std::size_t span = 1 + Next(std::uint32_t(std::min<std::size_t>(64, data.size() - at)));
  switch (Next(7)) {
  case 0: data[at] = char(data[at] ^ (1 << Next(8))); break;
  case 1: data[at] = char(kEdgeBytes[Next(std::size(kEdgeBytes))]); break;
  case 2: data.resize(at); break;
  case 3: data.insert(at, data.substr(at, span)); break;
  case 4: data.erase(at, span); break;
  // Next(7) gives 0 to 6, so both 5 and 6 land here and attributes get two draws in seven.
  default: ReplaceAttributeValue(data); break;
  }
}

// The value of an attribute (text between =" and the next ") after a random
// point, else of the first one.
void SeededMutator::ReplaceAttributeValue(std::string &data) {
  std::size_t open = data.find("=\"", Next(std::uint32_t(data.size())));
  if (open == std::string::npos)
    open = data.find("=\"");
  if (open == std::string::npos)
    return;
  const std::size_t close = data.find('"', open + 2);
  if (close == std::string::npos)
    return;
  // Both quotes stay: in a="12" open is 1 and close is 5, so two characters from offset 3 are
  // replaced.
  data.replace(open + 2, close - open - 2, kHostileValues[Next(std::size(kHostileValues))]);
}

std::vector<std::string> FuzzReader(const std::vector<std::string> &seeds, int count, std::uint32_t seed,
                                    const FuzzBounds &bounds, const std::function<void(const std::string &)> &read) {
  std::vector<std::string> overBound;
  // A non-empty result keeps a run without cases from looking like one within its bounds.
  if (seeds.empty())
    return {"no seeds"};
  SeededMutator mutator(seed);
  for (int i = 0; i < count; ++i) {
    const std::size_t source = std::size_t(i) % seeds.size();
    // All cases draw from one generator, so reproducing case i means making every mutant before it
    // too.
    const std::string input = mutator.Mutate(seeds[source]);
    // Built after the mutant, so the cost of making it is not charged to the reader.
    const ResourceProbe probe;
    try {
      read(input);
    } catch (const std::exception &) {
      // A clear refusal is what hostile input should get.
    }
    const double cpu = probe.CpuSeconds(), growth = probe.PeakGrowthMb();
    if (cpu > bounds.cpuSecondsPerCase || growth > bounds.peakGrowthMb)
      overBound.push_back("case " + std::to_string(i) + " (seed input " + std::to_string(source) + "): " +
                          std::to_string(cpu) + " CPU seconds, peak grew " + std::to_string(growth) + " MB");
  }
  return overBound;
}

} // namespace qlx::test
