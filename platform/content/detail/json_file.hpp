#pragma once
// Reading content files: path rules and JSON parsing with errors that say where the text is broken.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/detail/content_document.hpp"

namespace engine {

// Content paths are relative to the content folder, '/'-separated, end in ".json" and have no empty,
// "." or ".." parts, so every file has exactly one spelling (the cache and references rely on it).
bool IsValidContentPath(std::string_view path);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Parses `text`; on malformed JSON adds an error naming the line and column and returns nothing.
std::optional<ContentDocument> ParseJson(std::string_view text, const std::string& file,
                                         ContentErrors& errors);

// The name of a JSON value's type for messages: "a string", "a number", "an object", ...
std::string DescribeJson(const nlohmann::json& value);

// For a string naming a renamed type, field, layer or tag: a hint naming the new word; else empty.
std::string RenamedHint(const nlohmann::json& value);

}  // namespace engine
