#include "Shared/Portable/Formatting/FormatOverrideContext.h"

FormatOverrideRegistration::FormatOverrideRegistration(FormatOverrideProvider& provider,
                                                       FormatOverrideContext& context)
    : provider_(&provider) {
  context.Register(*this);
}

FormatOverrideRegistration::FormatOverrideRegistration(FormatOverrideProvider& provider)
    : FormatOverrideRegistration(provider, GetFormatOverrideContext()) {}

FormatOverrideRegistration::~FormatOverrideRegistration() {
  if (context_ != nullptr) context_->Unregister(*this);
}

// One walk over the registrations, newest first, kept valid while the list
// changes under it.
class FormatOverrideContext::Walk {
public:
  explicit Walk(FormatOverrideContext& context) : context_(context), index_(context.cursors_.size()) {
    context_.cursors_.push_back(context.head_);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk() { context_.cursors_.pop_back(); }

  // The next registration, or null at the end.
  FormatOverrideRegistration* Advance() noexcept {
    FormatOverrideRegistration*& next = context_.cursors_[index_];
    FormatOverrideRegistration* current = next;
    if (current != nullptr) next = current->next_;
    return current;
  }

private:
  FormatOverrideContext& context_;
  std::size_t index_;
};

FormatOverrideContext::~FormatOverrideContext() {
  while (head_ != nullptr) Unregister(*head_);
}

bool FormatOverrideContext::HasOverride(UTF8Ref format) {
  Walk walk(*this);
  while (FormatOverrideRegistration* registration = walk.Advance())
    if (registration->provider_->HasOverride(format)) return true;
  return false;
}

UTF8Ref FormatOverrideContext::GetOverride(UTF8Ref format) { return LookUp(format, format); }

UTF8Ref FormatOverrideContext::LookUp(UTF8Ref format, UTF8Ref fallback) {
  Walk walk(*this);
  while (FormatOverrideRegistration* registration = walk.Advance())
    if (registration->provider_->HasOverride(format)) return registration->provider_->GetOverride(format);
  return fallback;
}

void FormatOverrideContext::Register(FormatOverrideRegistration& registration) {
  if (registration.context_ != nullptr) registration.context_->Unregister(registration);
  registration.next_ = head_;
  registration.previous_ = nullptr;
  if (head_ != nullptr) head_->previous_ = &registration;
  head_ = &registration;
  registration.context_ = this;
}

void FormatOverrideContext::Unregister(FormatOverrideRegistration& registration) {
  if (registration.context_ != this) return;
  for (FormatOverrideRegistration*& next : cursors_)
    if (next == &registration) next = registration.next_;
  if (registration.previous_ != nullptr)
    registration.previous_->next_ = registration.next_;
  else
    head_ = registration.next_;
  if (registration.next_ != nullptr) registration.next_->previous_ = registration.previous_;
  registration.next_ = registration.previous_ = nullptr;
  registration.context_ = nullptr;
}

std::unique_ptr<FormatOverrideContext> FormatOverrideContext::Create() const {
  return std::make_unique<FormatOverrideContext>();
}

FormatOverrideContext& GetFormatOverrideContext() {
  static FormatOverrideContext context;
  return context;
}

FormatInput LookUpFormatOverride(UTF8Ref format, FormatOverrideContext& context) {
  return FormatInput(format, context.LookUp(format, format));
}

FormatInput LookUpFormatOverride(UTF8Ref format) { return LookUpFormatOverride(format, GetFormatOverrideContext()); }

UTF8Ref LookUpBoolText(bool flag) { return GetFormatOverrideContext().GetOverride(flag ? UTF8Ref("true") : UTF8Ref("false")); }
