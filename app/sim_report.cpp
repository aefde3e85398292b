#include "app/sim_report.hpp"

namespace app {

bool WriteSimReport(const std::vector<SimMatch>&, const std::string&, const std::string&,
                    std::string& error) {
    error = "the report is not written yet";
    return false;
}

}  // namespace app
