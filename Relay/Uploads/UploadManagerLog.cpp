#include "Relay/Uploads/UploadManagerLog.h"

void UploadManagerLog::Info(UTF8Ref) {}

void UploadManagerLog::Error(UTF8Ref) {}
