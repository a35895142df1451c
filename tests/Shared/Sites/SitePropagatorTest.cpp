#include "Shared/Sites/SitePropagator.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Sites/PropagationSite.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Members_t = std::vector<std::string>;

class SitePropagatorTest : public SigningTestDatabase {};

TEST_F(SitePropagatorTest, GathersTheSigningCredentialsAndQueuesTheSites) {
  StoreCertificate("site");
  PropagationSiteSet sites;
  sites.AddMasterActionSite();
  sites.Add(PropagationSite::OperatorSite(UTF8Ref("alice")));
  const DateTime before = DateTime::NowUniversal();
  SitePropagator propagator(*connection_, sites, KeyFile(), std::string("work record"));

  EXPECT_EQ(&propagator.Sites(), &sites);
  EXPECT_EQ(&propagator.Connection(), connection_.get());
  EXPECT_EQ(std::any_cast<std::string>(propagator.Context()), "work record");
  EXPECT_FALSE(propagator.Status().HasError());
  EXPECT_FALSE(before.MicrosecondsSinceEpoch() > propagator.StartTime().MicrosecondsSinceEpoch());
  EXPECT_EQ(Members(propagator.GetMasthead().Verification().AcceptedChains().front()->Get()),
            (Members_t{"site", "registrar", "root"}));
  EXPECT_EQ(X509_cmp(propagator.SigningCertificate(), TestPKI::LoadCertificate("operator").get()), 0);
  EXPECT_TRUE(CertificateMatchesKey(propagator.SigningCertificate(), propagator.SigningKey()));
  // The site from CERTIFICATES, the registrar from the site certificates.
  EXPECT_EQ(Members(propagator.SigningChain().Get()), (Members_t{"site", "registrar"}));

  propagator.QueuePropagation();
  EXPECT_EQ(Value("SELECT string_agg(SiteType || ':' || Name, ',' ORDER BY SiteType) FROM PENDING_PROPAGATIONS"),
            "0:,1:alice");
}

TEST_F(SitePropagatorTest, DeletedAdminFieldsAreReadOnlyWhenAskedFor) {
  StoreCertificate("site");
  StoreCertificate("registrar");
  StoreCertificate("root");
  PropagationSiteSet sites;
  Run("UPDATE ADMINFIELDS SET IsDeleted = 1");
  EXPECT_THROW(SitePropagator(*connection_, sites, KeyFile()), NoSuchAdminFieldException);
  const SitePropagator propagator(*connection_, sites, KeyFile(), {}, true);
  EXPECT_FALSE(propagator.Context().has_value());
  EXPECT_EQ(X509_cmp(propagator.SigningCertificate(), TestPKI::LoadCertificate("operator").get()), 0);
  EXPECT_EQ(Members(propagator.SigningChain().Get()), (Members_t{"site", "registrar", "root"}));
  EXPECT_THROW(SitePropagator(*connection_, sites, FileLocation(UTF8Ref(directory_.Join("none"))), {}, true),
               FileNotFoundError);
}

}  // namespace
