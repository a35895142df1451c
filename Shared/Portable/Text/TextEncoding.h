// Encoding tags of the text types. A tag fixes the code unit of the strings,
// ranges and receivers built over it; it carries no behaviour and no check:
// a UTF8 string is not validated when it is built.
#pragma once

#include <cstdint>

struct UTF8 {
  using Unit = char;
  using Context = void;
};
struct UTF16 {
  using Unit = char16_t;
  using Context = void;
};
struct USAscii {
  using Unit = char;
  using Context = void;
};
struct Latin1 {
  using Unit = char;
  using Context = void;
};
struct Local8Bit {
  using Unit = char;
  using Context = void;
};
struct Binary8Bit {
  using Unit = char;
  using Context = void;
};

template <std::size_t N>
struct FixedCapacityText;

// A character set named at run time. Strings and builders of this tag keep
// the set's IANA name record beside the text; the record is the Start context
// of its text receivers.
struct IANANamedTextEncoding {
  using Unit = char;
  using Context = FixedCapacityText<48>;
};
