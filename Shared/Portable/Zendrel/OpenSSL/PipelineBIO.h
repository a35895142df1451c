// BIOs of the system's own that let the cryptographic library read from a
// DataReader ("data reader") and write into a DataReceiver ("data writer").
// The pipeline object is not owned and must outlive the BIO. The writer BIO
// neither starts nor ends its receiver: the caller calls Start before and End
// after the library has written. Exceptions of the pipeline object never pass
// through the library; they become the library's failure results, so the
// library call that used the BIO fails and its wrapper raises its own class.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"

class DataReader;
class DataReceiver;

// NewBIOFailed when the library makes none.
AutoBIO NewDataReaderBIO(DataReader& reader);
AutoBIO NewDataWriterBIO(DataReceiver& receiver);
