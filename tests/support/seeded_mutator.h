// A small deterministic fuzzer: mutants of seed inputs made by a seeded
// generator (the same cases on every run and machine), each handed to a reader
// with its CPU time and peak memory checked against stated bounds. A reader
// that aborts or trips a sanitizer ends the test process, which fails the test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qlx::test {

class SeededMutator {
public:
  explicit SeededMutator(std::uint32_t seed) : state_(seed) {}
  // One to four changes to input: bytes flipped, set to edge values, cut,
  // repeated or dropped, and in text the value of an attribute replaced by a
  // number or reference that readers get wrong (huge, negative, at the
  // integer limits, no number at all).
  std::string Mutate(const std::string &input);
  std::uint32_t Next(std::uint32_t below);

private:
  void MutateOnce(std::string &data);
  void ReplaceAttributeValue(std::string &data);
  std::uint64_t state_;
};

struct FuzzBounds {
  double cpuSecondsPerCase = 5;
  double peakGrowthMb = 500;
};

// Makes `count` damaged copies of the sample files (taken in turn) and gives
// each to `read`, which may refuse it by throwing; returns a line for each
// case over its bounds.
std::vector<std::string> FuzzReader(const std::vector<std::string> &seeds, int count, std::uint32_t seed,
                                    const FuzzBounds &bounds, const std::function<void(const std::string &)> &read);

} // namespace qlx::test
