// Run-time casts remembered per most-derived type. A dynamic_cast walks the class hierarchy and
// compares type names at every step, which adds up when every component of an object is tried
// each frame; the answer for one most-derived type never changes, so it is found once and kept
// as the offset to add to the pointer.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace wh {
namespace cast_detail {

struct KnownCast {
  const std::type_info* type;  // the most-derived type of the source object
  std::ptrdiff_t offset;       // from the source pointer to the target subobject
  bool converts;
};

}  // namespace cast_detail

// Same result as dynamic_cast<T*>(from) for polymorphic types without virtual bases between
// From and T (the offset of a subobject is then fixed by the most-derived type).
template <typename T, typename From>
T* CachedCast(From* from) {
  static_assert(std::is_polymorphic_v<From> && !std::is_const_v<From>);
  if (!from) return nullptr;
  const std::type_info* type = &typeid(*from);
  // Per thread, so the table needs no lock; a miss only costs the dynamic_cast it replaces.
  thread_local std::vector<cast_detail::KnownCast> known;
  char* base = reinterpret_cast<char*>(from);
  for (const cast_detail::KnownCast& k : known) {
    if (k.type == type) return k.converts ? reinterpret_cast<T*>(base + k.offset) : nullptr;
  }
  T* to = dynamic_cast<T*>(from);
  const std::ptrdiff_t offset = to ? reinterpret_cast<char*>(to) - base : 0;
  known.push_back({type, offset, to != nullptr});
  return to;
}

}  // namespace wh
