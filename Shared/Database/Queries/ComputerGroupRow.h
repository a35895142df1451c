// A stored computer group definition as fetched for a query's targets, and
// what it adds to the query: its computer identifiers, or a relevance clause
// for every client or only for newer clients. Site names of rows may still
// change after fetching (rows of operator sites are renamed), so the
// generated relevance follows the site name.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <memory>
#include <vector>

class ComputerGroupRow {
public:
  ComputerGroupRow(UTF8Ref name, std::uint32_t id, UTF8Ref siteName);
  virtual ~ComputerGroupRow() = default;

  virtual void SetSiteName(UTF8Ref siteName);
  // Adds what the row contributes to the three lists.
  virtual void Write(std::vector<std::uint32_t>& ids, std::vector<AutoUString<UTF8>>& relevances,
                     std::vector<AutoUString<UTF8>>& newerClientRelevances) const = 0;

  const AutoUString<UTF8>& Name() const noexcept { return name_; }
  std::uint32_t ID() const noexcept { return id_; }
  const AutoUString<UTF8>& SiteName() const noexcept { return siteName_; }

private:
  AutoUString<UTF8> name_;
  std::uint32_t id_;
  AutoUString<UTF8> siteName_;
};

using ComputerGroupRows = std::vector<std::unique_ptr<ComputerGroupRow>>;

// A manual group: its members' identifiers in stored order.
class ComputerGroupWithAssignments : public ComputerGroupRow {
public:
  ComputerGroupWithAssignments(UTF8Ref name, std::uint32_t id, UTF8Ref siteName, std::vector<std::uint32_t> computers);

  void Write(std::vector<std::uint32_t>& ids, std::vector<AutoUString<UTF8>>& relevances,
             std::vector<AutoUString<UTF8>>& newerClientRelevances) const override;

  const std::vector<std::uint32_t>& Computers() const noexcept { return computers_; }

private:
  std::vector<std::uint32_t> computers_;
};

// A group selected by relevance: a custom group's stored relevance, which
// every client evaluates, or for an automatic group a test of the group's
// membership in its site, which only newer clients can evaluate.
class ComputerGroupWithRelevance : public ComputerGroupRow {
public:
  // The relevance of a custom row; ignored for an automatic one.
  ComputerGroupWithRelevance(UTF8Ref name, std::uint32_t id, UTF8Ref siteName, bool custom, UTF8Ref relevance);

  void SetSiteName(UTF8Ref siteName) override;
  void Write(std::vector<std::uint32_t>& ids, std::vector<AutoUString<UTF8>>& relevances,
             std::vector<AutoUString<UTF8>>& newerClientRelevances) const override;

  bool IsCustom() const noexcept { return custom_; }
  const AutoUString<UTF8>& Relevance() const noexcept { return relevance_; }

private:
  void GenerateRelevance();

  bool custom_;
  AutoUString<UTF8> relevance_;
};
