#pragma once
// The balance table of a simulation: one row per level, from the matches alone, so a run on one machine
// and the merge of its shards print the same table.
#include <cstdio>
#include <vector>

#include "app/sim_match.hpp"

namespace app {

// `matches` in the run's order (SimOrderLess).
void PrintSimTable(const std::vector<SimMatch>& matches, std::FILE* out);

}  // namespace app
