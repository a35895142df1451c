// Brings the validating XML library up and down for the whole process. Start
// it once before the first parse and stop it after the last one: no parse may
// run outside that span. Starting a running library and stopping a stopped one
// do nothing, so the start-up token and an explicit stop may both end it.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

// The library refused to start; the message is its own.
class XMLLibraryStartError : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Stops the library when released, unless it was handed on (moved from).
class XMLLibraryToken {
public:
  XMLLibraryToken() noexcept = default;
  XMLLibraryToken(XMLLibraryToken&& other) noexcept;
  XMLLibraryToken& operator=(XMLLibraryToken&& other) noexcept;
  XMLLibraryToken(const XMLLibraryToken&) = delete;
  XMLLibraryToken& operator=(const XMLLibraryToken&) = delete;
  ~XMLLibraryToken();

private:
  friend XMLLibraryToken StartXMLLibrary();
  explicit XMLLibraryToken(bool owning) noexcept : owning_(owning) {}

  bool owning_ = false;
};

// Starts the library with the locale "en_US" and its own defaults for the
// message home, the panic handler and the memory manager. A failure raises
// XMLLibraryStartError.
XMLLibraryToken StartXMLLibrary();
// Ends the library for the process; the caller makes sure no parse still runs.
void StopXMLLibrary();
// Whether the library is started; parsers refuse to run when it is not.
bool IsXMLLibraryStarted();
