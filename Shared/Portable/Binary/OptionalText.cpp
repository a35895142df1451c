#include "Shared/Portable/Binary/OptionalText.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <cstring>
#include <utility>

namespace {
constexpr char SharedEmptyText[1] = "";
}  // namespace

OptionalText::OptionalText(const OptionalText& other) { Assign(other); }

OptionalText::OptionalText(OptionalText&& other) noexcept
    : begin_(std::exchange(other.begin_, nullptr)), end_(std::exchange(other.end_, nullptr)) {}

OptionalText& OptionalText::operator=(const OptionalText& other) {
  Assign(other);
  return *this;
}

OptionalText& OptionalText::operator=(OptionalText&& other) noexcept {
  if (this != &other) {
    Release();
    begin_ = std::exchange(other.begin_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
  }
  return *this;
}

OptionalText::~OptionalText() { Release(); }

void OptionalText::Assign(const OptionalText& other) {
  if (this == &other) return;
  if (!other.IsPresent()) {
    Release();
    return;
  }
  Assign(other.Text().AsData());
}

void OptionalText::Assign(ConstData bytes) {
  const std::size_t length = bytes.Length();
  if (length == 0) {
    Release();
    begin_ = end_ = SharedEmptyText;
    return;
  }
  // Copied before the old text is freed, which the range may lie in.
  char* copy = new char[length + 1];
  std::memcpy(copy, bytes.begin, length);
  copy[length] = '\0';
  Release();
  begin_ = copy;
  end_ = copy + length;
}

void OptionalText::Release() noexcept {
  if (begin_ != SharedEmptyText) delete[] begin_;
  begin_ = end_ = nullptr;
}

void ReadOptionalText(DataReader& reader, OptionalText& value) {
  bool absent = false;
  ReadBool(reader, absent);
  if (absent) {
    value = OptionalText();
    return;
  }
  AutoUString<UTF8> text;
  ReadSizedData(reader, text);
  value.Assign(text.Ref().AsData());
}

void WriteOptionalTextElement(XMLWriter& writer, UTF8Ref elementName, const OptionalText& value) {
  if (!value.IsPresent()) return;
  writer.StartElement(elementName).WriteTextOrCDATA(value.Text()).EndElement();
}

void ReadOptionalChildText(const XMLElement& element, UTF8Ref childName, OptionalText& value) {
  if (!element.HasChild(childName)) {
    value = OptionalText();
    return;
  }
  value.Assign(element.GetChild(childName).GetText().AsData());
}
