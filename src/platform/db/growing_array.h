// A growable array of trivially copyable values kept in one malloc'd block
// that grows with realloc. Once the block is large, the C library grows it by
// remapping its pages instead of copying them, so filling a data set of a
// million records neither copies its values at every doubling nor touches the
// memory of each discarded block again, as std::vector and std::string would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class TGrowingArray {
  static_assert(std::is_trivially_copyable_v<T>);

public:
  TGrowingArray() = default;
  TGrowingArray(const TGrowingArray &other) { Assign(other.data_, other.size_); }
  TGrowingArray(TGrowingArray &&other) noexcept { Swap(other); }
  TGrowingArray &operator=(TGrowingArray other) noexcept {
    Swap(other);
    return *this;
  }
  ~TGrowingArray() { std::free(data_); }

  std::size_t Size() const { return size_; }
  T *Data() { return data_; }
  const T *Data() const { return data_; }
  T &operator[](std::size_t i) { return data_[i]; }
  const T &operator[](std::size_t i) const { return data_[i]; }

  void Clear() { size_ = 0; }
  void Reserve(std::size_t capacity) {
    if (capacity > capacity_)
      Reallocate(capacity);
  }
  // Room for count more values at the end; returns where they go.
  T *Extend(std::size_t count) {
    if (size_ + count > capacity_)
      Reallocate(std::max(size_ + count, capacity_ < 16 ? std::size_t(16) : capacity_ * 2));
    T *end = data_ + size_;
    size_ += count;
    return end;
  }
  void Append(const T *values, std::size_t count) {
    if (count)
      std::memcpy(Extend(count), values, count * sizeof(T));
  }
  void Assign(const T *values, std::size_t count) {
    Clear();
    Append(values, count);
  }
  // Gives back the room beyond the values.
  void ShrinkToFit() {
    if (capacity_ > size_)
      Reallocate(size_);
  }

private:
  void Swap(TGrowingArray &other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  void Reallocate(std::size_t capacity) {
    if (capacity == 0) {
      std::free(data_);
      data_ = nullptr;
      capacity_ = 0;
      return;
    }
    void *grown = std::realloc(data_, capacity * sizeof(T));
    if (!grown)
      throw std::bad_alloc();
    data_ = static_cast<T *>(grown);
    capacity_ = capacity;
  }

  T *data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};
