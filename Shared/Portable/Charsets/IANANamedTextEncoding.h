// The record of a character set named at run time: its name, at most 48 bytes,
// held as a FixedCapacityText<48>. The record is also the encoding tag of texts
// in that set, whose strings keep it beside the text. Two records are equal
// when their names have the same canonical form, whatever their letter case.
#pragma once

#include "Shared/Portable/Text/FixedCapacityText.h"

struct IANANamedTextEncoding : FixedCapacityText<48> {
  using Unit = char;
  // Text receivers of this tag take a pointer to the record as Start context.
  using Context = FixedCapacityText<48>;

  IANANamedTextEncoding() noexcept = default;
  // Raises ConstDataCapacityExceeded for a name over 48 bytes.
  explicit IANANamedTextEncoding(UTF8Ref name);
  explicit IANANamedTextEncoding(const FixedCapacityText<48>& record) noexcept;

  UTF8Ref Name() const noexcept { return Ref(); }

  // The record of the name's canonical form: A-Z lowered (no other byte is
  // touched), then a known alias of US-ASCII or ISO-8859-1 replaced by
  // "us-ascii" or "iso-8859-1". Independent of the converter library.
  static IANANamedTextEncoding CanonicalForm(const IANANamedTextEncoding& encoding);

  // Compares the canonical forms of both names without regard to ASCII case;
  // neither record is changed.
  bool operator==(const IANANamedTextEncoding& other) const;
};
