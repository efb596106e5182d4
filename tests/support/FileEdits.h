#pragma once
// Refusals of a data file: a good file's text with one edit each, every one of which its loader
// must refuse naming the file and the field and reason expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dl::test {

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct FileEdit {
    const char* from;     // text of the good file
    const char* to;       // what it becomes
    const char* message;  // "<field>: <reason>", or a part of it
};

// `load(file, error)` returns what it read, falsy when it refused.
template <class Load>
void expectEditsRefused(const std::string& good, const std::filesystem::path& file, const std::vector<FileEdit>& edits,
                        Load load) {
    ASSERT_FALSE(good.empty());
    for (const FileEdit& e : edits) {
        std::string text = good;
        const auto at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.from;
        text.replace(at, std::string(e.from).size(), e.to);
        std::ofstream(file) << text;
        std::string error;
        EXPECT_FALSE(load(file, error)) << e.message;
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(e.message), std::string::npos) << error;
    }
}

}  // namespace dl::test
