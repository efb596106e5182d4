/*
 * Draws a World's UI each frame straight into Dear ImGui's background draw list, without opening
 * ImGui windows. UiRenderer::draw starts the back-end frames, gives the UiSystem the screen size,
 * rebakes fonts if the scale has moved, then walks the canvases and their widgets. A widget's
 * layout rectangle times its canvas scale gives a Box in screen pixels, which the drawing method
 * for its kind fills. Text reaches the list through drawRichText, which breaks it into measured
 * pieces before placing them. The drawing helpers share the list pointer dl, so they may run only
 * while draw() has it set.
 */
#include "platform/ui/draw/UiRenderer.h"

#include <SDL.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/RichText.h"
#include "platform/engine/World.h"
#include "platform/render/Picture.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/draw/Icons.h"
#include "platform/ui/draw/SdlInput.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/PrizeWheel.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

namespace {

constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Baked sizes in reference pixels; text is drawn from the nearest baked size at or above it.
constexpr float kBoldSizes[] = {22, 34, 52, 80, 120};
// Both size tables must stay in ascending order, because font() takes the first entry that is
// large enough. Regular text above 52 is magnified from the 52 bake.
constexpr float kRegularSizes[] = {22, 34, 52};
const Vec4 kAccent{0.95f, 0.55f, 0.1f, 1};

// The extra alpha multiplies the colour's own, so 0.5 on a colour of alpha 0.4 gives 0.2.
ImU32 col(Vec4 c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, std::clamp(c.w * alpha, 0.0f, 1.0f)));
}

// A rectangle in screen pixels, with y growing downwards, so min is the top left corner.
struct Box {
    ImVec2 min, max;
    float w() const { return max.x - min.x; }
    float h() const { return max.y - min.y; }
    ImVec2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

}  // namespace

// Holds the World by reference, so the World must outlive the renderer.
struct UiRenderer::Impl {
    World& world;
    SDL_Window* window;
    ImGuiContext* context = nullptr;
    // Kept apart so that the destructor shuts down just the back ends that did start.
    bool sdlReady = false, glReady = false;
    float fontScale = 0;  // screen pixels per reference pixel the fonts were baked for
    struct Baked {
        float refSize;
        ImFont* font;
    };
    // The fonts belong to ImGui's atlas. Clearing the atlas frees them, so bakeFonts empties both
    // lists along with it.
    std::vector<Baked> bold, regular;
    // Each entry carries its canvas's scale, since the lists are drawn after the loop over the
    // canvases has ended. The pointers serve one draw() and are dropped at the start of the next.
    std::vector<std::pair<Dropdown*, float>> openLists;  // expanded dropdowns this frame, drawn last
    // The state last passed to SDL, so that text input is started and stopped on changes only.
    bool textInputOn = false;
    // Set by draw() after ImGui::NewFrame and null again after the frame is rendered.
    ImDrawList* dl = nullptr;

    SdlInput input;
    PictureTextures pictures;

    Impl(World& w, SDL_Window* win) : world(w), window(win), input(w, win) {}

    UiSystem& ui() { return UiSystem::install(world); }

    // ------------------------------------------------------------------ fonts

    void bakeFonts(float scale) {
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Clear();
        bold.clear();
        regular.clear();
        // The bold file decides for both faces: without it the regular file is not tried either,
        // and ImGui's built-in font stands in at each size.
        const bool haveTtf = std::filesystem::exists(kBoldFont);
        if (!haveTtf) log::warning(std::string("UI font missing (") + kBoldFont + "); install fonts-dejavu-core");
        auto bake = [&](const char* path, const float* sizes, std::size_t n, std::vector<Baked>& out) {
            for (std::size_t i = 0; i < n; ++i) {
                ImFontConfig cfg;
                cfg.OversampleH = 2;
                cfg.OversampleV = 1;
                // Never below 8 pixels, so a tiny window still gets usable glyphs. Size 22 at
                // scale 0.5 bakes at 11 pixels; at scale 0.2 it would be 4 and is raised to 8.
                const float px = std::max(8.0f, std::round(sizes[i] * scale));
                ImFont* f = nullptr;
                if (haveTtf && std::filesystem::exists(path))
                    f = io.Fonts->AddFontFromFileTTF(path, px, &cfg, io.Fonts->GetGlyphRangesDefault());
                // Covers a missing file as well as one that failed to load, so the lists hold a
                // font for each size and font() has no gaps to deal with.
                if (!f) {
                    cfg.SizePixels = px;
                    f = io.Fonts->AddFontDefault(&cfg);
                }
                // Stored under the reference size, not the pixel size, because font() is asked in
                // reference pixels whatever the scale.
                out.push_back({sizes[i], f});
            }
        };
        bake(kBoldFont, kBoldSizes, std::size(kBoldSizes), bold);
        bake(kRegularFont, kRegularSizes, std::size(kRegularSizes), regular);
        io.Fonts->Build();
        // draw() compares against this to decide when to bake again.
        fontScale = scale;
    }

    // Picks the smallest bake that is at least refSize, or the largest there is: bold 40 uses the
    // 52 bake, bold 200 the 120 one. Needs bakeFonts to have run, as back() on an empty list is
    // undefined.
    ImFont* font(float refSize, bool isBold) {
        auto& set = isBold || regular.empty() ? bold : regular;
        for (auto& b : set)
            if (b.refSize >= refSize) return b.font;
        return set.back().font;
    }

    // ------------------------------------------------------------------ text

    struct Piece {
        // The view points into a run's string, so a piece is good only while the runs of the
        // current drawRichText call stand.
        std::string_view text;  // in the run it came from
        ImU32 color;
        ImFont* font;
        float width;
        // Index into lineWidths. It never decreases along pieces, and the drawing loop relies on
        // that.
        std::size_t line;
    };
    // Kept between calls: the HUD's text is laid out every frame without allocating.
    RichTextParser richText;
    // Stands in as the single run for plain text, so both kinds go through the same layout; its
    // string keeps its capacity between calls.
    TextRun plainRun;
    std::vector<Piece> pieces;
    // One width per line, blank lines included, so its size is also the line count.
    std::vector<float> lineWidths;

    // Lays rich text into lines that fit `maxWidth` screen pixels and draws it in the box.
    void drawRichText(const std::string& text, bool rich, Vec4 color, bool isBold, float refSize, float scale,
                      const Box& box, Text::Align align, bool shadow, bool wrap = true, int maxLines = 0,
                      bool keepLast = false) {
        // Works in two passes: the first cuts the runs into words and assigns them to lines, the
        // second draws the visible lines. Widths must be known first, because centring and right
        // alignment need the whole line. Size 40 at scale 0.5 is drawn at 20 pixels.
        const float px = refSize * scale;
        std::span<const TextRun> runs;
        if (rich) {
            runs = richText.parse(text, color, isBold);
        } else {
            plainRun.text.assign(text);
            plainRun.color = color;
            plainRun.bold = isBold;
            runs = {&plainRun, 1};
        }
        pieces.clear();
        // One empty line to begin with, so back() is valid from the first word on and empty text
        // still counts as a line.
        lineWidths.assign(1, 0);
        // A box without width counts as one pixel wide; wrapped text then puts each word on a line
        // of its own.
        const float maxWidth = std::max(1.0f, box.w());
        for (const auto& run : runs) {
            ImFont* f = font(refSize, run.bold);
            const std::string_view all = run.text;
            std::size_t i = 0;
            while (i < all.size()) {
                if (all[i] == '\n') {
                    // A newline adds a line but no piece, so a blank line takes up its height and
                    // draws nothing.
                    lineWidths.push_back(0);
                    ++i;
                    continue;
                }
                // A word with its trailing spaces.
                std::size_t j = i;
                while (j < all.size() && all[j] != ' ' && all[j] != '\n') ++j;
                while (j < all.size() && all[j] == ' ') ++j;
                // Never empty, since the character at i is not a newline, so the loop always moves
                // on. "go  now" gives "go  " and "now"; leading spaces form a piece of their own.
                const std::string_view word = all.substr(i, j - i);
                // Measured with the font and size it will be drawn in. Trailing spaces are
                // counted, both for wrapping and for alignment.
                const float w = f->CalcTextSizeA(px, FLT_MAX, 0, word.data(), word.data() + word.size()).x;
                // In a box 100 wide, a word of 50 after one of 60 starts a new line, as 110 is too
                // much. A word alone on its line is never moved, so one wider than the box stays
                // whole and sticks out.
                if (wrap && lineWidths.back() > 0 && lineWidths.back() + w > maxWidth) lineWidths.push_back(0);
                pieces.push_back({word, col(run.color), f, w, lineWidths.size() - 1});
                lineWidths.back() += w;
                i = j;
            }
        }
        const float lineH = px * 1.15f;
        std::size_t laidOut = lineWidths.size();
        // A log's closing "\n" opens no line of its own at the bottom.
        if (keepLast && laidOut > 1 && (pieces.empty() || pieces.back().line + 1 < laidOut)) --laidOut;
        // The span must lie within laidOut, because its line numbers index lineWidths below.
        const Text::LineSpan shown = Text::visibleLines(laidOut, maxLines, keepLast, box.h(), lineH);
        // Centres the visible lines as a block: two lines of 23 pixels in a box 100 high start 27
        // below its top. A block taller than the box sticks out equally above and below.
        float y = box.min.y + (box.h() - lineH * float(shown.count)) * 0.5f;
        std::size_t p = 0;
        while (p < pieces.size() && pieces[p].line < shown.first) ++p;
        for (std::size_t l = shown.first; l < shown.first + shown.count; ++l) {
            float x = box.min.x;
            if (align == Text::Align::Center) x += (box.w() - lineWidths[l]) * 0.5f;
            else if (align == Text::Align::Right) x += box.w() - lineWidths[l];
            // p carries on from line to line instead of searching again, which works because the
            // pieces are in line order.
            for (; p < pieces.size() && pieces[p].line == l; ++p) {
                const Piece& piece = pieces[p];
                const char* begin = piece.text.data();
                const char* end = begin + piece.text.size();
                const float off = std::max(1.0f, px * 0.06f);
                // As see-through as its text, so a fading label takes its shadow with it.
                const ImU32 shade = ((piece.color >> IM_COL32_A_SHIFT) & 0xFF) * 150 / 255;
                // The shadow goes in first so that the text covers it. Opaque text gets a shadow
                // alpha of 150, text of alpha 128 gets 75.
                if (shadow)
                    dl->AddText(piece.font, px, {x + off, y + off + px * 0.075f}, IM_COL32(0, 0, 0, shade), begin, end);
                // 0.075 is half of the 0.15 that lineH adds to px, which puts the text midway in
                // its line.
                dl->AddText(piece.font, px, {x, y + px * 0.075f}, piece.color, begin, end);
                x += piece.width;
            }
            y += lineH;
        }
    }

    // A single centred line, shrunk to fit the box's width.
    void drawLabel(const std::string& text, Vec4 color, float refSize, float scale, const Box& box) {
        if (text.empty()) return;
        ImFont* f = font(refSize, true);
        float px = refSize * scale;
        // Markup takes no room on screen, so the width is measured on the text without its tags.
        const std::string& plain = richText.strip(text);
        float w = f->CalcTextSizeA(px, FLT_MAX, 0, plain.data(), plain.data() + plain.size()).x;
        const float room = box.w() * 0.88f;
        // In a box 200 wide the room is 176, so text 220 wide at 40 pixels is drawn at 40 * 176 /
        // 220 = 32.
        if (w > room && w > 0) {
            px *= room / w;
            w = room;
        }
        // The size goes back to reference pixels because drawRichText multiplies by scale again.
        // The original text is passed, so its markup still applies. Wrapping is on, but the 12%
        // margin keeps a shrunk line from breaking.
        drawRichText(text, true, color, true, px / scale, scale, box, Text::Align::Center, false);
    }

    // ------------------------------------------------------------------ icons

    void drawIcon(const std::string& name, ImVec2 c, float size, ImU32 color) { icons::draw(dl, name, c, size, color); }

    // ------------------------------------------------------------------ widgets

    Box toScreen(const Widget::Rect& r, float s) const {
        // A rectangle at (100, 50) of 200 by 40 at scale 0.5 covers (50, 25) to (150, 45).
        return {{r.x * s, r.y * s}, {(r.x + r.w) * s, (r.y + r.h) * s}};
    }

    void panel(const Box& b, Vec4 color, float radius, float alpha = 1) {
        dl->AddRectFilled(b.min, b.max, col(color, alpha), radius);
    }

    void drawButton(Button& btn, const Box& b, float s) {
        const bool on = btn.pressed();
        // Face, rim, icon and label all take this factor, so a button that cannot be used fades as
        // a whole.
        const float a = btn.interactable ? 1.0f : 0.45f;
        // Capped at half the shorter side, where the ends become full half circles.
        const float r = std::min(btn.cornerRadius * s, std::min(b.w(), b.h()) * 0.5f);
        panel(b, on ? btn.pressedColor : btn.normalColor, r, a);
        // An Image on the button's own node is its graphic: its colour tints the face and the rim
        // (a trick button lit while its trick is picked, greyed while it cannot be).
        Vec4 rim{1, 1, 1, on ? 0.75f : 0.28f};
        float labelAlpha = a;
        if (auto* g = btn.node().getComponent<Image>(); g && g->enabled()) {
            panel(b, g->color, r, 0.35f * a);
            rim = g->color;
            // A graphic that is more than half see-through dims the caption too: from 1 to 0.5, or
            // from 0.45 to 0.225 on a button that is not interactable.
            if (g->color.w < 0.5f) labelAlpha *= 0.5f;
            if (!g->sprite.empty()) drawIcon(g->sprite, b.centre(), std::min(b.w(), b.h()) * 0.5f, col(g->color, a));
        }
        dl->AddRect(b.min, b.max, col(rim, a), r, 0, std::max(1.5f, (on ? 4 : 2.5f) * s));
        // A child Text draws the caption when there is one.
        const bool childText = btn.node().getComponentInChildren<Text>() != nullptr;
        const ImU32 fg = col(btn.labelColor, labelAlpha);
        const Vec4 labelColor = btn.labelColor * Vec4(1, 1, 1, labelAlpha);
        const float m = std::min(b.w(), b.h());
        // With a child Text the icon keeps the centre to itself, and the button's own label is not
        // drawn even if it is set.
        if (!btn.icon.empty() && (btn.label.empty() || childText)) {
            drawIcon(btn.icon, b.centre(), m * 0.4f, fg);
        } else if (!btn.icon.empty()) {
            // Icon to the left of the label.
            const float iconSize = std::min(m * 0.42f, btn.fontSize * s * 0.8f);
            const std::string& plain = richText.strip(btn.label);
            // The label's width is capped so that the icon, the gap of half an icon and the label
            // together stay within 88% of the button.
            const float lw = std::min(
                font(btn.fontSize, true)->CalcTextSizeA(btn.fontSize * s, FLT_MAX, 0, plain.c_str()).x,
                b.w() * 0.88f - iconSize * 1.5f);
            // Centres icon, gap and label as one group: an icon of 40 and a label of 100 make 160,
            // so the icon starts 80 left of the centre and the label 20 left of it.
            const float x0 = b.centre().x - (iconSize * 1.5f + lw) * 0.5f;
            drawIcon(btn.icon, {x0 + iconSize * 0.5f, b.centre().y}, iconSize, fg);
            Box lb{{x0 + iconSize * 1.5f, b.min.y}, {x0 + iconSize * 1.5f + lw, b.max.y}};
            // 1.14 * 0.88 is just over 1, so the widened box leaves drawLabel room for the full lw
            // and it does not shrink the label a second time.
            lb.min.x -= lw * 0.07f;  // drawLabel keeps a margin of its own
            lb.max.x += lw * 0.07f;
            drawLabel(btn.label, labelColor, btn.fontSize, s, lb);
        } else if (!childText) {
            drawLabel(btn.label, labelColor, btn.fontSize, s, b);
        }
    }

    // Coloured wedges turned by the wheel's angle, each with its icon and text upright, under a
    // fixed pointer at the top.
    void drawWheel(const PrizeWheel& wheel, const Box& b, float s) {
        const ImVec2 c = b.centre();
        const float r = std::min(b.w(), b.h()) * 0.5f * 0.92f;
        const int n = static_cast<int>(wheel.slices.size());
        constexpr float kRad = 3.14159265f / 180;
        for (int i = 0; i < n; ++i) {
            const WheelSlice& slice = wheel.slices[std::size_t(i)];
            // n is at least 1 inside the loop. With four slices and an angle of 0, the first spans
            // -90 to 0 degrees, the quarter from the top to the right.
            const float width = 360.0f / float(n);
            // Screen angles: 0 along +x, clockwise; the top is -90.
            const float from = (float(i) * width + wheel.angle() - 90) * kRad;
            const float to = from + width * kRad;
            dl->PathLineTo(c);
            // Shares about 64 arc segments among the slices, but gives each at least 4: eight
            // slices get 8 each, twenty get 4 instead of 3.
            dl->PathArcTo(c, r, from, to, std::max(4, 64 / std::max(n, 1)));
            dl->PathFillConvex(col(slice.color));
            // Only the leading edge is drawn, since the other one is the next slice's leading
            // edge.
            dl->AddLine(c, {c.x + r * std::cos(from), c.y + r * std::sin(from)}, IM_COL32(255, 255, 255, 200),
                        2 * s + 1);
            // Only the positions follow the angle; icon and text are placed along this direction
            // and never rotated.
            const float mid = (from + to) * 0.5f;
            const ImVec2 dir{std::cos(mid), std::sin(mid)};
            if (!slice.icon.empty())
                drawIcon(slice.icon, {c.x + dir.x * r * 0.86f, c.y + dir.y * r * 0.86f}, r * 0.1f, IM_COL32_WHITE);
            // Two words stack, so the label keeps its size in a narrow slice (about 20 px at 720p).
            const ImVec2 t{c.x + dir.x * r * 0.54f, c.y + dir.y * r * 0.54f};
            // No wider than the slice's arc at that radius: eight slices allow about 0.44 r, while
            // with six or fewer the cap of 0.56 r holds.
            const float bw = std::min(r * 0.56f, 2 * 3.14159265f * r * 0.56f / float(std::max(n, 1)));
            // Splits at the first space only, so a third word stays with the second. Without a
            // space the whole text is the first word and the second is empty.
            const std::size_t cut = slice.text.find(' ');
            const float line = 36 * s;
            const std::string_view words[] = {std::string_view(slice.text).substr(0, cut),
                                              cut == std::string::npos ? "" : std::string_view(slice.text).substr(cut + 1)};
            // Two words fill the line above and the line below t. A single word gets a box centred
            // on t, and drawLabel returns at once for the empty second one.
            for (int k = 0; k < 2; ++k)
                drawLabel(std::string(words[k]), {1, 1, 1, 1}, 34, s,
                          {{t.x - bw / 2, t.y + (float(k) - (words[1].empty() ? 0.5f : 1)) * line},
                           {t.x + bw / 2, t.y + (float(k) + (words[1].empty() ? 0.5f : 0)) * line}});
        }
        // Rim and hub come after the slices, to cover their outer edges and the point where the
        // dividing lines meet.
        dl->AddCircle(c, r, IM_COL32(255, 255, 255, 230), 96, 6 * s + 1);
        dl->AddCircleFilled(c, r * 0.12f, col({0.1f, 0.1f, 0.12f, 1}), 32);
        dl->AddCircle(c, r * 0.12f, IM_COL32(255, 255, 255, 230), 32, 3 * s + 1);
        const float p = r * 0.09f;
        // Points down with its tip inside the rim, and does not use the wheel's angle, so it stays
        // put while the slices turn.
        dl->AddTriangleFilled({c.x - p, c.y - r - p * 1.2f}, {c.x + p, c.y - r - p * 1.2f}, {c.x, c.y - r + p * 1.2f},
                              col(kAccent));
    }

    // Cropped to the box's shape about the picture's centre, never stretched.
    void drawPicture(const Image& img, const Box& b, float s) {
        const PictureTextures::Picture& p = pictures.get(img.picture);
        // Without a texture nothing is drawn. The size test also keeps the ratios below from
        // dividing by a zero height.
        if (!p.texture || b.w() <= 0 || b.h() <= 0) return;
        const float box = b.w() / b.h(), picture = float(p.width) / float(p.height);
        ImVec2 uv0{0, 0}, uv1{1, 1};
        // The picture is wider than the box, so its sides are cut: a 2:1 picture in a square box
        // gives cut 0.25 and shows u from 0.25 to 0.75.
        if (picture > box) {
            const float cut = (1 - box / picture) * 0.5f;
            uv0.x = cut;
            uv1.x = 1 - cut;
        } else {
            const float cut = (1 - picture / box) * 0.5f;
            uv0.y = cut;
            uv1.y = 1 - cut;
        }
        // ImGui passes the id through untouched, and its OpenGL back end turns it back into the
        // texture name.
        const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(p.texture));
        dl->AddImageRounded(id, b.min, b.max, uv0, uv1, col(img.color),
                            std::min(img.cornerRadius * s, std::min(b.w(), b.h()) * 0.5f));
    }

    // The casts rely on kind() matching the widget's real class; a new kind needs a case here or
    // it is not drawn.
    void drawWidget(Widget& w, float s, Vec2 layout) {
        const Box b = toScreen(w.rect(layout), s);
        switch (w.kind()) {
            case Widget::Kind::Text: {
                const auto& t = static_cast<const Text&>(w);
                drawRichText(t.text, t.richText, t.color, t.bold, t.fontSize, s, b, t.align, true, true,
                             t.maxVisibleLines, t.keepLastLines);
                break;
            }
            case Widget::Kind::Image:
                // On a button's node the image is the button's graphic, drawn with it.
                if (!w.node().getComponent<Button>()) drawImage(static_cast<const Image&>(w), b, s);
                break;
            case Widget::Kind::Button: drawButton(static_cast<Button&>(w), b, s); break;
            case Widget::Kind::Toggle: drawToggle(static_cast<const Toggle&>(w), b, s); break;
            case Widget::Kind::Slider: drawSlider(static_cast<const Slider&>(w), b, s); break;
            case Widget::Kind::Dropdown: {
                auto& dd = static_cast<Dropdown&>(w);
                drawDropdown(dd, b, s);
                if (dd.expanded) openLists.emplace_back(&dd, s);  // drawn over everything, last
                break;
            }
            case Widget::Kind::InputField: drawInputField(static_cast<const InputField&>(w), b, s); break;
            case Widget::Kind::PrizeWheel: drawWheel(static_cast<const PrizeWheel&>(w), b, s); break;
            case Widget::Kind::Joystick: drawJoystick(static_cast<const Joystick&>(w), b, s); break;
        }
    }

    // A picture wins over a sprite, and a sprite over the plain coloured bar.
    void drawImage(const Image& img, const Box& b, float s) {
        if (!img.picture.empty()) {
            drawPicture(img, b, s);
        } else if (!img.sprite.empty()) {
            // Icons sit on a dim plate so they read over the sky and the dirt alike.
            const float m = std::min(b.w(), b.h());
            panel(b, {0, 0, 0, 0.35f * img.color.w}, std::min(img.cornerRadius * s, m * 0.5f));
            drawIcon(img.sprite, b.centre(), m * 0.55f, col(img.color));
        } else {
            Box f = b;
            // The bar shrinks towards its left edge: 200 pixels at a fillAmount of 0.25 leave 50.
            // The radius below uses the shrunk width, so a short bar keeps valid corners.
            f.max.x = f.min.x + f.w() * std::clamp(img.fillAmount, 0.0f, 1.0f);
            panel(f, img.color, std::min(img.cornerRadius * s, std::min(f.w(), f.h()) * 0.5f));
        }
    }

    void drawToggle(const Toggle& tg, const Box& b, float s) {
        const float box = b.h() * 0.7f;
        Box k{{b.min.x, b.centre().y - box / 2}, {b.min.x + box, b.centre().y + box / 2}};
        panel(k, tg.isOn ? kAccent : Vec4{0.1f, 0.1f, 0.12f, 0.7f}, box * 0.2f);
        dl->AddRect(k.min, k.max, col({1, 1, 1, 0.5f}), box * 0.2f, 0, 2 * s + 1);
        if (tg.isOn) {
            const ImVec2 pts[] = {{k.min.x + box * 0.22f, k.min.y + box * 0.52f},
                                  {k.min.x + box * 0.42f, k.min.y + box * 0.72f},
                                  {k.min.x + box * 0.78f, k.min.y + box * 0.3f}};
            dl->AddPolyline(pts, 3, IM_COL32_WHITE, 0, box * 0.12f);
        }
        Box lb{{k.max.x + box * 0.35f, b.min.y}, b.max};
        // The size is wanted in reference pixels, hence the division by s: a toggle 30 pixels high
        // at scale 0.5 gives 60 * 0.6 = 36.
        drawRichText(tg.label, true, {1, 1, 1, 1}, false, std::min(40.0f, b.h() / s * 0.6f), s, lb, Text::Align::Left,
                     true);
    }

    void drawSlider(const Slider& sl, const Box& b, float s) {
        const float range = sl.maxValue - sl.minValue;
        // A slider whose limits are equal rests at the left end instead of dividing by zero. A
        // value of 5 between 0 and 20 gives 0.25.
        const float t = range != 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
        const float th = std::min(b.h() * 0.28f, 16 * s), cy = b.centre().y;
        Box track{{b.min.x, cy - th / 2}, {b.max.x, cy + th / 2}};
        panel(track, {0.1f, 0.1f, 0.12f, 0.75f}, th / 2);
        Box fill = track;
        fill.max.x = b.min.x + b.w() * t;
        panel(fill, kAccent, th / 2);
        // The knob is centred on the end of the fill, so at either limit half of it reaches past
        // the track.
        dl->AddCircleFilled({b.min.x + b.w() * t, cy}, std::min(b.h() * 0.42f, 30 * s),
                            col({1, 1, 1, sl.interactable ? 1.0f : 0.5f}));
    }

    void drawDropdown(const Dropdown& dd, const Box& b, float s) {
        const float r = std::min(12 * s, b.h() * 0.3f);
        panel(b, {0.1f, 0.1f, 0.12f, 0.8f}, r);
        dl->AddRect(b.min, b.max, col({1, 1, 1, 0.35f}), r, 0, 2 * s + 1);
        // The options may have been replaced by fewer since the value was set.
        const bool shows = dd.value() >= 0 && dd.value() < int(dd.options.size());
        const std::string cur = shows ? dd.options[std::size_t(dd.value())] : "";
        // Keeps a square as wide as the box is high free on the right for the arrow.
        Box tb{{b.min.x + b.h() * 0.3f, b.min.y}, {b.max.x - b.h(), b.max.y}};
        drawRichText(cur, true, {1, 1, 1, 1}, false, fieldText(b, s), s, tb, Text::Align::Left, false, false);
        drawIcon("down", {b.max.x - b.h() * 0.5f, b.centre().y}, std::min(b.h() * 0.3f, 30 * s), IM_COL32_WHITE);
    }

    void drawInputField(const InputField& in, const Box& b, float s) {
        const float r = std::min(12 * s, b.h() * 0.3f);
        panel(b, {0.05f, 0.05f, 0.07f, 0.85f}, r);
        dl->AddRect(b.min, b.max, col(in.focused ? kAccent : Vec4{1, 1, 1, 0.35f}), r, 0, 2 * s + 1);
        Box tb{{b.min.x + b.h() * 0.3f, b.min.y}, {b.max.x - b.h() * 0.3f, b.max.y}};
        const bool empty = in.text.empty();
        std::string shown = empty ? in.placeholder : in.text;
        // The caret shows during the first half of each second, and in an empty field it takes the
        // placeholder's place.
        if (in.focused && std::fmod(ImGui::GetTime(), 1.0) < 0.5) shown = (empty ? "" : shown) + "|";
        // One line; a long entry shows its end, where the caret is.
        ImFont* f = font(fieldText(b, s), false);
        // Must use the same font and size as the drawRichText call below, or the end of the text
        // would not line up with the field's edge.
        const float tw = f->CalcTextSizeA(fieldText(b, s) * s, FLT_MAX, 0, shown.c_str()).x;
        // Text of 300 pixels in a space of 200 starts 100 further left, so its end meets the right
        // edge and the clip hides what falls outside the field.
        if (tw > tb.w()) tb.min.x = tb.max.x - tw;
        dl->PushClipRect(b.min, b.max, true);
        // Drawn as plain text, so tags typed by the user appear as typed.
        drawRichText(shown, false, empty && !in.focused ? Vec4{1, 1, 1, 0.45f} : Vec4{1, 1, 1, 1}, false,
                     fieldText(b, s), s, tb, Text::Align::Left, false, false);
        dl->PopClipRect();
    }

    void drawJoystick(const Joystick& js, const Box& b, float s) {
        const ImVec2 c = b.centre();
        const float radius = std::min(b.w(), b.h()) * 0.5f;
        dl->AddCircleFilled(c, radius, col({0.05f, 0.05f, 0.07f, 0.4f}), 48);
        dl->AddCircle(c, radius, col({1, 1, 1, 0.45f}), 48, 3 * s + 1);
        drawIcon("left", {c.x - radius * 0.75f, c.y}, radius * 0.28f, col({1, 1, 1, 0.55f}));
        drawIcon("right", {c.x + radius * 0.75f, c.y}, radius * 0.28f, col({1, 1, 1, 0.55f}));
        // With a handleRange of 1 and a radius of 100 the handle travels 60, and its own radius of
        // 40 then just touches the rim.
        const float travel = radius * js.handleRange * 0.6f;
        // Up is positive for the stick but negative on screen, so vertical is subtracted.
        const ImVec2 hc{c.x + js.horizontal() * travel, c.y - js.vertical() * travel};
        dl->AddCircleFilled(hc, radius * 0.4f, col(js.held() ? kAccent : Vec4{1, 1, 1, 0.75f}), 40);
    }

    // Text size for a one-line field, in reference pixels: never below a readable 15 screen
    // pixels (a tall window scales the layout down by its width) while the box can hold it.
    static float fieldText(const Box& b, float s) {
        // A box 24 high at scale 0.25 first gives 10 pixels, is raised to 15 and returned as 60
        // reference pixels. A box only 16 high stops at 12, three quarters of its height.
        const float px = std::min(b.h() * 0.45f, 40.0f * s);
        return std::max(px, std::min(15.0f, b.h() * 0.75f)) / s;
    }

    // Runs after all the canvases, so s must be the scale stored with the dropdown; the row
    // rectangles are in that canvas's layout units.
    void drawOpenList(Dropdown& dd, float s) {
        for (int i = 0; i < int(dd.options.size()); ++i) {
            const Box b = toScreen(dd.optionRect(i), s);
            panel(b, i == dd.value() ? kAccent * Vec4(1, 1, 1, 0.95f) : Vec4{0.12f, 0.12f, 0.15f, 0.96f}, 0);
            Box tb{{b.min.x + b.h() * 0.3f, b.min.y}, b.max};
            drawRichText(dd.options[std::size_t(i)], true, {1, 1, 1, 1}, false, fieldText(b, s), s, tb,
                         Text::Align::Left, false, false);
            // The row the keys or the pad stand on.
            if (i == dd.highlighted && ui().focusShown())
                dl->AddRect({b.min.x + 2 * s, b.min.y + 2 * s}, {b.max.x - 2 * s, b.max.y - 2 * s}, IM_COL32_WHITE, 0,
                            0, std::max(2.0f, 4 * s));
        }
    }

    // The key and pad focus: a bright ring just outside the widget.
    void drawFocus(const Widget& w, float s, Vec2 layout) {
        Box b = toScreen(w.rect(layout), s);
        // At scale 1 the white ring stands 8 pixels outside the widget and the accent ring 12. The
        // minimum keeps both apart from the widget on small windows.
        const float grow = std::max(3.0f, 8 * s);
        b.min = {b.min.x - grow, b.min.y - grow};
        b.max = {b.max.x + grow, b.max.y + grow};
        const float r = std::min(28 * s, std::min(b.w(), b.h()) * 0.5f);
        dl->AddRect(b.min, b.max, col({1, 1, 1, 0.95f}), r, 0, std::max(2.5f, 5 * s));
        dl->AddRect({b.min.x - grow * 0.5f, b.min.y - grow * 0.5f}, {b.max.x + grow * 0.5f, b.max.y + grow * 0.5f},
                    col(kAccent, 0.9f), r, 0, std::max(1.5f, 3 * s));
    }

    void drawHelp(Vec2 screen) {
        // The help scales by the screen alone, independent of any canvas, and the smaller ratio
        // keeps a 1920 by 1080 area in view.
        const float s = std::min(screen.x / 1920, screen.y / 1080);
        const bool pad = ui().padsConnected() > 0;  // a pad's buttons stand where the keys would
        const auto lines = ui::helpLines(ui().bindings(), pad);
        // The 170 holds the 105 above the rows and the 60 for the footer, with 5 to spare. Ten
        // lines make 690: the rows end at 625 and the footer starts at 630.
        const float rowH = 52, w = 1500, h = 170 + rowH * float(lines.size());
        const ImVec2 c{screen.x / 2, screen.y / 2};
        Box b{{c.x - w / 2 * s, c.y - h / 2 * s}, {c.x + w / 2 * s, c.y + h / 2 * s}};
        dl->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 110));
        panel(b, {0.08f, 0.09f, 0.11f, 0.94f}, 28 * s);
        dl->AddRect(b.min, b.max, col(kAccent, 0.8f), 28 * s, 0, 3 * s);
        Box title{{b.min.x, b.min.y + 20 * s}, {b.max.x, b.min.y + 90 * s}};
        drawRichText("<b>CONTROLS</b>", true, kAccent, true, 52, s, title, Text::Align::Center, false);
        float y = b.min.y + 105 * s;
        for (const auto& [keys, what] : lines) {
            Box kb{{b.min.x + 50 * s, y}, {b.min.x + 980 * s, y + rowH * s}};
            Box wb{{b.min.x + 1000 * s, y}, {b.max.x - 40 * s, y + rowH * s}};
            drawRichText(keys, false, {1, 0.8f, 0.45f, 1}, true, 30, s, kb, Text::Align::Left, false);
            drawRichText(what, false, {0.92f, 0.94f, 0.97f, 1}, false, 30, s, wb, Text::Align::Left, false);
            y += rowH * s;
        }
        Box foot{{b.min.x, b.max.y - 60 * s}, {b.max.x, b.max.y - 15 * s}};
        drawRichText(ui::helpFooter(ui().bindings(), pad), false, {0.7f, 0.72f, 0.78f, 1}, false, 26, s, foot,
                     Text::Align::Center, false);
    }

    void draw() {
        UiSystem& sys = ui();
        ImGui::SetCurrentContext(context);
        // The back ends go before ImGui::NewFrame; the SDL one fills in DisplaySize, which is read
        // right after.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        const ImVec2 ds = ImGui::GetIO().DisplaySize;
        // A minimised window can report a size of 0; at least 1 keeps the scales above zero.
        const Vec2 screen{std::max(1.0f, ds.x), std::max(1.0f, ds.y)};
        sys.setScreenSize(screen);
        // Baked for the largest canvas scale: a portrait canvas draws larger than the landscape ones.
        float canvasScale = std::min(screen.x / 1920, screen.y / 1080);
        for (const Canvas* c : sys.canvases()) canvasScale = std::max(canvasScale, sys.scale(*c));
        // On a display with two framebuffer pixels per window unit the fonts are baked twice as
        // large, so the glyphs stay sharp.
        const float scale = canvasScale * ImGui::GetIO().DisplayFramebufferScale.y;
        // Baking is slow, so changes of up to 2% are left to glyph scaling: going from 1.00 to
        // 1.01 keeps the fonts, 1.03 bakes anew.
        if (std::abs(scale - fontScale) > 0.02f * std::max(scale, 0.01f)) {
            // Has to happen before ImGui::NewFrame, which locks the font atlas until the frame is
            // rendered. The texture is then recreated, as the old one holds the former glyph
            // layout.
            bakeFonts(scale);
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
        ImGui::NewFrame();
        dl = ImGui::GetBackgroundDrawList();
        openLists.clear();
        for (Canvas* c : sys.canvases()) {
            // Stored on the canvas before its widgets are drawn, since their rectangles are worked
            // out from it.
            c->layoutSize = sys.layoutSize(*c);
            const float s = sys.scale(*c);
            for (Widget* w : sys.widgetsIn(*c)) {
                if (!w->isActiveAndEnabled()) continue;
                drawWidget(*w, s, c->layoutSize);
                // Drawn right after its widget, so widgets that come later can cover the ring.
                if (sys.focusShown() && w == sys.focused()) drawFocus(*w, s, c->layoutSize);
            }
        }
        for (auto& [d, s] : openLists) drawOpenList(*d, s);
        if (sys.helpVisible()) drawHelp(screen);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        dl = nullptr;

        // The platform's text input (on-screen keyboards) follows the focused field.
        const bool want = sys.focusedField() != nullptr;
        if (want != textInputOn) {
            textInputOn = want;
            if (want) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
    }
};

// If a back end fails to start, ok_ stays false and handleEvent and draw do nothing; the context
// is kept for the destructor to free.
UiRenderer::UiRenderer(World& world, SDL_Window* window, void* glContext)
    : impl_(std::make_unique<Impl>(world, window)) {
    IMGUI_CHECKVERSION();
    impl_->context = ImGui::CreateContext();
    // CreateContext switches to the new context only when none is current, so it is selected
    // explicitly.
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI is written to disk
    io.LogFilename = nullptr;
    impl_->sdlReady = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    impl_->glReady = impl_->sdlReady && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!impl_->glReady) {
        log::error("UI: the drawing back end could not start");
        return;
    }
    impl_->input.openPads();
    int w = 0, h = 0;
    // The drawable size is in real pixels, which can exceed the window size on dense displays, and
    // so matches the scale draw() bakes for.
    SDL_GL_GetDrawableSize(window, &w, &h);
    impl_->bakeFonts(std::min(float(w) / 1920, float(h) / 1080));
    UiSystem::install(world);
    ok_ = true;
}

// Takes things down in reverse: pads and text input, then the OpenGL and SDL back ends as far as
// they started, and the context last because the back ends keep their data in it.
UiRenderer::~UiRenderer() {
    if (!impl_->context) return;
    ImGui::SetCurrentContext(impl_->context);
    impl_->input.closePads();
    if (impl_->textInputOn) SDL_StopTextInput();
    if (impl_->glReady) ImGui_ImplOpenGL3_Shutdown();
    if (impl_->sdlReady) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(impl_->context);
}

bool UiRenderer::handleEvent(const SDL_Event& e) {
    if (!ok_) return false;
    ImGui::SetCurrentContext(impl_->context);
    // ImGui sees every event, but the result comes from SdlInput alone, so ImGui never claims one
    // for itself.
    ImGui_ImplSDL2_ProcessEvent(&e);
    return impl_->input.handle(e);
}

void UiRenderer::draw() {
    if (ok_) impl_->draw();
}

}  // namespace dl
