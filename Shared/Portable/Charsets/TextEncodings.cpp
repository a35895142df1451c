#include "Shared/Portable/Charsets/TextEncodings.h"

#include "Shared/Portable/Charsets/EncodingNames.h"
#include "Shared/Portable/Charsets/ICUConverter.h"

namespace {

struct Encodings {
  IANANamedTextEncoding deployment{UTF8Ref("US-ASCII")};
  IANANamedTextEncoding system{UTF8Ref("US-ASCII")};
  IANANamedTextEncoding utf8{UTF8Ref("UTF-8")};
  AutoUString<UTF8> contentName{UTF8Ref("US-ASCII")};
};

Encodings& State() {
  static Encodings encodings;
  return encodings;
}

// The canonical name the library gives the set it opens for the name (the
// default set for an empty name), or the default set's name when it cannot.
AutoUString<UTF8> OpenedSetName(UTF8Ref name) {
  try {
    const ICUConverter converter(name, InvalidCharacterAction::Stop);
    return AutoUString<UTF8>(converter.Name());
  } catch (const ICUResult&) {
    return DefaultEncodingName();
  }
}

}  // namespace

void SetDeploymentTextEncodings(UTF8Ref contentCharacterSetName) {
  AutoUString<UTF8> content = OpenedSetName(contentCharacterSetName);
  const IANANamedTextEncoding deployment(content.Ref());
  const IANANamedTextEncoding system(OpenedSetName(UTF8Ref()).Ref());
  Encodings& state = State();
  state.contentName.MoveAssign(content);
  state.deployment = deployment;
  state.system = system;
}

const IANANamedTextEncoding& DeploymentTextEncoding() noexcept { return State().deployment; }

const IANANamedTextEncoding& SystemTextEncoding() noexcept { return State().system; }

const IANANamedTextEncoding& UTF8TextEncoding() noexcept { return State().utf8; }

UTF8Ref ContentCharacterSetName() noexcept { return State().contentName.Ref(); }
