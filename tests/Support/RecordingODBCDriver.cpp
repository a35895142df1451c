// An ODBC driver that runs nothing: it records the text of every statement
// executed or prepared through it, answers with no rows, and fails the next
// statement or connect with a diagnostic record when a test asks. The driver manager
// loads it like any driver, so query code for servers that cannot run here
// goes through the same calls as against a real one. Tests reach the record
// through RecordingConnection.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Diagnostic {
  std::string state;
  SQLINTEGER native = 0;
  std::string message;
};

struct Handle {
  SQLSMALLINT type;
  std::vector<Diagnostic> diagnostics;
};

std::mutex recordLock;
std::vector<std::string> recorded;
std::vector<Diagnostic> pendingFailures;

std::string Narrow(const SQLWCHAR* text, SQLINTEGER length) {
  std::string out;
  if (text == nullptr) return out;
  std::size_t count = 0;
  if (length == SQL_NTS)
    while (text[count] != 0) ++count;
  else
    count = static_cast<std::size_t>(length);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Records the text; fails when a failure is pending.
SQLRETURN Record(SQLHSTMT statement, std::string text) {
  auto* handle = static_cast<Handle*>(statement);
  handle->diagnostics.clear();
  std::lock_guard lock(recordLock);
  recorded.push_back(std::move(text));
  if (pendingFailures.empty()) return SQL_SUCCESS;
  handle->diagnostics.push_back(pendingFailures.front());
  pendingFailures.erase(pendingFailures.begin());
  return SQL_ERROR;
}

template <class Char>
SQLRETURN CopyOut(const std::string& text, Char* buffer, SQLSMALLINT capacity, SQLSMALLINT* length) {
  if (length != nullptr) *length = static_cast<SQLSMALLINT>(text.size());
  if (buffer == nullptr || capacity <= 0) return SQL_SUCCESS;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity) - 1);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<Char>(static_cast<unsigned char>(text[i]));
  buffer[n] = 0;
  return n < text.size() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN DiagRec(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT number, auto* state, SQLINTEGER* native,
                  auto* message, SQLSMALLINT capacity, SQLSMALLINT* length) {
  const auto* h = static_cast<Handle*>(handle);
  if (h == nullptr || number < 1 || static_cast<std::size_t>(number) > h->diagnostics.size()) return SQL_NO_DATA;
  const Diagnostic& d = h->diagnostics[static_cast<std::size_t>(number) - 1];
  if (state != nullptr) CopyOut(d.state, state, 6, nullptr);
  if (native != nullptr) *native = d.native;
  return CopyOut(d.message, message, capacity, length);
}

}  // namespace

extern "C" {

// The test side: take (and clear) the recorded texts, one per call, in order.
__attribute__((visibility("default"))) std::size_t HestralRecordingDriverTake(std::vector<std::string>* out) {
  std::lock_guard lock(recordLock);
  out->swap(recorded);
  recorded.clear();
  return out->size();
}

// The test side: the next statement executed, or the next connect, fails
// with this record.
__attribute__((visibility("default"))) void HestralRecordingDriverFailNext(const char* state, int native,
                                                                           const char* message) {
  std::lock_guard lock(recordLock);
  pendingFailures.push_back(Diagnostic{state, native, message});
}

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* output) {
  *output = new Handle{type, {}};
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE handle) {
  delete static_cast<Handle*>(handle);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  if (value != nullptr) *static_cast<SQLUINTEGER*>(value) = SQL_OV_ODBC3;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  if (value != nullptr) *static_cast<SQLUINTEGER*>(value) = 0;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER l, SQLINTEGER* o) {
  return SQLGetConnectAttr(h, a, v, l, o);
}

// A pending failure fails the connect too (the connection string, which may
// hold a password, is not recorded).
SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC connection, SQLHWND, SQLWCHAR* in, SQLSMALLINT inLength, SQLWCHAR* out,
                                    SQLSMALLINT outCapacity, SQLSMALLINT* outLength, SQLUSMALLINT) {
  auto* handle = static_cast<Handle*>(connection);
  handle->diagnostics.clear();
  {
    std::lock_guard lock(recordLock);
    if (!pendingFailures.empty()) {
      handle->diagnostics.push_back(pendingFailures.front());
      pendingFailures.erase(pendingFailures.begin());
      return SQL_ERROR;
    }
  }
  return CopyOut(Narrow(in, inLength), out, outCapacity, outLength);
}
SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND, SQLCHAR* in, SQLSMALLINT inLength, SQLCHAR* out,
                                   SQLSMALLINT outCapacity, SQLSMALLINT* outLength, SQLUSMALLINT) {
  const std::string text = inLength == SQL_NTS ? std::string(reinterpret_cast<char*>(in))
                                               : std::string(reinterpret_cast<char*>(in), inLength);
  return CopyOut(text, out, outCapacity, outLength);
}
SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT capacity,
                             SQLSMALLINT* length) {
  if (type == SQL_DRIVER_ODBC_VER) return CopyOut("03.00", static_cast<SQLCHAR*>(value), capacity, length);
  if (value != nullptr && capacity >= 4) std::memset(value, 0, 4);
  if (length != nullptr) *length = 4;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetInfoW(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT capacity,
                              SQLSMALLINT* length) {
  if (type == SQL_DRIVER_ODBC_VER) {
    const SQLRETURN r = CopyOut("03.00", static_cast<SQLWCHAR*>(value), capacity / 2, length);
    if (length != nullptr) *length *= 2;
    return r;
  }
  if (value != nullptr && capacity >= 4) std::memset(value, 0, 4);
  if (length != nullptr) *length = 4;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT statement, SQLWCHAR* text, SQLINTEGER length) {
  return Record(statement, Narrow(text, length));
}
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length) {
  return Record(statement, length == SQL_NTS ? std::string(reinterpret_cast<char*>(text))
                                             : std::string(reinterpret_cast<char*>(text), length));
}
SQLRETURN SQL_API SQLPrepareW(SQLHSTMT statement, SQLWCHAR* text, SQLINTEGER length) {
  return Record(statement, Narrow(text, length));
}
SQLRETURN SQL_API SQLPrepare(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length) {
  return Record(statement, length == SQL_NTS ? std::string(reinterpret_cast<char*>(text))
                                             : std::string(reinterpret_cast<char*>(text), length));
}
SQLRETURN SQL_API SQLExecute(SQLHSTMT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLFetch(SQLHSTMT) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT, SQLSMALLINT* count) {
  *count = 0;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* count) {
  *count = 0;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLBindParameter(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                   SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) {
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLBindCol(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLGetData(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN* indicator) {
  if (indicator != nullptr) *indicator = SQL_NULL_DATA;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLParamData(SQLHSTMT, SQLPOINTER*) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLPutData(SQLHSTMT, SQLPOINTER, SQLLEN) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT, SQLUSMALLINT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLCancel(SQLHSTMT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT statement, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  // The driver manager asks for the statement's descriptors; it never uses
  // them unless the program does.
  if (value != nullptr) *static_cast<SQLPOINTER*>(value) = statement;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT s, SQLINTEGER a, SQLPOINTER v, SQLINTEGER l, SQLINTEGER* o) {
  return SQLGetStmtAttr(s, a, v, l, o);
}
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT number, SQLWCHAR* state,
                                 SQLINTEGER* native, SQLWCHAR* message, SQLSMALLINT capacity,
                                 SQLSMALLINT* length) {
  return DiagRec(type, handle, number, state, native, message, capacity, length);
}
SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT number, SQLCHAR* state,
                                SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT capacity, SQLSMALLINT* length) {
  return DiagRec(type, handle, number, state, native, message, capacity, length);
}

// The driver manager counts the records before it reads them.
SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT number, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT, SQLSMALLINT*) {
  const auto* h = static_cast<Handle*>(handle);
  if (h == nullptr) return SQL_INVALID_HANDLE;
  if (number == 0 && field == SQL_DIAG_NUMBER) {
    *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(h->diagnostics.size());
    return SQL_SUCCESS;
  }
  if (number < 1 || static_cast<std::size_t>(number) > h->diagnostics.size()) return SQL_NO_DATA;
  if (field == SQL_DIAG_NATIVE) {
    *static_cast<SQLINTEGER*>(value) = h->diagnostics[static_cast<std::size_t>(number) - 1].native;
    return SQL_SUCCESS;
  }
  if (value != nullptr) std::memset(value, 0, sizeof(SQLLEN));
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT number, SQLSMALLINT field,
                                   SQLPOINTER value, SQLSMALLINT capacity, SQLSMALLINT* length) {
  return SQLGetDiagField(type, handle, number, field, value, capacity, length);
}

}  // extern "C"
