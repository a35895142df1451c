// Out of many file-list documents, keeps only the leaves: those whose source
// versions are not covered by the union of the versions of newer ones. Nodes
// are kept newest first (decreasing lexicographic order of their versions);
// Write gives them back as one document.
#pragma once

#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <string>
#include <vector>

class DataReceiver;

class LeafList {
public:
  struct Node {
    ManyVersion versions;
    std::string text;
  };

  // Adds the document unless the newer nodes already cover its versions, and
  // drops the older nodes it makes redundant; returns whether the list
  // changed.
  bool Add(std::string text, const ManyVersion& versions);

  // One node is written as its text unchanged; any other number as a
  // multipart/mixed document of the nodes in order, its header naming the
  // character set and the union of the versions.
  void Write(DataReceiver& output, UTF8Ref characterSet) const;

  const std::vector<Node>& Nodes() const noexcept { return nodes_; }
  const ManyVersion& Union() const noexcept { return union_; }

private:
  std::vector<Node> nodes_;
  ManyVersion union_;
};
