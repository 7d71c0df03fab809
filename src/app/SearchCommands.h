#pragma once
// Menu command identifier of the search box; its hidden shortcut twin uses the same id.
namespace qel {

enum SearchCommand : unsigned {
  kCmdToggleSearch = 1300,  // "&Search Bar" (F3), hidden "toggle search"
};

}  // namespace qel
