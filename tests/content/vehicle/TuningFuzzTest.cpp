// The shipped tuning files, mutated a few hundred ways (extreme numbers, deep nesting, wrong
// types, truncation, flipped bytes): the loader answers every one with a tuning inside its ranges
// or a one-line "file: field: reason" refusal, and never crashes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "content/common/ContentPaths.h"
#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleTuning.h"

namespace dl {
namespace {

// Feeds damaged copies of shipped tuning files to the loader and checks that each comes back
// either as finite values inside their ranges or as a short one-line refusal. For each of three
// kinds the test reads the shipped text, has a Mutator damage it 120 times, and writes each result
// over the same scratch file before loading it. Every round starts from the shipped text, so
// damage does not pile up, while the random generator runs on between rounds. The seeds are fixed,
// so a failure comes back on the next run.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    // Works on its own copy of the text and applies one of five kinds of damage, equally likely.
    // The text must not be empty, since the bit flips index into it.
    std::string operator()(std::string text) {
        switch (pick(5)) {
            case 0: return replaceValue(text, pick(kExtremes));
            case 1: return replaceValue(text, nesting());
            // Keeps 0 to size - 1 characters, so at least one is cut and the file may end up
            // empty.
            case 2: return text.substr(0, pick(text.size()));
            case 3: {
                // One to four flips of a single bit. Flipping bit 7 of a plain character gives a
                // byte outside ASCII, which the refusal must not echo.
                for (int i = 0, n = 1 + int(pick(4)); i < n; ++i) text[pick(text.size())] ^= char(1u << pick(8));
                return text;
            }
            default: {  // a stretch of the file repeated, as a bad merge leaves it
                // from lies below the size, so at least one character remains after it. With 1000
                // characters and from at 950, the limit is min(200, 50) = 50 and len falls in 0 to
                // 49.
                const std::size_t from = pick(text.size()), len = pick(std::min<std::size_t>(200, text.size() - from));
                return text.insert(pick(text.size()), text.substr(from, len));
            }
        }
    }

private:
    // Pasted in as raw JSON text: the quoted 40 puts a string where a number may belong, and 1e999
    // is beyond what a double holds.
    static constexpr const char* kExtremes[] = {
        "1e999",  "-1e999", "1e308", "-1e308", "1e-320", "9223372036854775808", "-0",           "1e6", "-1e6", "3.4e38",
        "\"40\"", "true",   "null",  "[]",     "{}",     "[1e999, 0]",          "[[0, 1e999]]", "0.5",
    };
    // Gives an index from 0 to n - 1. The distribution includes both its ends, and n = 0 would
    // wrap n - 1 round to a huge number, hence the separate answer.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    template <std::size_t N>
    const char* pick(const char* const (&list)[N]) {
        return list[pick(N)];
    }
    // Picking the exponent rather than the depth makes shallow and very deep nesting equally
    // likely; an exponent of 1 gives [[]].
    std::string nesting() {
        const std::size_t depth = std::size_t(1) << pick(17);  // 1 .. 65536
        return std::string(depth, '[') + std::string(depth, ']');
    }
    // Puts `with` in place of one number, string or literal value of the file.
    std::string replaceValue(const std::string& text, const std::string& with) {
        static const std::regex value(R"(-?\d[\d.eE+-]*|true|false|"[A-Za-z]*")");
        std::vector<std::pair<std::size_t, std::size_t>> spots;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it) {
            // A string followed by ':' is a key, not a value.
            const std::size_t end = std::size_t(it->position() + it->length());
            // The pattern matches keys too: in "mass": 82.6 it finds "mass", which the colon rules
            // out, and then 82.6, which is kept.
            if (text[std::size_t(it->position())] == '"' && text.find_first_not_of(' ', end) < text.size() &&
                text[text.find_first_not_of(' ', end)] == ':')
                continue;
            spots.emplace_back(std::size_t(it->position()), std::size_t(it->length()));
        }
        const auto [at, len] = spots[pick(spots.size())];
        return text.substr(0, at) + with + text.substr(at + len);
    }

    std::mt19937 rng_;
};

TEST(TuningFuzz, MutatedShippedFilesLoadInsideTheRangesOrAreRefusedOnOneLine) {
    const auto dir = std::filesystem::temp_directory_path() / ("dl-tuning-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "vehicle.json";
    // Escapes the path's special characters, so the dot in vehicle.json matches only a dot. The
    // field may hold no colon or line break and the reason no line break, which keeps the whole
    // refusal on one line.
    const std::regex refusal("^" + std::regex_replace(file.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                             R"(: [^:\n]+: [^\n]+$)");
    int loaded = 0, refused = 0;
    unsigned seed = 20261223;
    for (const char* caption : {"SMX", "QUAD", "KART"}) {
        const VehicleKind& kind = *findVehicleKind(caption);
        const std::string shipped = readFile(contentPath("vehicles/" + std::string(kind.tuningFile)));
        ASSERT_FALSE(shipped.empty()) << caption;
        Mutator mutate(seed++);
        for (int i = 0; i < 120; ++i) {
            const std::string text = mutate(shipped);
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the load below.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
            std::string error;
            const auto t = loadVehicleTuning(file, kind, error);
            if (t) {
                ++loaded;
                EXPECT_TRUE(t->mass >= 10 && t->mass <= 1000) << text;
                EXPECT_TRUE(t->torquereal >= 0 && t->torquereal <= 1000) << text;
                EXPECT_GE(t->numOfGears, 1) << text;
                // Curves are sampled as well as plain fields, since a bad key would only show once
                // the curve is evaluated.
                for (float v :
                     {t->drag, t->frontRadius, t->rearRadius, t->frontSpring, t->topkmh, t->axisAngle,
                      t->accelerationCurve.evaluate(0.5f), t->steerAngle.evaluate(10), t->leanCurve.evaluate(1)})
                    EXPECT_TRUE(std::isfinite(v)) << text;
            } else {
                ++refused;
                EXPECT_TRUE(std::regex_match(error, refusal)) << error.substr(0, 400);
                // The cast matters where char is signed: a byte such as 0xC3 would be negative
                // there and pass as below 0x80.
                for (const char c : error) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << error.substr(0, 400);
                // Nesting can make the file over 130000 characters long, so a refusal that quoted
                // its input whole would fail here.
                EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
            }
        }
    }
    EXPECT_GT(loaded, 0) << "some mutations are harmless";
    // Out of 3 x 120 = 360 mutations.
    EXPECT_GT(refused, 200);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dl
