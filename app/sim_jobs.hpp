#pragma once
// Plays the matches of a simulation in parallel, each in a process of its own. The engine's singletons
// (the object registry, the random stream, the log, the current engine and modules) are process-wide, so
// two matches cannot share a process at the same time; a forked process per match also starts every
// match from the same pristine state, whatever ran before it, so any number of jobs gives the same rows.
// The parent never touches the engine: it hands out matches, reads each one's JSON line back through a
// pipe and keeps the results in plan order. A process that dies without answering is a crashed match.
#include <functional>
#include <optional>
#include <vector>

#include "app/sim_match.hpp"

namespace app {

class SimProgress;

struct SimPlanEntry {
    int level = 0;
    int seed = 0;
};

struct SimJobs {
    int jobs = 1;
    // Plays one match inside its own process; nullopt when the game could not start (the reason was
    // printed), which stops the run.
    std::function<std::optional<SimMatch>(const SimPlanEntry&)> play;
    // Hears each result once every earlier one in the plan has come, in plan order.
    std::function<void(const SimMatch&)> inOrder;
};

// The results in plan order, or nullopt when the game could not start.
std::optional<std::vector<SimMatch>> RunSimJobs(const std::vector<SimPlanEntry>& plan, const SimJobs& jobs,
                                                SimProgress& progress);

// The cores this process may run on.
int AvailableCores();

}  // namespace app
