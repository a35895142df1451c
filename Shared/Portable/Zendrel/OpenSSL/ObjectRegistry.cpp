#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <mutex>
#include <utility>

namespace {

// The system's private-enterprise arc below 1.3.6.1.4.1; every program uses the same.
#define SYSTEM_ARC "1.3.6.1.4.1.61823"

constexpr ObjectDescription kIndirectRevocationList{SYSTEM_ARC ".4", "orv indirect revocation list",
                                                    "ORV Indirect Revocation List"};
constexpr ObjectDescription kActionAuthorized{SYSTEM_ARC ".5", "orv action authorized", "ORV Action Authorized"};
constexpr ObjectDescription kRole{SYSTEM_ARC ".6", "orv role", "ORV Role"};
constexpr ObjectDescription kCustomSiteOwner{SYSTEM_ARC ".6.1", "orv custom site owner", "ORV Custom Site Owner"};
constexpr ObjectDescription kCustomSiteUser{SYSTEM_ARC ".6.2", "orv custom site user", "ORV Custom Site User"};
constexpr ObjectDescription kCRLSupportingCertificates{SYSTEM_ARC ".7", "orv crl supporting certificates",
                                                       "ORV CRL Supporting Certificates"};
constexpr ObjectDescription kIntendedSite{SYSTEM_ARC ".9", "orv intended site", "ORV Intended Site"};

#undef SYSTEM_ARC

// An identifier the library already knows (from an earlier registry of this
// process, say) keeps its NID; creating it again would be refused.
int AddToLibrary(const ObjectDescription& description) {
  const int known = Crypto::OBJ_txt2nid(description.oid);
  if (known != 0) return known;
  return Crypto::OBJ_create(description.oid, description.shortName, description.longName);
}

}  // namespace

ObjectRegistry::ObjectRegistry() : ObjectRegistry(&AddToLibrary) {}

ObjectRegistry::ObjectRegistry(LibraryTable table) : table_(std::move(table)) {}

int ObjectRegistry::Register(const ObjectDescription& description) {
  const std::lock_guard lock(lock_);
  const auto found = nids_.find(&description);
  if (found != nids_.end()) return found->second;
  const int nid = table_(description);
  if (nid == 0) throw AddObjectToOpenSSLTablesFailed();
  nids_.emplace(&description, nid);
  return nid;
}

void ObjectRegistry::Forget() {
  const std::lock_guard lock(lock_);
  nids_.clear();
}

ObjectRegistry& ObjectRegistry::Process() {
  static ObjectRegistry registry;
  return registry;
}

void ObjectRegistry::Clear() { Process().Forget(); }

int RegisterObject(const ObjectDescription& description) { return ObjectRegistry::Process().Register(description); }

int IndirectRevocationListNID(ObjectRegistry& registry) { return registry.Register(kIndirectRevocationList); }
int ActionAuthorizedNID(ObjectRegistry& registry) { return registry.Register(kActionAuthorized); }
int CRLSupportingCertificatesNID(ObjectRegistry& registry) { return registry.Register(kCRLSupportingCertificates); }
int IntendedSiteNID(ObjectRegistry& registry) { return registry.Register(kIntendedSite); }

int CustomSiteOwnerNID(ObjectRegistry& registry) {
  registry.Register(kRole);
  return registry.Register(kCustomSiteOwner);
}

int CustomSiteUserNID(ObjectRegistry& registry) {
  registry.Register(kRole);
  return registry.Register(kCustomSiteUser);
}
