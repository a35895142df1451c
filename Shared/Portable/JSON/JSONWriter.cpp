#include "Shared/Portable/JSON/JSONWriter.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/JSON/JSONEscape.h"
#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/Numbers/FloatingPointFormatting.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <vector>

JSONWriter& JSONWriter::Key(UTF8Ref name) {
  Separate();
  WriteQuoted(name);
  output_.Receive(":");
  separate_ = false;
  return *this;
}

JSONWriter& JSONWriter::Separate() {
  if (separate_) output_.Receive(",");
  separate_ = true;
  return *this;
}

JSONWriter& JSONWriter::Open(UTF8Ref bracket) {
  if (separate_) output_.Receive(",");
  output_.Receive(bracket);
  separate_ = false;
  return *this;
}

JSONWriter& JSONWriter::Close(UTF8Ref bracket) {
  separate_ = true;
  output_.Receive(bracket);
  return *this;
}

JSONWriter& JSONWriter::StartDocument() {
  output_.Start(nullptr);
  return *this;
}

JSONWriter& JSONWriter::EndDocument() {
  output_.End();
  return *this;
}

JSONWriter& JSONWriter::WriteString(UTF8Ref text) {
  Separate();
  WriteQuoted(text);
  return *this;
}

JSONWriter& JSONWriter::WriteRaw(UTF8Ref text) {
  Separate();
  output_.Receive(text);
  return *this;
}

JSONWriter& JSONWriter::WriteBool(bool value) {
  Separate();
  output_.Receive(value ? UTF8Ref("true") : UTF8Ref("false"));
  return *this;
}

JSONWriter& JSONWriter::WriteBool(const bool* value) {
  ORV_REQUIRE(value != nullptr);
  return WriteBool(*value);
}

JSONWriter& JSONWriter::WriteNull() {
  Separate();
  output_.Receive("null");
  return *this;
}

JSONWriter& JSONWriter::WriteUnsigned(std::int64_t value) {
  Separate();
  output_.Receive(FormatDecimalI64(value, 1).Ref());
  return *this;
}

JSONWriter& JSONWriter::WriteFloat(double value, double resolution) {
  const auto text = FormatFloatingPoint(value, resolution);
  Separate();
  WriteJSONNumber(text.Ref(), output_);
  return *this;
}

void JSONWriter::WriteQuoted(UTF8Ref text) {
  output_.Receive("\"");
  JSONEscape(text, output_);
  output_.Receive("\"");
}

namespace {

// Writes a tree with a stack of open containers instead of recursion. Each
// frame remembers the container and how far it has been written.
class TreeWriter : private JSONValueVisitor {
public:
  explicit TreeWriter(JSONWriter& writer) noexcept : writer_(writer) {}

  void Write(const SharingPtr<JSONValue>& root) {
    WriteOne(root);
    while (!open_.empty()) {
      Frame& frame = open_.back();
      if (frame.object != nullptr) {
        if (frame.member == frame.object->GetMembers().end()) {
          open_.pop_back();
          writer_.EndObject();
          continue;
        }
        const auto& [name, value] = *frame.member++;
        writer_.Key(name.Ref());
        WriteOne(value);
      } else {
        const auto& elements = frame.array->GetElements();
        if (frame.element == elements.size()) {
          open_.pop_back();
          writer_.EndArray();
          continue;
        }
        WriteOne(elements[frame.element++]);
      }
    }
  }

private:
  struct Frame {
    const JSONObject* object = nullptr;
    JSONObject::Members::const_iterator member{};
    const JSONArray* array = nullptr;
    std::size_t element = 0;
  };

  void WriteOne(const SharingPtr<JSONValue>& value) {
    if (!value) throw UnknownJSONType();
    value->Accept(*this);
  }

  void VisitObject(const JSONObject& value) override {
    writer_.StartObject();
    open_.push_back(Frame{&value, value.GetMembers().begin(), nullptr, 0});
  }
  void VisitArray(const JSONArray& value) override {
    writer_.StartArray();
    open_.push_back(Frame{nullptr, {}, &value, 0});
  }
  void VisitNull(const JSONNull&) override { writer_.WriteNull(); }
  void VisitBool(const JSONBool& value) override { writer_.WriteBool(value.Value()); }
  void VisitFloat(const JSONFloat& value) override { writer_.WriteFloat(value.Value(), 0.001); }
  void VisitInteger(const JSONInteger& value) override { writer_.WriteUnsigned(value.Value()); }
  void VisitString(const JSONString& value) override { writer_.WriteString(value.Text().Ref()); }

  JSONWriter& writer_;
  std::vector<Frame> open_;
};

}  // namespace

JSONWriter& JSONWriter::WriteJSONValue(const SharingPtr<JSONValue>& value) {
  TreeWriter(*this).Write(value);
  return *this;
}

void WriteJSONNumber(UTF8Ref number, UTextReceiver<UTF8>& output) {
  const std::string_view text = number.View();
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) {
    output.Receive(number);
    return;
  }
  if (point > 0) output.Receive(UTF8Ref(number.begin, number.begin + point));
  const bool digitBefore = point > 0 && text[point - 1] >= '0' && text[point - 1] <= '9';
  if (!digitBefore) output.Receive("0");
  output.Receive(UTF8Ref(number.begin + point, number.end));
}
