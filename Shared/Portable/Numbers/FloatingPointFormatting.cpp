#include "Shared/Portable/Numbers/FloatingPointFormatting.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

using FloatText = FixedCapacityText<24>;

void Put(FloatText& out, UTF8Ref piece) {
  if (piece.Length() > FloatText::Capacity() - out.Length()) throw DataOverflow();
  out.Append(piece);
}

double PowerOfTen(int exponent) noexcept { return std::pow(10.0, exponent); }

// The power of ten of the last digit shown for a resolution at a value: the
// resolution, but no finer than the doubles near the value can tell apart.
// The 0.95 keeps a resolution such as 0.0099999 at hundredths.
int DecimalPosition(double resolution, double value) noexcept {
  const double magnitude = std::fabs(value);
  const double spacing = magnitude - std::nextafter(magnitude, 0.0);
  const double unit = std::fmax(resolution, std::fmax(spacing, DBL_MIN));
  // An infinite resolution would otherwise overflow the conversion to int.
  return static_cast<int>(std::clamp(std::floor(std::log10(unit / 0.95)), -400.0, 400.0));
}

void PutInteger(FloatText& out, std::uint64_t value, std::size_t minimumDigits) {
  Put(out, FormatDecimalU64(value, minimumDigits));
}

void WriteStandardNotation(FloatText& out, double value, double resolution) {
  if (value < 0) {
    Put(out, "-");
    value = -value;
  }
  const int position = DecimalPosition(resolution, value);
  if (value <= 0.5 * PowerOfTen(position)) {
    Put(out, "0");
    if (position < 0) {
      Put(out, ".");
      for (int i = std::min(-position, 15); i > 0; --i) Put(out, "0");
    }
    return;
  }
  const int integerPosition = std::max(0, static_cast<int>(std::floor(std::log10(value))));
  if (integerPosition >= 15) throw TooLargeForStandardNotation();
  // At most 15 significant digits.
  const int lastPosition = std::max(position, integerPosition - 14);

  double integerPart;
  const double fraction = std::modf(value, &integerPart);
  auto integer = static_cast<std::uint64_t>(integerPart);
  if (lastPosition < 0 && fraction != 0) {
    const int fractionDigits = -lastPosition;
    const double scale = PowerOfTen(fractionDigits);
    // Nearest, an exact half going down.
    double scaled = std::ceil(fraction * scale - 0.5);
    if (scaled >= scale) {
      ++integer;
      scaled = 0;
    }
    PutInteger(out, integer, 1);
    Put(out, ".");
    PutInteger(out, static_cast<std::uint64_t>(scaled), static_cast<std::size_t>(fractionDigits));
    return;
  }
  // A fraction below the last position shown raises the integer part.
  if (lastPosition >= 0 && fraction != 0) ++integer;
  PutInteger(out, integer, 1);
  Put(out, ".0");
}

void WriteExponentNotation(FloatText& out, double value, double resolution) {
  const int exponent = std::max(DecimalPosition(resolution, value),
                                static_cast<int>(std::floor(std::log10(std::fabs(value)))));
  const double scale = PowerOfTen(exponent);
  WriteStandardNotation(out, value / scale, resolution / scale);
  if (exponent == 0) return;
  Put(out, exponent > 0 ? "e+" : "e-");
  PutInteger(out, static_cast<std::uint64_t>(std::abs(exponent)), 1);
}

}  // namespace

FixedCapacityText<24> FormatFloatingPoint(double value, double resolution) {
  FloatText out;
  if (std::isnan(value)) {
    Put(out, "NaN");
  } else if (std::isinf(value)) {
    Put(out, value > 0 ? "+infinity" : "-infinity");
  } else if (value == 0) {
    Put(out, "0.0");
  } else if (std::fabs(value) < 1e23 && DecimalPosition(resolution, value) > -23) {
    WriteStandardNotation(out, value, resolution);
  } else {
    WriteExponentNotation(out, value, resolution);
  }
  return out;
}
