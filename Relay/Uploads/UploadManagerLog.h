// Receives the messages of the upload manager besides its status text and the
// debug log. This base drops both kinds: a server passes it as it is; a
// program that shows them derives from it.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

class UploadManagerLog {
public:
  virtual ~UploadManagerLog() = default;

  virtual void Info(UTF8Ref message);
  virtual void Error(UTF8Ref message);
};
