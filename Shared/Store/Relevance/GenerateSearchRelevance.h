// Turns a search definition (an automatic group's or a custom site's) into one
// relevance expression that clients evaluate: a clause per component, joined
// by AND or OR, under a client version test. The definition is changed in
// place: stale relevance components get their former kind back, and property
// components store the clause made for them.
#pragma once

#include "Shared/Database/RetrievedPropertyID.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Properties/RetrievedProperty.h"
#include "Shared/Store/Relevance/ComputerGroupMembership.h"

class Masthead;
class PropagationSite;
struct SearchDefinition;

// A definition that cannot be written as relevance; the message says why.
class UnableToGenerateRelevance : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

using RetrievedPropertyMap = RetrievedPropertyTable<RetrievedProperty>;

// "false" when no component makes a clause. Otherwise with requireNewClient
// the clauses hold only on clients of version 6.0.0.0 and later; without it
// older clients pass too. Group names are looked up among the computer groups
// the owner site may use (UnableToGenerateRelevance "No such group name:
// {name}"); property identifiers that the map lacks raise
// NoSuchRetrievedPropertyID. A failure leaves the components handled before it
// changed. Search texts are quoted in the given encoding.
AutoUString<UTF8> GenerateSearchRelevance(const ORVRemedoMap& items, const RetrievedPropertyMap& properties,
                                          const Masthead& masthead, const PropagationSite& ownerSite,
                                          SearchDefinition& definition, bool requireNewClient,
                                          const IANANamedTextEncoding& encoding);
