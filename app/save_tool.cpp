#include <cstdio>

#include "app/tools.hpp"

namespace app {

int RunSaveTool(const Args&) {
    std::fprintf(stderr, "arena save: not available yet\n");
    return 2;
}

}  // namespace app
