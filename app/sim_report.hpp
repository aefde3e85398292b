#pragma once
// The balance report: one self-contained HTML page with SVG charts, drawn from a simulation's matches.
#include <string>
#include <vector>

#include "app/sim_match.hpp"

namespace app {

// Writes DIR/index.html; false with `error` saying what could not be written. `contentDir` (empty: the
// content the game would find) gives the shop's prices.
bool WriteSimReport(const std::vector<SimMatch>& matches, const std::string& dir,
                    const std::string& contentDir, std::string& error);

}  // namespace app
