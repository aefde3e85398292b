#pragma once
// A temporary folder name of the running test's own: the process id keeps the release and sanitiser
// suites (or two worktrees) running the same test at once apart, and parameterised names ("Case/2") stay
// one folder instead of a nested pair.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace test {

inline std::filesystem::path TestFolder(const std::string& prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        prefix + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace test
