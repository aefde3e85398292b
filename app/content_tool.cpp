#include "app/tools.hpp"

#include <cstdio>

namespace app {

int RunContentTool(const Args&) {
    std::fprintf(stderr, "arena content: not available yet\n");
    return 2;
}

}  // namespace app
