#include "Shared/Portable/XML/XMLLibrary.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>

namespace {

// The library counts its own initialisations but is not safe to start or stop
// from two threads at once; this lock and flag make both steps single and
// idempotent.
std::mutex libraryLock;
bool libraryStarted = false;

}  // namespace

XMLLibraryToken::XMLLibraryToken(XMLLibraryToken&& other) noexcept : owning_(other.owning_) { other.owning_ = false; }

XMLLibraryToken& XMLLibraryToken::operator=(XMLLibraryToken&& other) noexcept {
  if (this != &other) {
    if (owning_) StopXMLLibrary();
    owning_ = other.owning_;
    other.owning_ = false;
  }
  return *this;
}

XMLLibraryToken::~XMLLibraryToken() {
  if (owning_) StopXMLLibrary();
}

XMLLibraryToken StartXMLLibrary() {
  const std::lock_guard hold(libraryLock);
  if (!libraryStarted) {
    try {
      xercesc::XMLPlatformUtils::Initialize("en_US");
    } catch (const xercesc::XMLException& failure) {
      throw XMLLibraryStartError(failure.getMessage());
    }
    libraryStarted = true;
  }
  return XMLLibraryToken(true);
}

void StopXMLLibrary() {
  const std::lock_guard hold(libraryLock);
  if (!libraryStarted) return;
  xercesc::XMLPlatformUtils::Terminate();
  libraryStarted = false;
}

bool IsXMLLibraryStarted() {
  const std::lock_guard hold(libraryLock);
  return libraryStarted;
}
