// TSet<E>: the platform's "set of" an enumeration, held as a 32-bit mask (bit n = ordinal n).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename E> class TSet {
  static_assert(std::is_enum_v<E>, "TSet holds members of an enumeration");

public:
  using Element = E;

  constexpr TSet() noexcept = default;
  constexpr TSet(std::initializer_list<E> members) noexcept {
    for (E member : members)
      mask_ |= Bit(member);
  }
  // The set whose members are the bits of mask (bits 0..31).
  static constexpr TSet FromMask(std::uint32_t mask) noexcept {
    TSet result;
    result.mask_ = mask;
    return result;
  }

  constexpr std::uint32_t Mask() const noexcept { return mask_; }
  constexpr bool Contains(E member) const noexcept { return (mask_ & Bit(member)) != 0; }
  constexpr bool Empty() const noexcept { return mask_ == 0; }

  constexpr TSet &Include(E member) noexcept {
    mask_ |= Bit(member);
    return *this;
  }
  constexpr TSet &Exclude(E member) noexcept {
    mask_ &= ~Bit(member);
    return *this;
  }

  friend constexpr TSet operator+(TSet a, TSet b) noexcept { return FromMask(a.mask_ | b.mask_); }
  friend constexpr TSet operator-(TSet a, TSet b) noexcept { return FromMask(a.mask_ & ~b.mask_); }
  friend constexpr TSet operator*(TSet a, TSet b) noexcept { return FromMask(a.mask_ & b.mask_); }
  friend constexpr bool operator==(TSet a, TSet b) noexcept = default;

private:
  // Ordinals beyond 31 cannot be members of a 32-bit set; they map to no bit.
  static constexpr std::uint32_t Bit(E member) noexcept {
    auto ordinal = static_cast<unsigned>(member);
    return ordinal < 32 ? std::uint32_t(1) << ordinal : 0;
  }
  std::uint32_t mask_ = 0;
};
