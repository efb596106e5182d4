// Opening outside addresses: only a plain http(s) address reaches the browser, and each is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Browser.h"

namespace dl {
namespace {

TEST(Browser, OnlyAPlainWebAddressIsOpened) {
    // The refused cases cover an empty address, a scheme with nothing after it, other schemes,
    // white space inside or in front, and an upper-case scheme.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://dirtline.example/privacy", true},
        {"http://example.org/a?b=c", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--flag", false},
        {"HTTPS://upper.example", false},
        {" https://lead.example", false},
    };
    for (const auto& c : cases) {
        World world;
        std::vector<std::string> opened;
        // Records the address instead of starting a browser, so the test can count the calls.
        world.openUrl = [&](const std::string& a) { opened.push_back(a); };
        log::Capture log;
        openInBrowser(world, c.address);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
        // A refused address must not be logged as opened either, so the log line and the call have
        // to agree in both directions.
        EXPECT_EQ(log.contains(std::string("Opening ") + c.address), c.opens) << c.address;
    }
}

TEST(Browser, WithoutABrowserTheAddressIsOnlyLogged) {
    // No opener is assigned here, so the call must cope with an empty one and still write its log
    // line.
    World world;
    log::Capture log;
    openInBrowser(world, "https://dirtline.example/terms");
    EXPECT_TRUE(log.contains("Opening https://dirtline.example/terms"));
}

}  // namespace
}  // namespace dl
