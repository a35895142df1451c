#include "Shared/Database/Certificates/CertificateStoreCollection.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

namespace {

class MakeCertificateStoreCollection : public RowReceiver<CertificateRow> {
public:
  MakeCertificateStoreCollection(CertificateStoreCollection& collection,
                                 GetCertificateStoreCollectionFilter& filter) noexcept
      : collection_(collection), filter_(filter) {}

  void Row(const CertificateRow& row) override {
    if (filter_.Exclude(row)) return;
    PropagationSite site;
    switch (row.SiteType) {
      case PropagationSite::Master:
        break;
      case PropagationSite::Operator:
        site = PropagationSite::OperatorSite(row.SiteTag.Ref());
        break;
      case PropagationSite::Custom:
        site = PropagationSite::CustomSite(CustomSiteName(row.SiteTag.Ref()));
        break;
      default:
        ThrowRequirementFailure("GetCertificateStoreCollection", 66, "false");
    }
    collection_.GetOrCreate(site).Push(X509FromDER(ConstData(row.Certificate)).get());
  }

private:
  CertificateStoreCollection& collection_;
  GetCertificateStoreCollectionFilter& filter_;
};

}  // namespace

AutoX509Stack& CertificateStoreCollection::GetOrCreate(const PropagationSite& site) {
  SharedX509Stack& stack = stores_[site];
  if (!stack) stack = std::make_shared<AutoX509Stack>();
  return *stack;
}

const AutoX509Stack& CertificateStoreCollection::GetCertificates(const PropagationSite& site) const {
  if (const auto found = stores_.find(site); found != stores_.end() && found->second) return *found->second;
  static const AutoX509Stack empty;
  return empty;
}

bool GetCertificateStoreCollectionFilter::Exclude(const CertificateRow&) { return false; }

void FetchSiteSupportingCertificates(DatabaseConnection& connection, RowReceiver<CertificateRow>& receiver) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(UTF8Ref(SiteSupportingCertificatesQuery::Text));
  receiver.BeginRows();
  while (statement.Fetch()) {
    CertificateRow row;
    row.SiteType = static_cast<std::uint8_t>(std::stoul(statement.GetStringColumn(1).ToStdString()));
    row.SiteTag = statement.GetStringColumn(2);
    statement.GetColumnInto(3, row.SHA1Hash);
    statement.GetColumnInto(4, row.Certificate);
    receiver.Row(row);
  }
  receiver.EndRows();
}

void GetCertificateStoreCollection(DatabaseConnection& connection, CertificateStoreCollection& collection,
                                   GetCertificateStoreCollectionFilter& filter) {
  collection.Clear();
  MakeCertificateStoreCollection maker(collection, filter);
  FetchSiteSupportingCertificates(connection, maker);
}
