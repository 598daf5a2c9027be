#pragma once
// A test fixture with a scratch folder of its own, removed after each test,
// and small helpers to put text files in it and read them back.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scratch_folder.h"

namespace dravenix::test {

class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override { scratch_.emplace(); }
    void TearDown() override { scratch_.reset(); }

    std::string path(const char* name) const { return (*scratch_ / name).string(); }
    static std::string contents(const std::string& file) { return readFile(file); }
    static void put(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    std::optional<ScratchFolder> scratch_;
};

}  // namespace dravenix::test
