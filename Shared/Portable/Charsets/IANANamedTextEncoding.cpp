#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct Alias {
  std::string_view alias;
  std::string_view canonical;
};

// Sorted by alias in unsigned byte order: the lookup is a binary search.
constexpr std::array<Alias, 18> aliases = {{
    {"ansi_x3.4-1968", "us-ascii"},
    {"ansi_x3.4-1986", "us-ascii"},
    {"ascii", "us-ascii"},
    {"cp367", "us-ascii"},
    {"cp819", "iso-8859-1"},
    {"csascii", "us-ascii"},
    {"csisolatin1", "iso-8859-1"},
    {"iso-ir-100", "iso-8859-1"},
    {"iso-ir-6", "us-ascii"},
    {"iso646-us", "us-ascii"},
    {"iso_646.irv:1991", "us-ascii"},
    {"iso_8859-1", "iso-8859-1"},
    {"iso_8859-1:1987", "iso-8859-1"},
    {"l1", "iso-8859-1"},
    {"latin1", "iso-8859-1"},
    {"nerith637", "us-ascii"},
    {"nerith819", "iso-8859-1"},
    {"us", "us-ascii"},
}};

// std::string_view compares as memcmp does: unsigned bytes, the shorter first
// on a common prefix.
static_assert(std::is_sorted(aliases.begin(), aliases.end(),
                             [](const Alias& a, const Alias& b) { return a.alias < b.alias; }));

}  // namespace

IANANamedTextEncoding::IANANamedTextEncoding(UTF8Ref name) : FixedCapacityText<48>(From(name)) {}

IANANamedTextEncoding::IANANamedTextEncoding(const FixedCapacityText<48>& record) noexcept
    : FixedCapacityText<48>(record) {}

IANANamedTextEncoding IANANamedTextEncoding::CanonicalForm(const IANANamedTextEncoding& encoding) {
  const std::string lowered = LowerCasedCopy(encoding.View());
  const auto found = std::lower_bound(aliases.begin(), aliases.end(), std::string_view(lowered),
                                      [](const Alias& entry, std::string_view name) { return entry.alias < name; });
  if (found != aliases.end() && found->alias == lowered) return IANANamedTextEncoding(UTF8Ref(found->canonical));
  return IANANamedTextEncoding(UTF8Ref(lowered));
}

bool IANANamedTextEncoding::operator==(const IANANamedTextEncoding& other) const {
  return EqualsIgnoringCase(CanonicalForm(*this).Ref(), CanonicalForm(other).Ref());
}
