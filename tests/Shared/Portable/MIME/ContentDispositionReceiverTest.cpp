#include "Shared/Portable/MIME/ContentDispositionReceiver.h"

#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// "type|name|filename|k=v;k=v;" of a parsed value.
std::string Parse(ContentDispositionReceiver& receiver, std::string_view value) {
  StructuredFieldMaker maker(receiver);
  DataReceiver::ReceiveAll(maker, ConstData(value));
  std::string result = std::string(receiver.DispositionType().View()) + "|" + std::string(receiver.Name().View()) +
                       "|" + std::string(receiver.FileName().View()) + "|";
  for (const auto& [name, parameter] : receiver.Parameters())
    result += std::string(name.View()) + "=" + std::string(parameter.View()) + ";";
  return result;
}

struct Case {
  std::string_view value;
  std::string_view parsed;
};

const Case cases[] = {
    {R"(form-data; name="my field"; filename="a b.txt")", "form-data|my field|a b.txt|"},
    {R"(form-data;name=user;filename=photo.jpg)", "form-data|user|photo.jpg|"},
    {R"(attachment; FILENAME="x.txt"; Name=y)", "attachment|||FILENAME=x.txt;Name=y;"},
    {R"(form-data; a=1; b="two")", "form-data|||a=1;b=two;"},
    {R"(form-data; a=1; name=x)", "form-data|x||a=1;"},
    {R"(form-data; name=x; name=y)", "form-data|y||"},
    {R"(form-data; filename=report.final.txt; v=1.2)", "form-data||report.final.txt|v=1.2;"},
    {R"(form-data; filename=.profile)", "form-data||.profile|"},
    {R"(form-data; name="a\"b"; filename="../../etc/passwd")", R"(form-data|a"b|../../etc/passwd|)"},
    {R"(form-data ; name = "x" (a comment) ; filename="")", "form-data|x||"},
    {R"(form-data; filename*=UTF-8''%e2%82%ac.txt)", "form-data|||filename*=UTF-8''%e2%82%ac.txt;"},
    {R"(form-data; name="unterminated)", "form-data|unterminated||"},
    {"", "|||"},
};

TEST(ContentDispositionReceiverTest, TypeNamesAndParameters) {
  ContentDispositionReceiver receiver;
  for (const Case& c : cases) EXPECT_EQ(Parse(receiver, c.value), c.parsed) << c.value;
}

TEST(ContentDispositionReceiverTest, AValueReplacesEverythingOfThePreviousOne) {
  ContentDispositionReceiver receiver;
  Parse(receiver, R"(form-data; name="a"; filename="b"; c=d)");
  EXPECT_EQ(Parse(receiver, "inline"), "inline|||");
}

TEST(ContentDispositionReceiverTest, ABytePartOfNoTokenIsInvalid) {
  ContentDispositionReceiver receiver;
  for (std::string_view value : {"form-data; name=\x01", "form-data; name=a\x02" "b", "form-data;\rname=a"})
    EXPECT_THROW(Parse(receiver, value), InvalidMIMEData) << value;
}

}  // namespace
