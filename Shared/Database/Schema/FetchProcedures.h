// The PostgreSQL read routines of the server database that clients poll by
// change-stamp windows (computers, actions, results, sites, applications),
// and the session tables that limit them to what an operator may see. The
// caller creates the session tables on its connection before it fills them
// or calls a routine that reads them; they live until the connection closes.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>
#include <string_view>

std::span<const DatabaseSchemaObject> PostgreSQLFetchProcedures();

// The visible computers, filled by populateVisibleComputers.
inline constexpr std::string_view PostgreSQLCreateVisibleComputers =
    "CREATE TEMPORARY TABLE IF NOT EXISTS VISIBLE_COMPUTERS (ComputerID integer PRIMARY KEY)";
// The property-result request lists, filled one row per call by
// addSessionPropertyResultsProperty and addSessionPropertyResultsComputer.
inline constexpr std::string_view PostgreSQLCreatePropertyResultsProperties =
    "CREATE TEMPORARY TABLE IF NOT EXISTS PROPERTY_RESULTS_PROPERTIES (SiteID integer NOT NULL, "
    "AnalysisID integer NOT NULL, PropertyID integer NOT NULL)";
inline constexpr std::string_view PostgreSQLCreatePropertyResultsComputers =
    "CREATE TEMPORARY TABLE IF NOT EXISTS PROPERTY_RESULTS_COMPUTERS (ComputerID integer NOT NULL)";

// The per-computer reads (fetch_actionResultsOfComputer,
// fetch_remedoResultsOfComputer, fetch_relevantRemedoResultsOfComputer,
// fetch_propertyResultsOfComputer) return no rows for a computer that is not
// visible; their return value, 1 for a visible computer and 0 otherwise, is
// this second statement, bound to the same computer ID.
inline constexpr std::string_view PostgreSQLComputerVisibleReturnValue =
    "SELECT count(*) FROM VISIBLE_COMPUTERS WHERE ComputerID = ?";
