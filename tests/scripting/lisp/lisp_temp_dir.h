#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kztest {

// A folder of the running test's own, unique per test process, removed at the end.
class LispTempDir {
public:
    LispTempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("kz_lisp_" + std::string(info ? info->name() : "x") + "_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~LispTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    LispTempDir(const LispTempDir&) = delete;
    LispTempDir& operator=(const LispTempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace kztest
