// Data files: whatever the text, the reader answers with a value tree or one "field: reason"
// line; it never throws, recurses without bound or runs out of stack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/DataFile.h"

namespace dl {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(DataFile, BadTextIsRefusedWithTheFieldAndTheReason) {
    // Exactly as many arrays as the limit allows; the table wraps it in one more to step over.
    const std::string deepOk = repeat("[", kDataMaxDepth) + repeat("]", kDataMaxDepth);
    const struct {
        const char* what;
        std::string text;
        std::string error;  // empty: parses
    } cases[] = {
        {"a number too large for a double", R"({"body": {"mass": 1e999}})", "body.mass: the number 1e999 is too large"},
        {"a hugely negative one", R"({"curve": [[0, 1], [1, -1e400]]})", "curve[1][1]: the number -1e400 is too large"},
        {"a long integer is only imprecise", R"({"n": 123456789012345678901234567890})", ""},
        {"arrays nested beyond the limit", repeat("[", 50000), "nested deeper than " + std::to_string(kDataMaxDepth)},
        {"objects nested beyond the limit", repeat(R"({"a":)", 50000), "a.a.a"},
        {"nesting at the limit", deepOk, ""},
        {"one level more", "[" + deepOk + "]", "[0]: nested deeper than"},
        {"a key twice", R"({"engine": {"torquereal": 1, "torquereal": 2}})", "engine.torquereal: appears twice"},
        {"a syntax error", "{\n  \"mass\": 4,\n}", "(file): line 3, column 1: syntax error"},
        {"truncated", R"({"body": {"mass": 4)", "(file): line 1, column 20: syntax error"},
        {"empty", "", "(file): line 1, column 1: syntax error"},
        {"not UTF-8", "{\"kind\": \"\xff\"}", "(file): line 1, column 11: syntax error"},
        {"too long", std::string(kDataMaxBytes + 1, ' '), "(file): 1048577 bytes, more than the 1048576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataValue v;
        std::string error;
        const bool ok = parseData(c.text, v, error);
        // An empty expected text marks input that must parse. Searching for it would match any
        // message, so it needs a branch of its own.
        if (c.error.empty()) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            // A search rather than an equality, because the table holds fragments: the path to a
            // value nested too deep is longer than the piece given there.
            EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
            // The case with the byte 0xff would fail here if the message quoted its input. The
            // cast matters where char is signed, since that byte would then be negative and pass.
            for (const char ch : error) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << "plain text for the log";
            // Holds for the 50000 nested objects as well, so a message cannot spell out a path of
            // that depth.
            EXPECT_LT(error.size(), 300u);
        }
    }
}

TEST(DataFile, MembersKeepTheFilesOrderAndNumbersTheirValue) {
    DataValue v;
    std::string error;
    ASSERT_TRUE(parseData(R"({"z": [1, 2.5, -3e2], "a": {"b": true, "c": null, "d": "x"}})", v, error)) << error;
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.members.size(), 2u);
    // The key z comes before a in the text, so sorted members would fail here.
    EXPECT_EQ(v.members[0].key, "z");
    const DataValue* z = v.find("z");
    // Asserted because the next line indexes the items through this pointer.
    ASSERT_TRUE(z && z->isArray() && z->items.size() == 3);
    EXPECT_EQ(z->items[2].number, -300);
    const DataValue* a = v.find("a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->find("b")->boolean);
    EXPECT_EQ(a->find("c")->type, DataValue::Type::Null);
    EXPECT_EQ(a->find("d")->string, "x");
}

TEST(DataFile, FilesThatAreNoDataFilesSayWhatTheyAre) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("dl-datafile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "smx.json");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before anything loads it. The two brackets bring it to 1048576 + 2 = 1048578 bytes.
    std::ofstream(dir / "big.json") << "[" << std::string(kDataMaxBytes, ' ') << "]";
    const struct {
        const char* what;
        std::filesystem::path file;
        const char* error;
    } cases[] = {
        {"a directory", dir / "smx.json", "(file): is a directory"},
        {"missing", dir / "none.json", "(file): cannot be opened (No such file or directory)"},
        {"too large", dir / "big.json", "(file): 1048578 bytes, more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataValue v;
        std::string error;
        EXPECT_FALSE(loadDataFile(c.file, v, error));
        // Finding the text at position 0 means the message starts with it; the rest is free to
        // vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Failed expectations do not leave the test, so the folder is removed after them too.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dl
