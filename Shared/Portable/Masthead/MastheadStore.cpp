#include "Shared/Portable/Masthead/MastheadStore.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"

#include <algorithm>
#include <array>

namespace {

bool SameURL(const Masthead& masthead, UTF8Ref gatherURL) noexcept {
  return EqualsIgnoringCase(masthead.Headers().gatherURL.Text(), gatherURL);
}

// Fills the range from the reader as far as it has bytes; returns the count.
std::size_t ReadChunk(FileReader& reader, std::array<std::uint8_t, 2048>& chunk) {
  MutableData free(chunk.data(), chunk.data() + chunk.size());
  while (free.begin < free.end && !reader.AtEnd()) reader.ReadSome(free);
  return static_cast<std::size_t>(free.begin - chunk.data());
}

}  // namespace

MastheadDoesNotExistException::MastheadDoesNotExistException()
    : ExceptionPL("A masthead was requested which does not exist.") {}

MastheadStore& MastheadStore::Instance() {
  static MastheadStore store;
  return store;
}

Masthead MastheadStore::Add(const Masthead& masthead) {
  const std::lock_guard<std::mutex> hold(lock_);
  return AddLocked(masthead);
}

Masthead MastheadStore::AddFromFile(const FileLocation& location, MastheadSignerKinds signerKinds) {
  const std::lock_guard<std::mutex> hold(lock_);
  Masthead masthead;
  Masthead::ReadFile(masthead, location, signerKinds);
  return AddLocked(masthead);
}

Masthead MastheadStore::AddLocked(const Masthead& masthead) {
  RemoveLocked(masthead.Headers().gatherURL.Text());
  mastheads_.push_back(masthead);
  return mastheads_.back();
}

void MastheadStore::Remove(UTF8Ref gatherURL) {
  const std::lock_guard<std::mutex> hold(lock_);
  RemoveLocked(gatherURL);
}

void MastheadStore::RemoveLocked(UTF8Ref gatherURL) {
  std::erase_if(mastheads_, [&](const Masthead& stored) { return SameURL(stored, gatherURL); });
}

bool MastheadStore::Contains(UTF8Ref gatherURL) const {
  const std::lock_guard<std::mutex> hold(lock_);
  return std::any_of(mastheads_.begin(), mastheads_.end(),
                     [&](const Masthead& stored) { return SameURL(stored, gatherURL); });
}

Masthead MastheadStore::Get(UTF8Ref gatherURL) const {
  const std::lock_guard<std::mutex> hold(lock_);
  for (const Masthead& stored : mastheads_)
    if (SameURL(stored, gatherURL)) return stored;
  throw MastheadDoesNotExistException();
}

bool FilesHaveSameContents(const FileLocation& a, const FileLocation& b) noexcept {
  try {
    FileItem first;
    FileItem second;
    const bool firstExists = first.Probe(a);
    const bool secondExists = second.Probe(b);
    if (!firstExists || !secondExists) return firstExists == secondExists;
    if (first.Size() != second.Size()) return false;
    if (first.Size() == 0) return true;
    WindowsPlatform::FileReadingPath firstPath(a);
    WindowsPlatform::FileReadingPath secondPath(b);
    FileReader firstReader(firstPath);
    FileReader secondReader(secondPath);
    std::array<std::uint8_t, 2048> firstChunk{};
    std::array<std::uint8_t, 2048> secondChunk{};
    for (;;) {
      const std::size_t firstCount = ReadChunk(firstReader, firstChunk);
      const std::size_t secondCount = ReadChunk(secondReader, secondChunk);
      if (firstCount != secondCount) return false;
      if (!std::equal(firstChunk.begin(), firstChunk.begin() + static_cast<std::ptrdiff_t>(firstCount),
                      secondChunk.begin()))
        return false;
      if (firstCount == 0) return true;
    }
  } catch (...) {
    return false;
  }
}
