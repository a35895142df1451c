// An owning pointer for X.509 names and the checked helpers by which
// certificates are given names and read back. Entry texts are UTF-8; a text
// read back is a view into the name and lives only as long as the name.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <memory>

struct X509_name_st;

// X509_NAME_free; nothing for null.
void FreeX509Name(X509_name_st* name) noexcept;

struct X509NameDeleter {
  void operator()(X509_name_st* name) const noexcept { FreeX509Name(name); }
};
using AutoX509Name = std::unique_ptr<X509_name_st, X509NameDeleter>;

// An empty name; CreateX509_NAME_Failed.
AutoX509Name NewX509Name();
// Appends an entry of the NID holding the text; the set index is the
// library's: 0 puts the entry in a relative name of its own, -1 adds it to the
// previous one. AddX509_NAME_Entry_Failed.
void AddX509NameEntry(X509_name_st* name, int nid, UTF8Ref text, int set);
// The bytes of the first entry with the NID, as stored (a name read from a
// certificate may hold another string type than UTF-8); empty for a null
// name or when there is no such entry.
ConstData X509NameEntryText(const X509_name_st* name, int nid);
