// Replaces format strings by other wordings (site-specific or localised texts)
// while call sites keep their arguments. Providers are registered with a
// context, newest first; the newest provider that knows a format wins. The
// context has no lock: register and unregister while no formatting call reads it.
#pragma once

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <memory>
#include <vector>

// Answers for the formats it knows. A replacement must use only the
// placeholder names of the format it replaces, and stays valid while the
// provider is registered.
class FormatOverrideProvider {
public:
  virtual ~FormatOverrideProvider() = default;
  virtual bool HasOverride(UTF8Ref format) const = 0;
  // Asked only after HasOverride answered true for the same format.
  virtual UTF8Ref GetOverride(UTF8Ref format) const = 0;
};

class FormatOverrideContext;

// The link of one provider into a context, owned by whoever registers it: it
// registers on construction and unregisters on destruction (unless it was
// unregistered before). Neither the provider nor the context is owned.
class FormatOverrideRegistration {
public:
  FormatOverrideRegistration(FormatOverrideProvider& provider, FormatOverrideContext& context);
  explicit FormatOverrideRegistration(FormatOverrideProvider& provider);  // the process-wide context
  FormatOverrideRegistration(const FormatOverrideRegistration&) = delete;
  FormatOverrideRegistration& operator=(const FormatOverrideRegistration&) = delete;
  ~FormatOverrideRegistration();

  FormatOverrideProvider& Provider() const noexcept { return *provider_; }
  // Null once unregistered.
  FormatOverrideContext* Context() const noexcept { return context_; }

private:
  friend class FormatOverrideContext;

  FormatOverrideRegistration* next_ = nullptr;
  FormatOverrideRegistration* previous_ = nullptr;
  FormatOverrideContext* context_ = nullptr;
  FormatOverrideProvider* provider_;
};

class FormatOverrideContext {
public:
  FormatOverrideContext() noexcept = default;
  FormatOverrideContext(const FormatOverrideContext&) = delete;
  FormatOverrideContext& operator=(const FormatOverrideContext&) = delete;
  // Registrations still linked are detached, so their owners may outlive it.
  virtual ~FormatOverrideContext();

  virtual bool HasOverride(UTF8Ref format);
  // The replacement of the format, or the format itself.
  virtual UTF8Ref GetOverride(UTF8Ref format);
  // The replacement from the newest provider that has one, else `fallback`.
  virtual UTF8Ref LookUp(UTF8Ref format, UTF8Ref fallback);
  // Puts the registration at the head, so it wins over older ones. A
  // registration linked elsewhere is unlinked first.
  virtual void Register(FormatOverrideRegistration& registration);
  // Unlinks the registration; a walk in progress goes on with the next one.
  virtual void Unregister(FormatOverrideRegistration& registration);
  // What a derived context attaches for its own providers to find; none here.
  virtual void* GetImplementationData() const noexcept { return nullptr; }
  // A new, empty context of the same class.
  virtual std::unique_ptr<FormatOverrideContext> Create() const;

private:
  class Walk;

  FormatOverrideRegistration* head_ = nullptr;
  // The next registration of each walk in progress. Walks nest (a provider
  // may format text itself), innermost last.
  std::vector<FormatOverrideRegistration*> cursors_;
};

// The process-wide context: made empty on first use, destroyed at exit.
FormatOverrideContext& GetFormatOverrideContext();

// The input of a formatting call whose text may be overridden: the literal is
// the key, the text is its replacement when a provider has one.
FormatInput LookUpFormatOverride(UTF8Ref format);
FormatInput LookUpFormatOverride(UTF8Ref format, FormatOverrideContext& context);

// "true" or "false", or the process-wide replacement of that word. The range
// points into the literal or the provider's text; it is not copied.
UTF8Ref LookUpBoolText(bool flag);
