#include "Shared/Portable/Regex/URegex.h"

#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"

#include <boost/regex.hpp>

#include <stdexcept>
#include <string>

struct URegex::State {
  // The content set at construction: subjects and groups use the same one
  // even if the deployment's set changes meanwhile.
  IANANamedTextEncoding encoding;
  bool isUTF8 = false;
  boost::regex expression;
  boost::regex_constants::match_flag_type flags = boost::regex_constants::match_default;
  std::string subject;
  boost::smatch results;

  // Text in the expression's set; UTF-8 content needs no conversion.
  std::string ToContentSet(UTF8Ref text) const {
    if (isUTF8) return std::string(text.View());
    const AutoUString<IANANamedTextEncoding> converted =
        TranscodeCharacterSet(encoding, text, InvalidCharacterAction::Substitute);
    return std::string(converted.View());
  }
};

URegex::URegex(UTF8Ref pattern, unsigned matchFlags) : state_(std::make_unique<State>()) {
  state_->encoding = DeploymentTextEncoding();
  state_->isUTF8 = state_->encoding == UTF8TextEncoding();
  state_->flags = static_cast<boost::regex_constants::match_flag_type>(matchFlags);
  try {
    state_->expression.assign(state_->ToContentSet(pattern), boost::regex_constants::perl);
  } catch (const boost::regex_error& error) {
    throw URegexBadPattern(error.what());
  }
}

URegex::URegex(URegex&&) noexcept = default;
URegex& URegex::operator=(URegex&&) noexcept = default;
URegex::~URegex() = default;

bool URegex::Matches(UTF8Ref subject) {
  State& s = *state_;
  s.results = boost::smatch();
  s.subject = s.ToContentSet(subject);
  try {
    if (boost::regex_match(s.subject, s.results, s.expression, s.flags)) return true;
  } catch (const std::runtime_error&) {
    // The engine's only run-time failures while matching are its limits on
    // backtracking and on its state stack.
    s.results = boost::smatch();
    throw URegexTooComplex();
  }
  // A failed match may leave partial results behind; none must be readable.
  s.results = boost::smatch();
  return false;
}

AutoUString<UTF8> URegex::Group(std::size_t index) const {
  const State& s = *state_;
  if (s.results.empty()) throw URegexNotInitializedError();
  if (index >= s.results.size()) return AutoUString<UTF8>();
  const boost::ssub_match& group = s.results[static_cast<int>(index)];
  if (!group.matched) return AutoUString<UTF8>();
  const char* const begin = s.subject.data() + (group.first - s.subject.begin());
  const UTF8Ref bytes(begin, begin + group.length());
  // The bytes are in the set the subject was converted into; read them back
  // from that set.
  if (s.isUTF8) return AutoUString<UTF8>(bytes);
  return ConvertToUTF8(bytes.AsData(), s.encoding, InvalidCharacterAction::Substitute);
}
