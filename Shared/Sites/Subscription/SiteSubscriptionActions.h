// The signed actions that make computers subscribe to a site and unsubscribe
// from it: for the action site when its masthead is installed, for external
// sites, and for custom sites. Each is an action of the action site, built as
// a stored object, written as an action document and signed with the
// server's signing key as S/MIME "multipart/signed" text in the deployment's
// text encoding. Masthead-based actions keep their identifiers when rebuilt
// (0x7F or 0x7E over the low 24 bits of the site's deployment ID); each
// custom-site action takes a new object ID of the action site.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <string>

class CustomSiteName;
class DatabaseObject;
class Masthead;
class OpenSSLHashValue;
class SitePropagator;
struct SiteSubscription;

// "true" for All, the custom group's relevance (for clients of version 6.0.0.0
// and later) for Custom, "false" for any other mode.
// The custom group's relevance uses the deployment masthead and the action
// site's properties and computer groups, read from the database.
AutoUString<UTF8> SubscriptionTargetingRelevance(SitePropagator& propagator, const SiteSubscription& subscription);
// The subscription's targeting, joined with the masthead's "x-relevant-when"
// and the extra relevance when they are not empty.
AutoUString<UTF8> SiteTargetingRelevance(SitePropagator& propagator, const Masthead& siteMasthead,
                                         const SiteSubscription& subscription, UTF8Ref extraRelevance);

// The action-site masthead being installed and the SHA-1 digest of its file.
std::string MakeActionSiteSubscribeAction(SitePropagator& propagator, const Masthead& masthead,
                                          const OpenSSLHashValue& mastheadSHA1);
std::string MakeSiteSubscribeAction(SitePropagator& propagator, const Masthead& siteMasthead,
                                    const OpenSSLHashValue& mastheadSHA1, const SiteSubscription& subscription,
                                    UTF8Ref extraRelevance);
std::string MakeSiteUnsubscribeAction(SitePropagator& propagator, const Masthead& siteMasthead,
                                      const SiteSubscription& subscription, UTF8Ref extraRelevance);
// Empty for an AdHoc subscription, which gets no action (and no identifier).
std::string MakeCustomSiteSubscribeAction(SitePropagator& propagator, const CustomSiteName& site,
                                          const SiteSubscription& subscription);
std::string MakeCustomSiteUnsubscribeAction(SitePropagator& propagator, const CustomSiteName& site,
                                            const SiteSubscription& subscription);

// The stored form of a subscription action: site "ActionSite", kind 7, its
// fields in their fixed order. The source site URL is the propagating
// masthead's gather URL for subscribe actions.
DatabaseObject MakeSubscriptionActionObject(SitePropagator& propagator, std::uint32_t id, UTF8Ref title,
                                            UTF8Ref actionRelevance, UTF8Ref script, UTF8Ref sourceSiteURL);
// The action's relevance is the relevance joined with the targeting; an
// unsubscribe action's with the targeting negated, so that it reaches the
// computers the subscription no longer targets.
std::string MakeSubscribeActionDocument(SitePropagator& propagator, std::uint32_t id, UTF8Ref title,
                                        UTF8Ref relevance, UTF8Ref targeting, UTF8Ref script);
std::string MakeUnsubscribeActionDocument(SitePropagator& propagator, std::uint32_t id, UTF8Ref title,
                                          UTF8Ref relevance, UTF8Ref targeting, UTF8Ref script,
                                          UTF8Ref sourceSiteURL);
