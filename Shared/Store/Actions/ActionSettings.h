// The settings of an action as its content element carries them: the settings
// element and its sibling lock element (the settings element's name followed
// by "Locks"), kept as read and written back unchanged, so that content passes
// through the server without losing any setting.
#pragma once

#include "Shared/Portable/XML/XMLElement.h"

#include <vector>

class XMLWriter;

class ActionSettings {
public:
  ActionSettings() = default;

  // Takes every child of the parent named `elementName`, and every child named
  // `elementName` followed by "Locks", in document order.
  void ReadXML(const XMLElement& parent, UTF8Ref elementName);
  // The settings elements under `elementName`, then the lock elements under
  // that name followed by "Locks".
  void WriteXML(XMLWriter& writer, UTF8Ref elementName) const;

  const std::vector<XMLElement>& SettingsElements() const noexcept { return settings_; }
  const std::vector<XMLElement>& LockElements() const noexcept { return locks_; }

private:
  std::vector<XMLElement> settings_;
  std::vector<XMLElement> locks_;
};
