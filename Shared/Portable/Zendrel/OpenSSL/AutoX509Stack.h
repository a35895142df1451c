// The owner of a library stack of certificates. Every certificate pushed gets
// a reference of its own, so the stack keeps it alive; freeing the stack drops
// those references. Share a stack between owners through SharedX509Stack.
// The stack's set form, [1] IMPLICIT SET OF Certificate, is the one stored in
// files, extensions and database columns.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <memory>

using BIO = struct bio_st;
using X509Stack = struct stack_st_X509;

// Frees the stack and drops one reference per certificate; nothing for null.
void FreeX509Stack(X509Stack* stack) noexcept;

class AutoX509Stack {
public:
  // An empty stack. CreateX509StackFailed.
  AutoX509Stack();
  // A new stack holding every certificate of the given stack, or of both
  // stacks, the first one's first. PushX509Failed.
  explicit AutoX509Stack(const X509Stack* certificates);
  AutoX509Stack(const X509Stack* first, const X509Stack* second);
  // Takes over a stack whose certificates each carry a reference for it.
  static AutoX509Stack Adopt(X509Stack* stack) noexcept;

  AutoX509Stack(AutoX509Stack&& other) noexcept;
  AutoX509Stack& operator=(AutoX509Stack&& other) noexcept;
  AutoX509Stack(const AutoX509Stack&) = delete;
  AutoX509Stack& operator=(const AutoX509Stack&) = delete;
  ~AutoX509Stack();

  X509Stack* Get() const noexcept { return stack_; }
  // 0 for a null stack.
  int Count() const noexcept;

  // PushX509Failed; the stack takes a reference on the certificate.
  void Push(X509* certificate);
  // Each non-null certificate of the other stack in its order; a null stack adds nothing.
  void PushAll(const X509Stack* other);
  // False, pushing nothing, when an equal certificate (by content) is on the stack.
  bool PushUnique(X509* certificate);

  // The distinct certificates of both stacks (a's before b's when equal), in
  // ascending library order of certificates.
  static AutoX509Stack Union(const X509Stack* a, const X509Stack* b);

  // The first certificate of the stack that issued the given one, without a
  // new reference. FindIssuerCertificateFailed when none did, or when the
  // stack or the certificate is null.
  X509* FindIssuer(X509* certificate) const;
  // The certificate at the index with a reference of its own.
  // InvalidIndexForX509Stack outside 0 to Count() - 1.
  AutoX509 At(int index) const;

private:
  struct Adopting {};
  AutoX509Stack(X509Stack* stack, Adopting) noexcept : stack_(stack) {}

  X509Stack* stack_;
};

using SharedX509Stack = std::shared_ptr<AutoX509Stack>;

// The certificates of a PEM text: the first is required (PEMReadX509Failed),
// then further ones until the end of the BIO or the first that cannot be read.
AutoX509Stack ReadX509StackPEM(BIO* bio);

// The stack of a DER [1] IMPLICIT SET OF Certificate. ReadX509StackFailed.
AutoX509Stack X509StackFromDER(ConstData der);
// The length of the stack's DER set form.
std::size_t X509StackDERSize(const X509Stack* stack);
// Writes the set form at output.begin and moves it past; a range shorter than
// X509StackDERSize raises DataOverflow.
void WriteX509StackDER(const X509Stack* stack, MutableData& output);
