#include "Shared/Sites/Uploads/UploadRows.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string SHA1Hex(40, 'a');
const std::string SHA256Hex = std::string(62, 'b') + "01";

OpenSSLHashValue Hash(const std::string& hex, int algorithm) {
  return OpenSSLHashValue::FromHex(UTF8Ref(hex), algorithm);
}

class UploadRowsTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now())");
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  std::string Value(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(sql));
    if (!statement.Fetch()) return "(none)";
    const std::string value = statement.GetStringColumn(1).ToStdString();
    return value.empty() ? "(null or empty)" : value;
  }
  void Upload(std::uint8_t directory, const char* name, std::optional<OpenSSLHashValue> sha1,
              std::optional<OpenSSLHashValue> sha256, std::string_view key = "0123456789abcdef",
              std::string_view iv = "fedcba9876543210") {
    UpdateUploads(*connection_, directory, UTF8Ref(std::string_view(name)), 1024, sha1, sha256, false,
                  ConstData(key), ConstData(iv));
  }
  static std::vector<std::string> Names(const std::vector<UploadRecord>& uploads) {
    std::vector<std::string> names;
    for (const auto& upload : uploads) names.push_back(upload.FileName.ToStdString());
    return names;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(UploadRowsTest, NamesAreStoredWithBackslashesAndReadBackWithSlashes) {
  Upload(2, "dir/sub/file.bin", Hash(SHA1Hex, HashAlgorithms::SHA1), Hash(SHA256Hex, HashAlgorithms::SHA256));
  EXPECT_EQ(Value("SELECT FileName FROM UPLOADS"), "dir\\sub\\file.bin");
  EXPECT_EQ(Value("SELECT encode(EncryptKey, 'escape') || '/' || encode(EncryptIV, 'escape') FROM UPLOADS"),
            "0123456789abcdef/fedcba9876543210");

  const auto upload = GetUpload(*connection_, UTF8Ref("dir/sub/file.bin"));
  ASSERT_NE(upload, nullptr);
  EXPECT_EQ(upload->FileName.ToStdString(), "dir/sub/file.bin");
  EXPECT_EQ(upload->FileSize, 1024u);
  EXPECT_EQ(upload->BaseDirectory, 2);
  ASSERT_TRUE(upload->Hashes.sha1 && upload->Hashes.sha256);
  EXPECT_EQ(upload->Hashes.sha1->ToHexStdString(), SHA1Hex);
  EXPECT_EQ(upload->Hashes.sha256->ToHexStdString(), SHA256Hex);
  EXPECT_EQ(upload->Hashes.sha256->Algorithm(), HashAlgorithms::SHA256);
  EXPECT_EQ(Names(ListUploads(*connection_, nullptr)), std::vector<std::string>{"dir/sub/file.bin"});
  // A name stored with a backslash of its own comes back with a slash as well.
  Run("UPDATE UPLOADS SET FileName = 'a\\b'");
  EXPECT_EQ(Names(ListUploads(*connection_, nullptr)), std::vector<std::string>{"a/b"});
  EXPECT_NE(GetUpload(*connection_, UTF8Ref("a/b")), nullptr);
  EXPECT_NE(GetUpload(*connection_, UTF8Ref("a\\b")), nullptr);
}

TEST_F(UploadRowsTest, AbsentDigestsAreNullAndEmptyKeysAreNoBytes) {
  Upload(2, "plain", std::nullopt, Hash(SHA256Hex, HashAlgorithms::SHA256), "", "");
  EXPECT_EQ(Value("SELECT count(*) FROM UPLOADS WHERE SHA1Hash IS NULL AND SHA256Hash IS NOT NULL"), "1");
  EXPECT_EQ(Value("SELECT length(EncryptKey) || ',' || length(EncryptIV) FROM UPLOADS"), "0,0");
  const auto upload = GetUpload(*connection_, UTF8Ref("plain"));
  ASSERT_NE(upload, nullptr);
  EXPECT_FALSE(upload->Hashes.sha1);
  EXPECT_TRUE(upload->Hashes.sha256);
  // A key longer than the column is the caller's fault, not cut short.
  EXPECT_THROW(Upload(2, "long", std::nullopt, std::nullopt, "0123456789abcdefX"), RequirementFailure);
}

TEST_F(UploadRowsTest, ListingsAndLookupsByDigest) {
  const OpenSSLHashValue sha1 = Hash(SHA1Hex, HashAlgorithms::SHA1);
  const OpenSSLHashValue sha256 = Hash(SHA256Hex, HashAlgorithms::SHA256);
  const OpenSSLHashValue otherSHA1 = Hash(std::string(40, 'c'), HashAlgorithms::SHA1);
  Upload(2, "one", sha1, sha256);
  Upload(2, "two", otherSHA1, std::nullopt);
  Upload(1, "elsewhere", Hash(std::string(40, 'e'), HashAlgorithms::SHA1), std::nullopt);

  const OpenSSLHashValue md5 = Hash(std::string(32, 'd'), HashAlgorithms::MD5);
  const struct {
    const OpenSSLHashValue* filter;
    std::vector<std::string> names;
  } listings[] = {{nullptr, {"one", "two"}}, {&sha1, {"one"}}, {&sha256, {"one"}}, {&otherSHA1, {"two"}},
                  {&md5, {"one", "two"}}};
  for (const auto& c : listings) {
    std::vector<std::string> names = Names(ListUploads(*connection_, c.filter));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << (c.filter ? c.filter->ToHexStdString() : "no filter");
  }

  for (const OpenSSLHashValue& key : {sha1, sha256}) {
    const UploadHashes found = FindUploadHashes(*connection_, key);
    ASSERT_TRUE(found.sha1 && found.sha256) << key.ToHexStdString();
    EXPECT_EQ(*found.sha1, sha1);
    EXPECT_EQ(*found.sha256, sha256);
  }
  // Other base directories count for the lookup.
  EXPECT_TRUE(FindUploadHashes(*connection_, Hash(std::string(40, 'e'), HashAlgorithms::SHA1)).sha1);
  EXPECT_THROW(FindUploadHashes(*connection_, md5), UnsupportedUploadHashAlgorithm);
  EXPECT_THROW(FindUploadHashes(*connection_, OpenSSLHashValue()), UnsupportedUploadHashAlgorithm);

  DeleteUpload(*connection_, UTF8Ref("one"));
  EXPECT_EQ(GetUpload(*connection_, UTF8Ref("one")), nullptr);
  EXPECT_EQ(Names(ListUploads(*connection_, nullptr)), std::vector<std::string>{"two"});
  const UploadHashes gone = FindUploadHashes(*connection_, sha256);
  EXPECT_FALSE(gone.sha1 || gone.sha256);
  EXPECT_EQ(Value("SELECT IsDeleted || ',' || encode(ManyVersion, 'hex') FROM UPLOADS WHERE FileName = 'one'"),
            "1,00000002");
}

TEST_F(UploadRowsTest, AvailabilityOfAKnownUpload) {
  const OpenSSLHashValue sha1 = Hash(SHA1Hex, HashAlgorithms::SHA1);
  Upload(2, "dir/known", sha1, std::nullopt);
  EXPECT_TRUE(UpdateUploadsAvailability(*connection_, 2, UTF8Ref("dir/known"), sha1, std::nullopt, 1'700'000'000'000'000));
  EXPECT_EQ(Value("SELECT FileName || ',' || ChangeTime FROM UPLOADS_AVAILABILITY"), "dir\\known,1700000000000000");
  EXPECT_FALSE(UpdateUploadsAvailability(*connection_, 2, UTF8Ref("unknown"), sha1, std::nullopt, 1));
}

TEST_F(UploadRowsTest, UploadHashResource) {
  Upload(2, "f", Hash(SHA1Hex, HashAlgorithms::SHA1), std::nullopt);
  {
    ServerDataTestRequest request(*connection_, "/data/upload-hash?algorithm=sha1&value=" + SHA1Hex);
    ServerDataUploadHash(request.context);
    // SHA-256 absent, then SHA-1 present: length 20 and the bytes.
    EXPECT_EQ(request.Body(), std::string("\x01\x00\x14\x00\x00\x00", 6) + std::string(20, '\xAA'));
  }
  {
    ServerDataTestRequest request(*connection_, "/data/upload-hash?algorithm=sha256&value=" + SHA256Hex);
    ServerDataUploadHash(request.context);
    EXPECT_EQ(request.Body(), std::string("\x01\x01", 2));
  }
  const struct {
    const char* query;
  } refused[] = {{"algorithm=md5&value=00"}, {"algorithm=sha3&value=00"}, {"value=00"}, {"algorithm=sha1&value=zz"}};
  for (const auto& c : refused) {
    ServerDataTestRequest request(*connection_, std::string("/data/upload-hash?") + c.query);
    EXPECT_ANY_THROW(ServerDataUploadHash(request.context)) << c.query;
    EXPECT_TRUE(request.Body().empty()) << c.query;
  }
}

TEST(UploadRowStatements, ProcedureCallsOfTheOtherServers) {
  for (const DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection recording(kind);
    RecordingConnection::TakeStatements();
    UpdateUploads(recording.Connection(), 2, UTF8Ref("a/b"), 1, std::nullopt, std::nullopt, false, ConstData(),
                  ConstData());
    UpdateUploadsAvailability(recording.Connection(), 2, UTF8Ref("a/b"), std::nullopt, std::nullopt, 1);
    DeleteUpload(recording.Connection(), UTF8Ref("a/b"));
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{
                  "{ call update_uploads( ?, ?, ?, ?, ?, ?, ?, ? ) }",
                  "{ ? = call update_uploads_availability( ?, ?, ?, ?, ? )}",
                  "update UPLOADS set IsDeleted = 1, SHA1Hash = NULL, SHA256Hash = NULL, OriginServerID = NULL, "
                  "OriginSequence = NULL, ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ) where "
                  "BaseDirectory = 2 and FileName = ?"}));
  }
}

}  // namespace
