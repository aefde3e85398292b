// A game file that parses JSON with the library the engine wraps: the include check must refuse it.
#include <string>

#include <nlohmann/json.hpp>
