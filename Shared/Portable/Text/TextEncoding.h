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

// A character set named at run time. The tag is a value: the record of the
// set's name (a FixedCapacityText<48>), which strings and builders of this tag
// keep beside the text and which is the Start context of its text receivers.
// Defined with its naming rules in Charsets/IANANamedTextEncoding.h.
struct IANANamedTextEncoding;
