// Counts the program's heap allocations, for benchmarks that check a warm loop allocates
// nothing. Replaces the global operator new and delete: include it in one file of a program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> gAllocations{0};
}  // namespace bench_support

void* operator new(std::size_t size) {
  bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
