#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class FileBIOTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void SetUp() override { ASSERT_NE(::mkdtemp(directory_), nullptr); }
  void TearDown() override {
    Crypto::ERR_clear_error();
    std::system(("rm -rf " + std::string(directory_)).c_str());
  }
  std::string Path(const char* name) const { return std::string(directory_) + "/" + name; }

  char directory_[32] = "/tmp/filebioXXXXXX";
};

mode_t Mode(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST_F(FileBIOTest, WrittenFilesAreTheOwnersOnly) {
  const std::string path = Path("key.pem");
  {
    AutoBIO bio = OpenFileBIOForWriting(FileLocation(UTF8Ref(path)));
    BIOWrite(bio.get(), ConstData(std::string_view("secret")));
  }
  EXPECT_EQ(Mode(path), 0600U);
  AutoBIO in = OpenFileBIOForReading(FileLocation(UTF8Ref(path)));
  char buffer[16];
  MutableData range(buffer, sizeof buffer);
  BIORead(in.get(), range);
  EXPECT_EQ(std::string(buffer, reinterpret_cast<char*>(range.begin)), "secret");

  const std::string existing = Path("existing.pem");
  std::ofstream(existing) << "old";
  ::chmod(existing.c_str(), 0644);
  OpenFileBIOForWriting(FileLocation(UTF8Ref(existing)));
  EXPECT_EQ(Mode(existing), 0600U);

  const std::string link = Path("link.pem");
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  EXPECT_THROW(OpenFileBIOForWriting(FileLocation(UTF8Ref(link))), BIO_write_filenameFailed);
}

TEST_F(FileBIOTest, MissingFilesFail) {
  EXPECT_THROW(OpenFileBIOForReading(FileLocation(UTF8Ref(Path("missing.pem")))), BIO_read_filenameFailed);
  EXPECT_THROW(OpenFileBIOForWriting(FileLocation(UTF8Ref(Path("missing/new.pem")))), BIO_write_filenameFailed);
}

}  // namespace
