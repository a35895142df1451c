// The process-wide answers of the gather service: which site URLs are this
// server's sites (confirmed by the database once, then answered from memory)
// and for which sites an unsubscribe action has been created. Any thread may
// call these; the lock is never held while the database is asked.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

class DatabaseConnectionPool;

namespace GatherSiteRegistry {

// True when the URL is a site of this server that is not deleted, or names a
// file-only custom site that has an authorisation. A positive answer is
// remembered for the life of the process; a negative one asks again next
// time. The connection comes from the pool; database failures are raised.
bool IsKnownSite(DatabaseConnectionPool& pool, UTF8Ref site);

void MarkUnsubscribeActionCreated(UTF8Ref site);
bool HasUnsubscribeAction(UTF8Ref site);
void ClearUnsubscribeAction(UTF8Ref site);

}  // namespace GatherSiteRegistry
