#include "Shared/Sites/Subscription/SiteSubscriptionActions.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Net/URLCharsetCoding.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "Shared/Sites/Objects/ObjectStore.h"
#include "Shared/Sites/SiteNameMap.h"
#include "Shared/Sites/SitePropagator.h"
#include "Shared/Sites/Subscription/SiteSubscription.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/Documents/ActionDocument.h"
#include "Shared/Store/Actions/SuccessCriteria.h"
#include "Shared/Store/ContentItems/ContentActionFields.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SiteStoreNames.h"

#include <openssl/obj_mac.h>

namespace {

constexpr char ActionSiteName[] = "ActionSite";
constexpr char ActionSiteMastheadFile[] = "ActionSite.aqdm";

// Quoted texts below are relevance string literals.
AutoUString<UTF8> Quoted(UTF8Ref text) { return QuoteRelevanceString(text); }

UTF8Ref GatherURL(const Masthead& masthead) { return GetSiteGatherURL(masthead).Text(); }

std::uint32_t MastheadActionID(const Masthead& masthead, std::uint32_t topByte) {
  return (topByte << 24) | (masthead.DeploymentID() & 0x00FFFFFFu);
}

AutoUString<UTF8> SubscribeTitle(UTF8Ref url) { return FormatUString("Subscribe to Site {url}", url); }
AutoUString<UTF8> UnsubscribeTitle(UTF8Ref url) { return FormatUString("Unsubscribe from Site {url}", url); }

// Runs only while the client holds the masthead file of this digest, then
// subscribes to it.
AutoUString<UTF8> ContinueIfScript(UTF8Ref fileName, UTF8Ref propagatingURL, const OpenSSLHashValue& mastheadSHA1) {
  const std::string digest = mastheadSHA1.ToHexStdString();
  return FormatUString(
      "continue if {_obrace}sha1 of file {quotedFile} of client folder of site {site} = "
      "\"{mastheadSHA1}\"{_cbrace}{_lf}subscribe {file}{_lf}",
      Quoted(fileName), Quoted(propagatingURL), UTF8Ref(digest), fileName);
}

// The operation time in UTC, as the custom-site scripts and relevance name it.
AutoUString<UTF8> UniversalTimeText(const SitePropagator& propagator) {
  const DateTime universal(propagator.StartTime().MicrosecondsSinceEpoch(), TimeZone(0));
  return AutoUString<UTF8>(FormatDateTime(universal).Ref());
}

AutoUString<UTF8> CustomSiteRelevance(bool subscribe, UTF8Ref siteTag, UTF8Ref time) {
  return FormatUString(
      "({not}exists site whose (type of it = \"Custom Site\" and site tag of it = \"{siteTag}\")) AND (not exists "
      "custom site subscription effective date \"{effectiveTag}\" whose (it > universal time \"{time}\"))",
      UTF8Ref(std::string_view(subscribe ? "not " : "")), siteTag, siteTag, time);
}

std::string SignActionDocument(const SitePropagator& propagator, const std::string& document) {
  return MakeSignedMessage(ConstData(document),
                           MessageSigner{propagator.SigningCertificate(), {NID_sha1, NID_sha256}},
                           propagator.SigningKey(), propagator.SigningChain().Get(),
                           ConstData(ActionSiteStoreName().View()));
}

std::string MakeActionDocument(SitePropagator& propagator, std::uint32_t id, UTF8Ref title, UTF8Ref actionRelevance,
                               UTF8Ref script, UTF8Ref sourceSiteURL) {
  const DatabaseObject object =
      MakeSubscriptionActionObject(propagator, id, title, actionRelevance, script, sourceSiteURL);
  const Action action = MakeActionFromObject(object, DateTime::NowUniversal().MicrosecondsSinceEpoch());
  ActionDocumentInputs inputs;
  inputs.distributor = AutoUString<UTF8>(ActionSiteStoreName());
  return SignActionDocument(propagator, WriteActionDocument(DeploymentTextEncoding(), action, inputs));
}

}  // namespace

std::string MakeActionSiteSubscribeAction(SitePropagator& propagator, const Masthead& masthead,
                                          const OpenSSLHashValue& mastheadSHA1) {
  const UTF8Ref url = GatherURL(masthead);
  const AutoUString<UTF8> quotedURL = Quoted(url);
  const AutoUString<UTF8> relevance = FormatUString(
      "sha1 of file \"ActionSite.aqdm\" of client folder of site {url} != sha1 of file \"masthead\" of folder "
      "\"__Local\" of client folder of site {localURL}",
      quotedURL, quotedURL);
  const AutoUString<UTF8> script =
      ContinueIfScript(UTF8Ref(ActionSiteMastheadFile), GatherURL(propagator.GetMasthead()), mastheadSHA1);
  return MakeSubscribeActionDocument(propagator, MastheadActionID(masthead, 0x7F), SubscribeTitle(url).Ref(),
                                     relevance.Ref(), UTF8Ref("true"), script.Ref());
}

std::string MakeSiteSubscribeAction(SitePropagator& propagator, const Masthead& siteMasthead,
                                    const OpenSSLHashValue& mastheadSHA1, const SiteSubscription& subscription,
                                    UTF8Ref extraRelevance) {
  const UTF8Ref url = GatherURL(siteMasthead);
  const AutoUString<UTF8> fileName = FormatUString("{name}.eqdm", siteMasthead.Headers().SiteName());
  const AutoUString<UTF8> quotedURL = Quoted(url);
  const AutoUString<UTF8> relevance = FormatUString(
      "( ( not exists site {url} ) OR (exists true whose ( if true then ( size of file {qdm} of client folder of "
      "current site != size of file {mh} of folder {lcl} of client folder of site {mastheadURL} ) else false ) ) )",
      quotedURL, Quoted(fileName.Ref()), Quoted("Masthead"), Quoted("__Local"), quotedURL);
  const AutoUString<UTF8> targeting = SiteTargetingRelevance(propagator, siteMasthead, subscription, extraRelevance);
  const AutoUString<UTF8> script =
      ContinueIfScript(fileName.Ref(), GatherURL(propagator.GetMasthead()), mastheadSHA1);
  return MakeSubscribeActionDocument(propagator, MastheadActionID(siteMasthead, 0x7F), SubscribeTitle(url).Ref(),
                                     relevance.Ref(), targeting.Ref(), script.Ref());
}

std::string MakeSiteUnsubscribeAction(SitePropagator& propagator, const Masthead& siteMasthead,
                                      const SiteSubscription& subscription, UTF8Ref extraRelevance) {
  const UTF8Ref url = GatherURL(siteMasthead);
  const AutoUString<UTF8> relevance = FormatUString("exists site {url}", Quoted(url));
  const AutoUString<UTF8> targeting = SiteTargetingRelevance(propagator, siteMasthead, subscription, extraRelevance);
  return MakeUnsubscribeActionDocument(propagator, MastheadActionID(siteMasthead, 0x7E),
                                       UnsubscribeTitle(url).Ref(), relevance.Ref(), targeting.Ref(),
                                       UTF8Ref("unsubscribe\n"), url);
}

std::string MakeCustomSiteSubscribeAction(SitePropagator& propagator, const CustomSiteName& site,
                                          const SiteSubscription& subscription) {
  if (subscription.mode == SubscriptionMode::AdHoc) return {};
  const AutoUString<UTF8> time = UniversalTimeText(propagator);
  const UTF8Ref siteTag = site.StoreName();
  const AutoUString<UTF8> encodedName =
      URLEncodeInCharset(site.Name(), DeploymentTextEncoding(), AsciiAlphanumericSet(), InvalidCharacterAction::Stop);
  const AutoUString<UTF8> script =
      FormatUString("custom site subscribe {siteTag} as \"{name}\" on \"{time}\"", siteTag, encodedName, time);
  const AutoUString<UTF8> targeting = SubscriptionTargetingRelevance(propagator, subscription);
  const AutoUString<UTF8> relevance = CustomSiteRelevance(true, siteTag, time.Ref());
  const AutoUString<UTF8> siteURL = CustomSiteURL(GatherURL(propagator.GetMasthead()), site);
  const std::uint32_t id = ObjectStore::CreateNewObjectID(propagator.Connection(), UTF8Ref(ActionSiteName));
  return MakeSubscribeActionDocument(propagator, id, SubscribeTitle(siteURL.Ref()).Ref(), relevance.Ref(),
                                     targeting.Ref(), script.Ref());
}

std::string MakeCustomSiteUnsubscribeAction(SitePropagator& propagator, const CustomSiteName& site,
                                            const SiteSubscription& subscription) {
  if (subscription.mode == SubscriptionMode::AdHoc) return {};
  const AutoUString<UTF8> time = UniversalTimeText(propagator);
  const UTF8Ref siteTag = site.StoreName();
  const AutoUString<UTF8> script = FormatUString("custom site unsubscribe {siteTag} on \"{time}\"", siteTag, time);
  const AutoUString<UTF8> targeting = SubscriptionTargetingRelevance(propagator, subscription);
  const AutoUString<UTF8> relevance = CustomSiteRelevance(false, siteTag, time.Ref());
  const UTF8Ref actionSiteURL = GatherURL(propagator.GetMasthead());
  const AutoUString<UTF8> siteURL = CustomSiteURL(actionSiteURL, site);
  const std::uint32_t id = ObjectStore::CreateNewObjectID(propagator.Connection(), UTF8Ref(ActionSiteName));
  return MakeUnsubscribeActionDocument(propagator, id, UnsubscribeTitle(siteURL.Ref()).Ref(), relevance.Ref(),
                                       targeting.Ref(), script.Ref(), actionSiteURL);
}

DatabaseObject MakeSubscriptionActionObject(SitePropagator& propagator, std::uint32_t id, UTF8Ref title,
                                            UTF8Ref actionRelevance, UTF8Ref script, UTF8Ref sourceSiteURL) {
  DatabaseObject object;
  object.Sitename = AutoUString<UTF8>(UTF8Ref(ActionSiteName));
  object.ContentType = DatabaseObject::ActionType;
  object.ID = id;
  object.CreationTime = propagator.StartTime().MicrosecondsSinceEpoch();
  object.SetField("Name", title);
  object.SetField("TimeIssued", FormatDateTime(propagator.StartTime()).Ref());
  object.SetField("IsSubscriptionAction", "Yes");
  object.AddField("Relevance", actionRelevance);
  object.AddField("EmbeddedAction", script);
  object.AddField("____EmbeddedActionType", "application/x-Remedo-Windows-Shell");
  object.AddField("SuccessCriteria", WriteSuccessCriteriaText(MakeOriginalRelevanceCriteria(), UTF8Ref()).Ref());
  object.SetField("SourceSiteName", UTF8Ref(ActionSiteName));
  object.SetField("SourceSiteURL", sourceSiteURL);
  object.SetField("RetryCount", "999");
  object.SetField("RetryDelay", "1 hour");
  object.SetField("TryCount", "0");
  object.SetField("ActiveUserRelevance", "true");
  return object;
}

std::string MakeSubscribeActionDocument(SitePropagator& propagator, std::uint32_t id, UTF8Ref title,
                                        UTF8Ref relevance, UTF8Ref targeting, UTF8Ref script) {
  const AutoUString<UTF8> actionRelevance = MakeRelevanceConjunction(relevance, targeting);
  return MakeActionDocument(propagator, id, title, actionRelevance.Ref(), script,
                            GatherURL(propagator.GetMasthead()));
}

std::string MakeUnsubscribeActionDocument(SitePropagator& propagator, std::uint32_t id, UTF8Ref title,
                                          UTF8Ref relevance, UTF8Ref targeting, UTF8Ref script,
                                          UTF8Ref sourceSiteURL) {
  const AutoUString<UTF8> actionRelevance = MakeRelevanceConjunction(relevance, MakeRelevanceNot(targeting).Ref());
  return MakeActionDocument(propagator, id, title, actionRelevance.Ref(), script, sourceSiteURL);
}
