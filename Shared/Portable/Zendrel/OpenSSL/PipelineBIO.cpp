#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"

#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/bio.h>

#include <cstring>

namespace {

DataReader& ReaderOf(bio_st* bio) { return *static_cast<DataReader*>(Crypto::BIO_get_data(bio)); }
DataReceiver& ReceiverOf(bio_st* bio) { return *static_cast<DataReceiver*>(Crypto::BIO_get_data(bio)); }

int MarkInitialized(bio_st* bio) {
  Crypto::BIO_set_init(bio, 1);
  return 1;
}

int ReaderRead(bio_st* bio, char* buffer, int size) {
  try {
    DataReader& reader = ReaderOf(bio);
    if (reader.AtEnd() || size <= 0) return 0;
    MutableData range(buffer, static_cast<std::size_t>(size));
    reader.ReadSome(range);
    return static_cast<int>(reinterpret_cast<char*>(range.begin) - buffer);
  } catch (...) {
    return -1;
  }
}

long ReaderControl(bio_st* bio, int command, long /*number*/, void* /*pointer*/) {
  try {
    switch (command) {
      case BIO_CTRL_EOF:
        return ReaderOf(bio).AtEnd() ? 1 : 0;
      case BIO_CTRL_PENDING:
        return ReaderOf(bio).AtEnd() ? 0 : 1;
      default:
        return 0;
    }
  } catch (...) {
    return 0;
  }
}

int WriterWrite(bio_st* bio, const char* bytes, int size) {
  try {
    if (size > 0) ReceiverOf(bio).Write(ConstData(bytes, static_cast<std::size_t>(size)));
    return size;
  } catch (...) {
    return -1;
  }
}

int WriterPuts(bio_st* bio, const char* text) {
  try {
    const std::size_t length = std::strlen(text);
    ReceiverOf(bio).Write(ConstData(text, length));
    return static_cast<int>(length);
  } catch (...) {
    return -1;
  }
}

long WriterControl(bio_st* /*bio*/, int command, long /*number*/, void* /*pointer*/) {
  return command == BIO_CTRL_FLUSH ? 1 : 0;
}

// Built once, on first use, and shared by every thread; never freed, since
// BIOs made from them may live until the process ends.
const bio_method_st* DataReaderMethod() {
  static const bio_method_st* const method = [] {
    bio_method_st* made = Crypto::BIO_meth_new(BIO_TYPE_SOURCE_SINK, "data reader");
    if (made != nullptr) {
      Crypto::BIO_meth_set_read(made, ReaderRead);
      Crypto::BIO_meth_set_ctrl(made, ReaderControl);
      Crypto::BIO_meth_set_create(made, MarkInitialized);
    }
    return made;
  }();
  return method;
}

const bio_method_st* DataWriterMethod() {
  static const bio_method_st* const method = [] {
    bio_method_st* made = Crypto::BIO_meth_new(BIO_TYPE_SOURCE_SINK, "data writer");
    if (made != nullptr) {
      Crypto::BIO_meth_set_write(made, WriterWrite);
      Crypto::BIO_meth_set_puts(made, WriterPuts);
      Crypto::BIO_meth_set_ctrl(made, WriterControl);
      Crypto::BIO_meth_set_create(made, MarkInitialized);
    }
    return made;
  }();
  return method;
}

AutoBIO NewPipelineBIO(const bio_method_st* method, void* target) {
  if (method == nullptr) throw NewBIOFailed();
  AutoBIO bio = NewBIO(method);
  Crypto::BIO_set_data(bio.get(), target);
  return bio;
}

}  // namespace

AutoBIO NewDataReaderBIO(DataReader& reader) { return NewPipelineBIO(DataReaderMethod(), &reader); }

AutoBIO NewDataWriterBIO(DataReceiver& receiver) { return NewPipelineBIO(DataWriterMethod(), &receiver); }
