#include "Shared/Portable/Net/HTTPServerLogger.h"

#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/ClientConnection.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Net/RecordingHTTPServerLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class RelayHTTPServerLoggerTest : public ::testing::Test {
protected:
  RelayHTTPServerLoggerTest()
      : writer(new RecordingLogWriter({"debug", "audit-ssl"})), registration(std::unique_ptr<LogWriter>(writer)) {}

  RecordingLogWriter* writer;  // owned by the registration
  LoggingThreadScope loggingThread;
  LogWriterRegistration registration;
};

TEST_F(RelayHTTPServerLoggerTest, WritesEnabledCategoriesOnly) {
  RelayHTTPServerLogger logger;
  logger.Debug(UTF8Ref("debug line"));
  logger.Critical(UTF8Ref("critical line"));
  logger.AuditSSL(UTF8Ref("handshake failed"));
  ASSERT_EQ(writer->Formatted().size(), 2u);
  EXPECT_EQ(writer->Formatted()[0], "debug line");
  EXPECT_EQ(writer->Formatted()[1].substr(0, 10), "audit-ssl|");
  EXPECT_EQ(writer->Formatted()[1].substr(writer->Formatted()[1].rfind('|')), "|handshake failed");
}

TEST(HTTPServerLoggerTest, LogsConnectionErrorsWithTheClientAddress) {
  RecordingHTTPServerLogger logger;
  const ClientConnection connection(OwnedDescriptor(), nullptr, ParseIPAddress(UTF8Ref("10.2.3.4")), false);
  logger.LogConnectionError(connection, UTF8Ref("Connection closed by remote host"));
  try {
    throw HTTPRequestError(400, UTF8Ref("bad head"));
  } catch (...) {
    logger.LogConnectionFailure(connection, UTF8Ref("PumpSockets read error with client"));
  }
  EXPECT_EQ(logger.Lines(), (Texts{"debug: Connection closed by remote host -- 10.2.3.4",
                                   "debug: PumpSockets read error with client -- 10.2.3.4: bad head"}));
}

}  // namespace
