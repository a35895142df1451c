// Writers of names in DNS wire form from "."-separated text, labels taken as
// raw bytes. Each writes at the start of its destination and returns the room
// left after what it wrote; nothing is written past the destination.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

// One label: its length byte and its bytes (BadDNSName at 64 bytes or more,
// DNSNameTooLong without room). An empty label is the root, one zero byte.
MutableData WriteDNSNameComponent(MutableData destination, ConstData label);
// The labels of the text, then the root. A trailing "." (or "..") ends the
// name; any other empty label raises BadDNSName. The empty text is the root.
MutableData WriteAbsoluteDNSName(MutableData destination, UTF8Ref text);
// The labels of the text without the root, for the front of a longer name; a
// trailing "." is allowed, any other empty label raises BadDNSName.
MutableData WriteRelativeDNSName(MutableData destination, UTF8Ref text);
