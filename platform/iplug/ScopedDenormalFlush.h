#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace iplug {

// Switches flush-to-zero and denormals-are-zero on for the scope, restoring the caller's mode
// on the way out: filter states decaying towards zero would otherwise cost CPU on silence.
class ScopedDenormalFlush {
public:
#if defined(__SSE__) || defined(__x86_64__)
  ScopedDenormalFlush() : mSaved(_mm_getcsr()) {
    _mm_setcsr(mSaved | kFlushZero | kDenormalsZero);
  }
  ~ScopedDenormalFlush() {
    _mm_setcsr(mSaved);
  }

private:
  static constexpr unsigned kFlushZero = 0x8000;
  static constexpr unsigned kDenormalsZero = 0x0040;
  unsigned mSaved;
#else
  ScopedDenormalFlush() {}
#endif
  ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
  ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;
};

} // namespace iplug
