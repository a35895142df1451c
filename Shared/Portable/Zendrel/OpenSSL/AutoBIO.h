// Owning pointers for the library's BIOs and checked wrappers of the BIO calls
// the system makes. A single BIO is released with FreeBIO; a chain (a filter
// pushed in front of a sink) must be held as an AutoBIOChain so every link is
// freed. Each wrapper raises its OpenSSLError class when the library call fails.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <memory>

struct bio_st;
struct bio_method_st;
struct evp_md_st;

// BIO_free; nothing for null.
void FreeBIO(bio_st* bio) noexcept;
// Pops and frees link after link until none is left; nothing for null.
void FreeBIOChain(bio_st* chain) noexcept;

struct BIODeleter {
  void operator()(bio_st* bio) const noexcept { FreeBIO(bio); }
};
struct BIOChainDeleter {
  void operator()(bio_st* chain) const noexcept { FreeBIOChain(chain); }
};
using AutoBIO = std::unique_ptr<bio_st, BIODeleter>;
using AutoBIOChain = std::unique_ptr<bio_st, BIOChainDeleter>;

// NewBIOFailed when the library makes none.
AutoBIO NewBIO(const bio_method_st* method);
// A read-only BIO over the bytes, which must outlive it. NewBIOFailed.
AutoBIO NewMemoryBIO(ConstData bytes);
// A digest filter computing the method's digest of what passes through it;
// NewBIOFailed when none is made, NewDigestBIOFailed when the digest cannot be
// set (a null method included).
AutoBIO NewDigestBIO(const evp_md_st* digest);

// One read of at most the range's length; the range's begin is advanced past
// the bytes read, so a short read leaves the rest for the caller to loop on.
// An empty range makes no call. BIOReadFailed for a result of 0 or less, the
// end of the data included.
void BIORead(bio_st* bio, MutableData& range);
// Writes the whole range; an empty range makes no call. BIOWriteFailed.
void BIOWrite(bio_st* bio, ConstData range);
// FlushBIOFailed.
void FlushBIO(bio_st* bio);

// Appends the BIO at the end of the chain and returns the chain, which now
// owns it.
AutoBIOChain PushBIO(AutoBIOChain chain, AutoBIO bio);
AutoBIOChain PushBIO(AutoBIO front, AutoBIO bio);
