#include "Shared/Portable/Auth/PrincipalNameRegistration.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <krb5.h>

#include <optional>
#include <string>

namespace {

constexpr char UnavailableText[] = "Windows Session Credentials Logon may be unavailable.";

void Log(UTF8Ref category, UTF8Ref text) {
  if (IsLogCategoryEnabled(category)) LogLine(category) << text;
}

ConfigurationString LastOwnerSetting() {
  return ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "SessionCredentialsLogon", "LastOwner",
                             "");
}

UTF8Ref TextOf(const krb5_data& data) noexcept { return UTF8Ref(data.data, data.data + data.length); }

AutoUString<UTF8> KerberosErrorText(krb5_context context, krb5_error_code code) {
  const char* text = krb5_get_error_message(context, code);
  AutoUString<UTF8> copy{UTF8Ref(std::string_view(text))};
  krb5_free_error_message(context, text);
  return copy;
}

// One context of the Kerberos library, which reads its configuration
// (KRB5_CONFIG, KRB5_KTNAME) when it is made.
class KerberosLibrary {
public:
  KerberosLibrary() {
    if (const krb5_error_code code = krb5_init_context(&context_); code != 0)
      throw KeytabUnreadable(FormatUString("The Kerberos library cannot be set up: {text}",
                                           KerberosErrorText(nullptr, code).Ref()));
  }
  KerberosLibrary(const KerberosLibrary&) = delete;
  KerberosLibrary& operator=(const KerberosLibrary&) = delete;
  ~KerberosLibrary() { krb5_free_context(context_); }

  krb5_context Get() const noexcept { return context_; }

private:
  krb5_context context_ = nullptr;
};

class OpenKeytab {
public:
  // The keytab of that name, or the default one for an empty name.
  OpenKeytab(const KerberosLibrary& library, UTF8Ref name) : context_(library.Get()) {
    const krb5_error_code code = name.Empty() ? krb5_kt_default(context_, &keytab_)
                                              : krb5_kt_resolve(context_, name.ToStdString().c_str(), &keytab_);
    if (code != 0)
      throw KeytabUnreadable(FormatUString("The keytab {name} cannot be opened: {text}", name,
                                           KerberosErrorText(context_, code).Ref()));
  }
  OpenKeytab(const OpenKeytab&) = delete;
  OpenKeytab& operator=(const OpenKeytab&) = delete;
  ~OpenKeytab() { krb5_kt_close(context_, keytab_); }

  // False for a keytab that does not exist, cannot be read or is empty.
  bool HasContent() const noexcept { return krb5_kt_have_content(context_, keytab_) == 0; }

  // "FILE:/etc/krb5.keytab".
  AutoUString<UTF8> Name() const {
    char name[MAX_KEYTAB_NAME_LEN + 1] = {};
    if (krb5_kt_get_name(context_, keytab_, name, sizeof name) != 0) return AutoUString<UTF8>();
    return AutoUString<UTF8>(UTF8Ref(std::string_view(name)));
  }

  // Whether an entry's principal is exactly "{first}/{second}" in any realm,
  // the second part compared without case as host names are.
  bool HoldsServicePrincipal(UTF8Ref first, UTF8Ref second) const {
    krb5_kt_cursor cursor = nullptr;
    krb5_error_code code = krb5_kt_start_seq_get(context_, keytab_, &cursor);
    if (code != 0) throw KeytabUnreadable(UnreadableText(code));
    bool found = false;
    krb5_keytab_entry entry{};
    while (!found && (code = krb5_kt_next_entry(context_, keytab_, &entry, &cursor)) == 0) {
      const krb5_const_principal principal = entry.principal;
      found = principal->length == 2 && TextOf(principal->data[0]) == first &&
              EqualsIgnoringCase(TextOf(principal->data[1]), second);
      krb5_free_keytab_entry_contents(context_, &entry);
    }
    krb5_kt_end_seq_get(context_, keytab_, &cursor);
    if (!found && code != KRB5_KT_END) throw KeytabUnreadable(UnreadableText(code));
    return found;
  }

private:
  AutoUString<UTF8> UnreadableText(krb5_error_code code) const {
    return FormatUString("The keytab {name} cannot be read: {text}", Name().Ref(),
                         KerberosErrorText(context_, code).Ref());
  }

  krb5_context context_;
  krb5_keytab keytab_ = nullptr;
};

// The account of a Windows service is the directory account it runs under;
// here it is the default keytab, when there is one with keys in it.
std::optional<AutoUString<UTF8>> FindServiceAccount() {
  try {
    const KerberosLibrary library;
    const OpenKeytab keytab(library, "");
    if (keytab.HasContent()) return keytab.Name();
  } catch (const KeytabUnreadable&) {
  }
  return std::nullopt;
}

void RegisterOn(UTF8Ref serviceClass, UTF8Ref account) {
  try {
    RegisterServerSpn(DS_SPN_ADD_SPN_OP, serviceClass, account);
  } catch (const DebuggableException& failure) {
    const AutoUString<UTF8> text =
        FormatUString("Could not register the Principal Name to <{account}>. {error}", account, failure.GetMessage());
    Log("debug", text.Ref());
    throw FailedRegisterPrincipalName(text.Ref());
  }
}

void UnregisterFrom(UTF8Ref serviceClass, UTF8Ref account) {
  try {
    RegisterServerSpn(DS_SPN_DELETE_SPN_OP, serviceClass, account);
  } catch (const DebuggableException& failure) {
    const AutoUString<UTF8> text = FormatUString("Could not unregister the Principal Name from <{account}>. {error}",
                                                 account, failure.GetMessage());
    Log("debug", text.Ref());
    throw FailedUnregisterPrincipalName(text.Ref());
  }
}

}  // namespace

void RegisterServerSpn(DsSpnOperation operation, UTF8Ref serviceClass, UTF8Ref account) {
  const AutoUString<UTF8> host = *PrincipalName::ForThisComputer().host;
  if (operation == DS_SPN_DELETE_SPN_OP) {
    // The keys were put there by an administrator, who may use them for more
    // than this server; removing them is theirs to do.
    if (IsLogCategoryEnabled("debug"))
      LogLine("debug") << "The key of " << serviceClass << "/" << host.Ref() << " stays in the keytab <" << account
                       << ">.";
    return;
  }
  const KerberosLibrary library;
  const OpenKeytab keytab(library, account);
  if (!keytab.HoldsServicePrincipal(serviceClass, host.Ref()))
    throw PrincipalNameNotInKeytab(FormatUString("The keytab {keytab} holds no key for {class}/{host}.",
                                                 keytab.Name().Ref(), serviceClass, host.Ref()));
  if (IsLogCategoryEnabled("debug"))
    LogLine("debug") << "The keytab <" << keytab.Name().Ref() << "> holds the key of " << serviceClass << "/"
                     << host.Ref() << ".";
}

void DisposeByUnregisterByServiceType::operator()(const PrincipalName& name) const noexcept {
  if (!name.owner) return;
  try {
    UnregisterFrom(name.serviceClass ? name.serviceClass->Ref() : UTF8Ref(), name.owner->Ref());
    LastOwnerSetting().Write("");
  } catch (const FailedUnregisterPrincipalName&) {
    // Logged already; "LastOwner" keeps the owner, so the next start removes the name first.
  } catch (...) {
    LogCurrentException("debug", "The Principal Name registration could not be ended: ");
  }
}

PrincipalNameRegistration RegisterPrincipalName(UTF8Ref serviceClass) {
  PrincipalName name;
  name.serviceClass.emplace(serviceClass);
  try {
    std::optional<AutoUString<UTF8>> owner = FindServiceAccount();
    if (!owner) {
      Log("critical",
          "Does not seem like the computer is joined to a domain. Windows Session Credentials Logon is unavailable.");
      return PrincipalNameRegistration(std::move(name));
    }
    ConfigurationString lastOwner = LastOwnerSetting();
    if (!lastOwner.Value().Empty()) {
      UnregisterFrom(serviceClass, lastOwner.Value());
      lastOwner.Write("");
    }
    RegisterOn(serviceClass, owner->Ref());
    lastOwner.Write(owner->Ref());
    name.owner = std::move(owner);
  } catch (const FailedRegisterPrincipalName&) {
    Log("debug", UnavailableText);
  } catch (const FailedUnregisterPrincipalName&) {
    Log("critical", UnavailableText);
  } catch (...) {
    LogCurrentException("debug", "");
  }
  return PrincipalNameRegistration(std::move(name));
}
