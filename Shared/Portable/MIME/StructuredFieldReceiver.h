// The events of a tokenised structured header value (Content-Type,
// Content-Disposition): Start, a Special for each special character, one
// receiver per token (fed Start, Receive..., End), then End. A receiver may
// name extra special characters of its own, which the tokeniser then reports
// as specials and which end an atom, and generic specials it takes as atom
// characters (MIME tokens hold ".": "report.txt", "vnd.ms-excel").
#pragma once

class CharacterClass;
class DataReceiver;

class StructuredFieldReceiver {
public:
  // No extra specials.
  StructuredFieldReceiver() noexcept;
  // The sets are not copied: they must outlive the receiver.
  StructuredFieldReceiver(const CharacterClass& ownSpecials, const CharacterClass& ownAtomCharacters) noexcept
      : ownSpecials_(&ownSpecials), ownAtomCharacters_(&ownAtomCharacters) {}
  virtual ~StructuredFieldReceiver() = default;

  virtual void Start() {}
  virtual void Special(unsigned char c) { (void)c; }
  // An atom; the default drops it.
  virtual DataReceiver& Atom();
  // The text between double quotes, quotes and escaping backslashes removed.
  virtual DataReceiver& QuotedString() { return Atom(); }
  // The text between brackets; dropped by default.
  virtual DataReceiver& DomainLiteral();
  // The text between the outer parentheses; dropped by default.
  virtual DataReceiver& Comment();
  virtual void End() {}

  const CharacterClass& OwnSpecials() const noexcept { return *ownSpecials_; }
  const CharacterClass& OwnAtomCharacters() const noexcept { return *ownAtomCharacters_; }

private:
  const CharacterClass* ownSpecials_;
  const CharacterClass* ownAtomCharacters_;
};
