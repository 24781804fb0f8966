#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The two sides' values of one quantity side by side: lane 0 the left (mid) side, lane 1 the
// right (side). IEEE addition, multiplication, division and square root round a lane exactly
// as they round a lone double, so both sides run in one instruction with the same bits.
//
// Every operation is also defined for a plain double (and a bool as the mask), so that one
// formula serves the engine's two-lane loop and a single side alike.

inline double Abs(double x) {
  return std::fabs(x);
}
inline double Sqrt(double x) {
  return std::sqrt(x);
}
inline double Select(bool mask, double a, double b) {
  return mask ? a : b;
}
inline bool Greater(double a, double b) {
  return a > b;
}
inline bool Less(double a, double b) {
  return a < b;
}
inline bool Equal(double a, double b) {
  return a == b;
}
// a > b ? a : b: b where either is NaN. With denormals treated as zero MAXPD flushes a denormal
// it answers, so the result is for arithmetic only (where the flush happens anyway).
inline double MaxOr(double a, double b) {
  return a > b ? a : b;
}
inline bool AnyLane(bool mask) {
  return mask;
}

#if defined(__SSE2__)

struct SideMask {
  __m128d bits; // all ones in a lane where true
};

struct SidePair {
  __m128d v;

  SidePair() = default;
  SidePair(__m128d value) : v(value) {}
  // The same value in both lanes.
  SidePair(double both) : v(_mm_set1_pd(both)) {}
  SidePair(double left, double right) : v(_mm_set_pd(right, left)) {}

  static SidePair Load(const double* left, const double* right) {
    return _mm_loadh_pd(_mm_load_sd(left), right);
  }
  void Store(double* left, double* right) const {
    _mm_storel_pd(left, v);
    _mm_storeh_pd(right, v);
  }
  double Left() const { return _mm_cvtsd_f64(v); }
  double Right() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
};

inline SidePair operator+(SidePair a, SidePair b) {
  return _mm_add_pd(a.v, b.v);
}
inline SidePair operator-(SidePair a, SidePair b) {
  return _mm_sub_pd(a.v, b.v);
}
inline SidePair operator*(SidePair a, SidePair b) {
  return _mm_mul_pd(a.v, b.v);
}
inline SidePair operator/(SidePair a, SidePair b) {
  return _mm_div_pd(a.v, b.v);
}
inline SidePair Abs(SidePair x) {
  return _mm_andnot_pd(_mm_set1_pd(-0.0), x.v);
}
inline SidePair Sqrt(SidePair x) {
  return _mm_sqrt_pd(x.v);
}
inline SidePair Select(SideMask mask, SidePair a, SidePair b) {
  return _mm_or_pd(_mm_and_pd(mask.bits, a.v), _mm_andnot_pd(mask.bits, b.v));
}
inline SideMask Greater(SidePair a, SidePair b) {
  return {_mm_cmpgt_pd(a.v, b.v)};
}
inline SideMask Less(SidePair a, SidePair b) {
  return {_mm_cmplt_pd(a.v, b.v)};
}
inline SideMask Equal(SidePair a, SidePair b) {
  return {_mm_cmpeq_pd(a.v, b.v)};
}
// MAXPD answers its second operand where the comparison fails, NaN included.
inline SidePair MaxOr(SidePair a, SidePair b) {
  return _mm_max_pd(a.v, b.v);
}
inline SideMask operator|(SideMask a, SideMask b) {
  return {_mm_or_pd(a.bits, b.bits)};
}
inline bool AnyLane(SideMask mask) {
  return _mm_movemask_pd(mask.bits) != 0;
}
inline bool BothLanes(SideMask mask) {
  return _mm_movemask_pd(mask.bits) == 3;
}
inline bool LeftLane(SideMask mask) {
  return (_mm_movemask_pd(mask.bits) & 1) != 0;
}
inline bool RightLane(SideMask mask) {
  return (_mm_movemask_pd(mask.bits) & 2) != 0;
}
inline SideMask MaskOf(bool left, bool right) {
  return {_mm_castsi128_pd(_mm_set_epi64x(right ? -1 : 0, left ? -1 : 0))};
}

// {a.left + a.right, a.left - a.right}: the mid/side sum and difference in one step.
inline SidePair SumAndDifference(SidePair a) {
  const __m128d swapped = _mm_shuffle_pd(a.v, a.v, 1);
  return _mm_unpacklo_pd(_mm_add_pd(a.v, swapped), _mm_sub_pd(a.v, swapped));
}

#else // two plain doubles, for targets without SSE2

struct SideMask {
  bool left, right;
};

struct SidePair {
  double l, r;

  SidePair() = default;
  SidePair(double both) : l(both), r(both) {}
  SidePair(double left, double right) : l(left), r(right) {}

  static SidePair Load(const double* left, const double* right) { return {*left, *right}; }
  void Store(double* left, double* right) const {
    *left = l;
    *right = r;
  }
  double Left() const { return l; }
  double Right() const { return r; }
};

inline SidePair operator+(SidePair a, SidePair b) {
  return {a.l + b.l, a.r + b.r};
}
inline SidePair operator-(SidePair a, SidePair b) {
  return {a.l - b.l, a.r - b.r};
}
inline SidePair operator*(SidePair a, SidePair b) {
  return {a.l * b.l, a.r * b.r};
}
inline SidePair operator/(SidePair a, SidePair b) {
  return {a.l / b.l, a.r / b.r};
}
inline SidePair Abs(SidePair x) {
  return {Abs(x.l), Abs(x.r)};
}
inline SidePair Sqrt(SidePair x) {
  return {Sqrt(x.l), Sqrt(x.r)};
}
inline SidePair Select(SideMask mask, SidePair a, SidePair b) {
  return {Select(mask.left, a.l, b.l), Select(mask.right, a.r, b.r)};
}
inline SideMask Greater(SidePair a, SidePair b) {
  return {a.l > b.l, a.r > b.r};
}
inline SideMask Less(SidePair a, SidePair b) {
  return {a.l < b.l, a.r < b.r};
}
inline SideMask Equal(SidePair a, SidePair b) {
  return {a.l == b.l, a.r == b.r};
}
inline SidePair MaxOr(SidePair a, SidePair b) {
  return {MaxOr(a.l, b.l), MaxOr(a.r, b.r)};
}
inline SideMask operator|(SideMask a, SideMask b) {
  return {a.left || b.left, a.right || b.right};
}
inline bool AnyLane(SideMask mask) {
  return mask.left || mask.right;
}
inline bool BothLanes(SideMask mask) {
  return mask.left && mask.right;
}
inline bool LeftLane(SideMask mask) {
  return mask.left;
}
inline bool RightLane(SideMask mask) {
  return mask.right;
}
inline SideMask MaskOf(bool left, bool right) {
  return {left, right};
}
inline SidePair SumAndDifference(SidePair a) {
  return {a.l + a.r, a.l - a.r};
}

#endif
