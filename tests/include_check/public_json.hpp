#pragma once
// A public engine header that hands out the JSON library's type: the include check must refuse it (the
// library belongs in the module's .cpp files and detail/ headers).
#include <nlohmann/json.hpp>
