// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL_ttf.h>

#include <filesystem>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextRasterizer.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Checks text from the tags in a string to the pixels on the screen. Most tests create a TextMesh,
// draw a frame and count the pixels of one colour inside the text's bounds, because exact glyph
// shapes depend on the fonts installed. Tag parsing, line wrapping and font choice are also tested
// by calling the rasterizer and the font library directly. The font library is shared by all
// tests, so the system fonts are put back after each one.
class RenderTextTest : public RenderFixture {
protected:
  // One test points the library at a folder without fonts; without this step, later tests would
  // find no font either.
  void TearDown() override { FontLibrary::UseSystemFonts(); }

  // The text is yellow at the origin, so counting yellow pixels tells whether the mesh's own
  // colour was used.
  TextMesh& Mesh(const std::string& text, Font font = {}) {
    Object& o = scene->CreateObject("text");
    auto& t = o.AddComponent<TextMesh>();
    t.SetText(text);
    t.SetFont(std::move(font));
    t.SetSize(2);
    t.SetColor(Color(1, 1, 0));
    return t;
  }
  /// Pixels in the text's world bounds that have the colour `c`.
  int Count(const TextMesh& t, Color c) {
    Rect r = t.worldBounds();
    int n = 0;
    // One step is one pixel at 18 pixels per unit. When there is nothing to draw, the bounds have
    // min above max, so the loops do not run and the count is 0.
    for (float x = r.min.x; x <= r.max.x; x += 1.f / 18)
      for (float y = r.min.y; y <= r.max.y; y += 1.f / 18) n += Near(At({x, y}), c, 0.1f) ? 1 : 0;
    return n;
  }
};

TEST_F(RenderTextTest, DrawsInItsColourAroundItsAnchor) {
  auto& t = Mesh("Hola 12");
  Frame();
  Rect r = t.worldBounds();
  EXPECT_NEAR(r.center().x, 0, 0.05f) << "centred by default";
  // The two factors of 2 cancel, so the height in the world must equal the block height itself.
  EXPECT_NEAR(r.size().y, 2 * t.blockSize().y / 2, 0.01f);
  EXPECT_GT(r.size().x, r.size().y);
  EXPECT_GT(Count(t, Color(1, 1, 0)), 20);

  // The anchor names the corner that sits on the object's position: the text now extends right and
  // down from the origin, so its left and top edges are at 0.
  t.SetAnchor(TextAnchor::UpperLeft);
  Rect left = t.worldBounds();
  EXPECT_NEAR(left.min.x, 0, 1e-4f);
  EXPECT_NEAR(left.max.y, 0, 1e-4f);
  t.SetTopColor(Color(1, 0, 0));
  t.SetBottomColor(Color(0, 0, 1));
  Frame();
  // A blend from red to blue has no green in it, so no pixel may come near the yellow set before.
  EXPECT_EQ(Count(t, Color(1, 1, 0)), 0);
}

TEST_F(RenderTextTest, RichColourTagsAreBakedIn) {
  auto& t = Mesh("<color=#00FF00>AAAA</color>");
  t.SetRichText(true);
  Frame();
  EXPECT_GT(Count(t, Color(0, 1, 0)), 20);
  EXPECT_EQ(Count(t, Color(1, 1, 0)), 0);
  // Expected are four runs: "a", a bold "b", "c" at size 3 and the unknown tag as plain text. A
  // run with no size tag in force has size 0, which is why the last one is checked for it.
  auto runs = TextRasterizer::Parse("a<b>b</b><size=3>c</size><nope>", true);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_FLOAT_EQ(runs[2].size, 3);
  EXPECT_EQ(runs[3].text, "<nope>") << "unknown tags stay as written";
  EXPECT_FLOAT_EQ(runs[3].size, 0);
}

TEST_F(RenderTextTest, FontsAreChosenToCoverTheText) {
  // With no family asked for, text that the default family can write must get that family.
  FontFace latin = FontLibrary::FindFor("Hola", "");
  ASSERT_TRUE(latin.valid());
  EXPECT_EQ(latin.family, FontLibrary::DefaultFamily());
  // Each text goes with the code point of one of its own characters, used to ask the chosen font
  // for a glyph.
  struct Case {
    const char* text;
    Uint32 sample;
  } cases[] = {{"日本語", 0x65E5}, {"한국어", 0xD55C}, {"Привет", 0x041F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A family is requested, but the check is on the glyph: that family or another may be
    // returned, as long as it can write the text.
    FontFace f = FontLibrary::FindFor(c.text, "Comfortaa");
    ASSERT_TRUE(f.valid());
    TTF_Font* font = FontLibrary::Open(f, 24, false);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, c.sample)) << f.family;
  }
  auto& t = Mesh("日本語", Font::ForLanguage("ja"));
  Frame();
  EXPECT_GT(Count(t, Color(1, 1, 0)), 20);
}

// Japanese has no spaces: a long sentence still wraps at its room, between characters, and a
// closing mark stays on the line of the character before it.
TEST_F(RenderTextTest, JapaneseWrapsBetweenCharactersButNotBeforeAClosingMark) {
  TextStyle style;
  style.font = Font::ForLanguage("ja");
  style.pixelSize = 30;
  auto size = [&](const std::string& text, int wrap) {
    // A width of 0 means no wrapping. The lambda changes the shared style, so every call sets the
    // width again.
    style.wrapWidth = wrap;
    const TextImage m = TextRasterizer::Render(text, style, false);
    return std::pair{m.width, m.height};
  };
  // Widths are measured with the font in use, not written as numbers, because they differ from
  // font to font.
  const auto [oneLine, lineHeight] = size("あ", 0);
  const auto [four, _] = size("ああああ", 0);
  const auto [three, __] = size("あああ", 0);
  ASSERT_GT(oneLine, 0);
  const auto [w, h] = size("ああああああああ", four);
  EXPECT_LE(w, four);
  // Two pixels of slack allow for line spacing a little tighter than two separate lines.
  EXPECT_GE(h, 2 * lineHeight - 2) << "two lines";
  // "ああああ。" in the width of four characters: the full stop takes the last one with it.
  const auto [wStop, hStop] = size("ああああ。", four);
  // The lines become three characters, then one with the full stop, so the widest is three.
  // Breaking just before the mark would leave a first line four wide.
  EXPECT_EQ(wStop, three);
  EXPECT_GE(hStop, 2 * lineHeight - 2);
  // Without a room nothing breaks.
  EXPECT_EQ(size("ああああああああ", 0).second, lineHeight);
}

TEST_F(RenderTextTest, MissingFamilyFallsBackWithOneLogLine) {
  LogCapture log;
  auto& a = Mesh("Uno", Font::Family("No Such Family Kelvora"));
  auto& b = Mesh("Dos", Font::Family("No Such Family Kelvora"));
  Frame();
  Frame();
  // Two meshes and two frames give several occasions to report the family, yet one line is
  // expected.
  EXPECT_EQ(log.Count("no font family \"No Such Family Kelvora\""), 1);
  // The text must still appear, drawn with another font.
  EXPECT_GT(Count(a, Color(1, 1, 0)), 10);
  EXPECT_GT(Count(b, Color(1, 1, 0)), 10);
}

TEST_F(RenderTextTest, NoFontAtAllDrawsNothing) {
  std::string empty = std::string(KELVORA_BINARY_DIR) + "/no-fonts-here";
  std::filesystem::create_directories(empty);
  LogCapture log;
  // A folder without fonts is accepted; the lack shows only when text needs a font.
  ASSERT_TRUE(FontLibrary::UseFontFolder(empty));
  auto& t = Mesh("Nada");
  Mesh("Nada tampoco");
  Frame();
  Frame();
  EXPECT_EQ(log.Count("no font is available"), 1);
  EXPECT_TRUE(Near(At({0, 0}), background));
  // Empty bounds are marked by min lying above max, which keeps them apart from a real box of zero
  // size at the origin.
  EXPECT_EQ(t.worldBounds().min.x > t.worldBounds().max.x, true) << "nothing to draw, no bounds";
}

}  // namespace
