// Stores a masthead's header values into a MastheadHeaderFields block while
// the headers stream past (names arrive lower-cased). Unknown names are
// ignored; each value is taken by its header's rule: text cut at capacity,
// invalid numbers leave the field, period words, version comparison.
#pragma once

#include "Shared/Portable/Masthead/MastheadHeaderFields.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/IntegerMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The receiver of a masthead entity's headers. StartHeaders runs at the start
// of every entity, so an inner signed entity discards the outer one's values.
class MastheadHeaderReceiver {
public:
  virtual ~MastheadHeaderReceiver() = default;
  virtual void StartHeaders() = 0;
  // The receiver of the value; valid until the next call.
  virtual DataReceiver& Header(std::uint64_t offset, ConstData lowerName) = 0;
};

// Reads a period word ("Two Weeks", any case) into microseconds; a word not
// known, or longer than 16 bytes, gives one day. Nothing is trimmed.
class MastheadPeriodMaker : public DataReceiver {
public:
  void SetTarget(std::int64_t* target) noexcept { target_ = target; }
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

  // The microseconds of a word (compared without ASCII case); one day for any
  // other text.
  static std::int64_t WordValue(ConstData word) noexcept;

private:
  std::uint8_t buffer_[16] = {};
  std::size_t length_ = 0;
  std::int64_t* target_ = nullptr;
};

// Compares a decimal version with the expected one: Equal always wins, Lower
// or Higher are kept only while nothing was recorded yet, and an invalid value
// changes nothing.
class VersionComparisonMaker : public DataReceiver {
public:
  void Set(std::uint32_t expected, MastheadVersionComparison* target) noexcept {
    expected_ = expected;
    target_ = target;
  }
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  // Stores only a valid number, so a value that stays at the preset was none.
  Uint64Maker number_{&value_};
  std::uint64_t value_ = 0;
  std::uint32_t expected_ = MastheadFormatVersion;
  MastheadVersionComparison* target_ = nullptr;
};

class MastheadHeaderSetMaker : public MastheadHeaderReceiver {
public:
  MastheadHeaderSetMaker() = default;
  MastheadHeaderSetMaker(const MastheadHeaderSetMaker&) = delete;
  MastheadHeaderSetMaker& operator=(const MastheadHeaderSetMaker&) = delete;

  // Binds the block (not owned) and stores the format version into it.
  void Bind(MastheadHeaderFields& fields, std::uint32_t formatVersion);

  void StartHeaders() override;
  DataReceiver& Header(std::uint64_t offset, ConstData lowerName) override;

private:
  // Fills one fixed-capacity text field.
  class TextFiller : public DataReceiver {
  public:
    template <std::size_t N>
    void Bind(MastheadText<N>& field) noexcept {
      field_ = &field;
      clear_ = [](void* f) { static_cast<MastheadText<N>*>(f)->Clear(); };
      append_ = [](void* f, ConstData bytes) { static_cast<MastheadText<N>*>(f)->Append(bytes); };
    }
    void Start() override { clear_(field_); }
    void Receive(ConstData range) override { append_(field_, range); }
    void End() override {}

  private:
    void* field_ = nullptr;
    void (*clear_)(void*) = nullptr;
    void (*append_)(void*, ConstData) = nullptr;
  };

  // Collects a value of any length and replaces the target only at its end.
  class ReplacingText : public DataReceiver {
  public:
    void SetTarget(std::string* target) noexcept { target_ = target; }
    void Start() override { pending_.clear(); }
    void Receive(ConstData range) override { pending_.append(range.View()); }
    void End() override { target_->swap(pending_); }

  private:
    std::string pending_;
    std::string* target_ = nullptr;
  };

  MastheadHeaderFields* fields_ = nullptr;
  VersionComparisonMaker version_;
  IntegerMaker integer_;
  MastheadPeriodMaker period_;
  TextFiller text_;
  StringReceiver bytes_;
  ReplacingText utf8Text_;
};
