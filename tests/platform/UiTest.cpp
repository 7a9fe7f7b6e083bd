// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/input/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// The screen is 320 x 180: one pixel is 6 canvas units.
class UiTest : public RenderFixture {
protected:
  // The base fixture must be set up first, because the scene and the camera used here come from
  // it. The black background gives the pixel checks a known colour wherever nothing is drawn.
  void SetUp() override {
    RenderFixture::SetUp();
    canvasObject = &scene->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>();
    camera->SetBackgroundColor(Color::Black());
  }

  // Without a parent the piece goes directly under the canvas. The position is relative to the
  // parent's anchor, so a child at (0, 0) sits in the middle of its parent. Pieces created later
  // lie on top of earlier siblings.
  Object& Piece(const char* name, Vector2 pos, Vector2 size, Object* parent = nullptr) {
    Object& o = scene->CreateObject(name, parent ? parent : canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return o;
  }
  Image& Picture(const char* name, Vector2 pos, Vector2 size, Color c, Object* parent = nullptr) {
    auto& img = Piece(name, pos, size, parent).AddComponent<Image>();
    img.SetColor(c);
    return img;
  }
  /// A canvas point (origin at the centre, canvas units) in screen pixels.
  static Vector2 Screen(Vector2 canvasPoint) { return (canvasPoint + Vector2{960, 540}) / 6.f; }
  // The conversion holds for the 320 x 180 screen only: (-480, 0) becomes (480, 540) / 6, which is
  // pixel (80, 90).
  Color PixelAtCanvas(Vector2 p) const {
    Vector2 s = Screen(p);
    return offscreen->PixelAtScreen(s.x, s.y);
  }
  // Each phase gets a frame of its own, so the listeners have run by the time this returns and a
  // test can check its counters straight away. A click therefore takes two calls, Began and Ended.
  void Touch(TouchPhase phase, Vector2 canvasPoint, int finger = 1) {
    Input::FeedTouch(finger, phase, Screen(canvasPoint));
    Frame();
  }

  Object* canvasObject = nullptr;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndScreenScale) {
  Object& corner = Piece("corner", {-20, -20}, {200, 100});
  auto* rt = corner.GetComponent<RectTransform>();
  // With anchor and pivot both at the top right, the position is the gap between the two corners:
  // 20 units are 3.33 pixels, so the right edge lies at 316.67 and the top at 176.67.
  rt->SetAnchor({1, 1});
  rt->SetPivot({1, 1});
  Object& fill = Piece("fill", {0, 0}, {0, 0}, &corner);
  // The piece was made with size zero. Stretching ties it to its parent's edges, so it takes on
  // the parent's 200 x 100 and the same screen rectangle.
  fill.GetComponent<RectTransform>()->Stretch();
  Frame();
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 1.f / 6);
  Rect r = rt->screenRect();
  EXPECT_NEAR(r.max.x, 320 - 20 / 6.f, 1e-3f);
  EXPECT_NEAR(r.max.y, 180 - 20 / 6.f, 1e-3f);
  EXPECT_NEAR(r.size().x, 200 / 6.f, 1e-3f);
  EXPECT_EQ(fill.GetComponent<RectTransform>()->size(), Vector2(200, 100));
  EXPECT_EQ(fill.GetComponent<RectTransform>()->screenRect(), r);

  // Moving the transform by hand moves the anchored position with it.
  corner.transform().Translate({-30, 0, 0});
  Frame();
  // The hand-made move of -30 is added to the anchored -20, giving -50. If layout wrote the old
  // anchored position back instead, the move would be lost.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-50, -20));

  // The scale becomes 640 / 1920 = 1/3, so 480 pixels are 1440 canvas units and the 20-unit gap is
  // now 6.67 pixels.
  Input::SetScreenSize(640, 480);  // 4:3: the canvas keeps 1920 wide and grows taller
  UiSystem* ui = engine.GetSystem<UiSystem>();
  // Layout is called directly, so the rectangles can be checked at the new size without running a
  // whole frame.
  ui->Layout();
  EXPECT_FLOAT_EQ(Canvas::Size().x, 1920);
  EXPECT_FLOAT_EQ(Canvas::Size().y, 1440);
  EXPECT_NEAR(rt->screenRect().max.y, 480 - 20 / 3.f, 1e-3f) << "still in the top-right corner";
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesDownTheTree) {
  Object& panel = Piece("panel", {0, 0}, {1920, 1080});
  panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Picture("a", {-480, 0}, {600, 600}, Color::White(), &panel);
  // The inner group sits at 480, and its picture at (0, 0) inside it, so that picture is sampled
  // at canvas x 480.
  Object& inner = Piece("inner", {480, 0}, {600, 600}, &panel);
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.5f);
  Picture("b", {0, 0}, {600, 600}, Color::White(), &inner);
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({-480, 0}), Color(0.5f, 0.5f, 0.5f))) << Describe(PixelAtCanvas({-480, 0}));
  // White over black shows the resulting alpha as grey: 0.5 from the panel times 0.5 from the
  // inner group is 0.25.
  EXPECT_TRUE(Near(PixelAtCanvas({480, 0}), Color(0.25f, 0.25f, 0.25f))) << Describe(PixelAtCanvas({480, 0}));
  // The panel's factor drops out and the inner group's own 0.5 remains.
  innerGroup.SetIgnoreParentGroups(true);
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({480, 0}), Color(0.5f, 0.5f, 0.5f)));
  panel.GetComponent<CanvasGroup>()->SetAlpha(0);
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({-480, 0}), Color::Black()));
}

TEST_F(UiTest, FillAmountShowsPartOfTheImage) {
  // The picture spans x -840 to -360. Half a fill from the left ends at -600, so -720 is lit and
  // -480 is not.
  auto& h = Picture("h", {-600, 0}, {480, 480}, Color(1, 0, 0));
  h.SetFillAmount(0.5f);
  auto& v = Picture("v", {0, 0}, {480, 480}, Color(0, 1, 0));
  v.SetFillMethod(FillMethod::Vertical);
  v.SetFillOrigin(1);  // from the top
  // The picture spans y -240 to 240 with y pointing up, so the top quarter is 120 to 240: 200 is
  // lit and 60 is not.
  v.SetFillAmount(0.25f);
  auto& r = Picture("r", {600, 0}, {480, 480}, Color(0, 0, 1));
  r.SetFillMethod(FillMethod::Radial360);
  r.SetFillOrigin(2);  // from twelve o'clock, clockwise
  // A quarter turn clockwise from the top covers the upper right. The samples lie 100 units from
  // the centre (600, 0) along both axes, in the middle of a quarter and away from its edges.
  r.SetFillAmount(0.25f);
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({-720, 0}), Color(1, 0, 0)));
  EXPECT_TRUE(Near(PixelAtCanvas({-480, 0}), Color::Black()));
  EXPECT_TRUE(Near(PixelAtCanvas({0, 200}), Color(0, 1, 0)));
  EXPECT_TRUE(Near(PixelAtCanvas({0, 60}), Color::Black()));
  EXPECT_TRUE(Near(PixelAtCanvas({700, 100}), Color(0, 0, 1))) << "top-right quarter";
  EXPECT_TRUE(Near(PixelAtCanvas({500, 100}), Color::Black())) << "top-left quarter";
  EXPECT_TRUE(Near(PixelAtCanvas({700, -100}), Color::Black())) << "bottom-right quarter";
  // Three quarters of a turn add the lower right and then the lower left. The upper left is the
  // last to fill and stays dark.
  r.SetFillAmount(0.75f);
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({700, -100}), Color(0, 0, 1)));
  EXPECT_TRUE(Near(PixelAtCanvas({500, -100}), Color(0, 0, 1)));
  EXPECT_TRUE(Near(PixelAtCanvas({500, 100}), Color::Black()));
}

TEST_F(UiTest, PreserveAspectAndPicturesAndMissingPictures) {
  auto& img = Picture("split", {0, 0}, {1200, 300}, Color::White());
  img.SetPicture("test/split");  // 2:1 picture in a 4:1 rectangle
  // At 2:1 and 300 high the picture is 600 wide, from -300 to 300. The samples at -150 and 150
  // fall in its two halves, while -450 is inside the rectangle but outside the picture.
  img.SetPreserveAspect(true);
  // The capture starts before the unknown picture is named, so the error is caught whether it is
  // logged when the name is set or when the frame is drawn.
  LogCapture log;
  auto& missing = Picture("missing", {0, 400}, {300, 300}, Color::White());
  missing.SetPicture("nope/none");
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({-150, 0}), Color::Hex(0xE63946)));
  EXPECT_TRUE(Near(PixelAtCanvas({150, 0}), Color::Hex(0x1D4ED8)));
  EXPECT_TRUE(Near(PixelAtCanvas({-450, 0}), Color::Black())) << "kept 2:1, centred";
  EXPECT_TRUE(Near(PixelAtCanvas({0, 400}), Color::Black())) << "a missing picture draws nothing";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no picture \"nope/none\""));
}

TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOverIt) {
  Object& o = Piece("button", {0, 0}, {400, 200});
  o.AddComponent<Image>();
  auto& button = o.AddComponent<Button>();
  // The counters are kept apart because one gesture can raise some events and not others: a press
  // dragged off the button gives a down, a drag and an up, but no click.
  int clicks = 0, downs = 0, ups = 0, drags = 0;
  button.AddListener([&] { ++clicks; });
  button.AddPointerDownListener([&](const PointerEvent&) { ++downs; });
  button.AddPointerUpListener([&](const PointerEvent&) { ++ups; });
  button.AddBeginDragListener([&](const PointerEvent&) { ++drags; });

  Touch(TouchPhase::Began, {10, 10});
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(UiSystem::PointerOverUi());
  // The finger has moved 10 units, under two pixels, and is still on the button, so this counts as
  // a click.
  Touch(TouchPhase::Ended, {20, 10});
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  Touch(TouchPhase::Began, {10, 10});
  // The button reaches from -200 to 200, so x 600 is well outside it. The drag is still reported
  // to the button, because that is where the press began.
  Touch(TouchPhase::Moved, {600, 10});  // past the drag threshold, off the button
  EXPECT_EQ(drags, 1);
  Touch(TouchPhase::Ended, {600, 10});
  // The button that took the press also gets the release, wherever the finger is lifted. Only the
  // click depends on where it ends.
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 1) << "released outside: no click";

  // The press misses the button, so the down count stays at 2, and lifting the finger over the
  // button afterwards gives no click.
  Touch(TouchPhase::Began, {-700, 300});  // not on the button
  EXPECT_EQ(downs, 2);
  EXPECT_FALSE(UiSystem::PointerOverUi());
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_EQ(clicks, 1) << "a press that began elsewhere does not click";

  button.SetInteractable(false);
  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_EQ(clicks, 1);
  // The button is switched on again so that the group added next is the only thing left that can
  // hold back the click.
  button.SetInteractable(true);
  o.AddComponent<CanvasGroup>().SetInteractable(false);
  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_EQ(clicks, 1) << "a group that is not interactable holds the button too";
}

// Offers an operation that a button can call by name. The name given to AddOperation must match
// the one defined here, and the lambda counts on this very component, so it must outlive the
// calls.
class Counter : public Component {
public:
  int calls = 0;
  Counter() { DefineOperation("B_Pulsar", [this] { ++calls; }); }
};

TEST_F(UiTest, ClickCallsNamedOperationsAndTopMostPieceWins) {
  Object& under = Piece("under", {0, 0}, {400, 400});
  under.AddComponent<Image>();
  int underClicks = 0;
  under.AddComponent<Button>().AddListener([&] { ++underClicks; });
  // Created after "under" and centred on it, so it takes the touches from -100 to 100. The ring
  // around it, up to 200, still belongs to the larger button.
  Object& over = Piece("over", {0, 0}, {200, 200});
  over.AddComponent<Image>();
  auto& target = scene->CreateObject("target").AddComponent<Counter>();
  over.AddComponent<Button>().AddOperation(target, "B_Pulsar");
  // The label covers the middle of the upper button, so the touch at (0, 0) lands on the text
  // first and has to travel up to the parent that handles clicks.
  Object& label = Piece("label", {0, 0}, {100, 100}, &over);
  label.AddComponent<Text>().SetText("OK");  // a child without a handler passes to the button

  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(underClicks, 0);
  // (150, 150) is outside the upper piece and inside the lower one, so the lower button gets its
  // first click.
  Touch(TouchPhase::Began, {150, 150});
  Touch(TouchPhase::Ended, {150, 150});
  EXPECT_EQ(underClicks, 1);

  over.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_EQ(underClicks, 2) << "pointers pass through a group that does not block them";
  // The upper piece no longer counts here, but the lower one still lies under this point. At x 800
  // there is no piece at all.
  EXPECT_TRUE(UiSystem::IsOverUi(Screen({0, 0})));
  EXPECT_FALSE(UiSystem::IsOverUi(Screen({800, 0})));
}

TEST_F(UiTest, InputFieldTakesTypingWhileFocused) {
  Object& o = Piece("mail", {0, 0}, {800, 120});
  o.AddComponent<Image>();
  auto& field = o.AddComponent<InputField>();
  Object& textObject = Piece("text", {0, 0}, {780, 100}, &o);
  auto& text = textObject.AddComponent<Text>();
  auto& placeholder = Piece("placeholder", {0, 0}, {780, 100}, &o).AddComponent<Text>();
  placeholder.SetText("e-mail");
  // The field works through two separate texts: one shows what was typed, and the placeholder is
  // enabled only while the field is empty.
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholder);
  field.SetContentType(ContentType::Email);
  field.SetCharacterLimit(12);
  std::vector<std::string> changes, submits, ends;
  field.AddValueChangedListener([&](const std::string& s) { changes.push_back(s); });
  field.AddSubmitListener([&](const std::string& s) { submits.push_back(s); });
  field.AddEndEditListener([&](const std::string& s) { ends.push_back(s); });

  // Text that arrives while no field has the focus is dropped; it does not turn up in the field
  // once it is touched.
  Input::FeedText("ignored");
  Frame();
  EXPECT_EQ(field.text(), "") << "not focused yet";
  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_TRUE(field.isFocused());
  Input::FeedText("ana @b@c.es");  // the space and the second @ are not e-mail characters
  Frame();
  // Filtering runs over what was typed, one character at a time: "ana" stays, the space goes, the
  // first @ stays, the second goes. Nine characters remain.
  EXPECT_EQ(field.text(), "ana@bc.es");
  EXPECT_EQ(text.text(), "ana@bc.es");
  EXPECT_FALSE(placeholder.enabled());
  Input::FeedKey(Key::Backspace, true);
  // The frame between key down and key up lets the field see the press. It removes the last "s"
  // and leaves eight characters.
  Frame();
  Input::FeedKey(Key::Backspace, false);
  Input::FeedText("cat.com.es");  // cut at 12 characters
  Frame();
  // Eight characters leave room for four under the limit of 12, so "cat." is kept and the rest of
  // the typed text is lost. The caret follows to the end, at 12.
  EXPECT_EQ(field.text(), "ana@bc.ecat.");
  EXPECT_EQ(field.caretPosition(), 12);
  // Return submits the text, ends the edit and takes the focus away, so both the submit and the
  // end-edit listeners hear it.
  Input::FeedKey(Key::Return, true);
  Frame();
  Input::FeedKey(Key::Return, false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(submits, std::vector<std::string>{"ana@bc.ecat."});
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(changes.back(), "ana@bc.ecat.");

  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_TRUE(field.isFocused());
  // The press alone ends the edit, without waiting for the finger to lift. Only the end-edit count
  // goes up, to 2.
  Touch(TouchPhase::Began, {0, 400});  // elsewhere: the edit ends
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends.size(), 2u);

  // Filter returns just the part that may be added, not the joined text: "12" already fills two of
  // four places, so of the digits 3, 4 and 5 only "34" fits.
  EXPECT_EQ(InputField::Filter("12", "3a4-5", ContentType::Digits, 4), "34");
  // The control character is dropped and the accented letters stay; a limit of 0 means no limit.
  // The literal is split because "\x01b" would be read as a single escape.
  EXPECT_EQ(InputField::Filter("", "ñá\x01" "b", ContentType::Standard, 0), "ñáb");
  EXPECT_EQ(InputField::Filter("", "ñáé", ContentType::Standard, 2), "ñá") << "limit counts characters";
  // Setting the text from code updates the placeholder too, without focus or a frame.
  field.SetText("");
  EXPECT_TRUE(placeholder.enabled());
}

// A focused field asks for the platform's text input and gives it back; pasted text goes through
// the same filter as typed text; an address may carry UTF-8 on both sides of the "@".
TEST_F(UiTest, FieldsAskForTextInputWhileFocusedAndTakePastedText) {
  Object& o = Piece("field", {0, 0}, {800, 120});
  o.AddComponent<Image>();
  auto& field = o.AddComponent<InputField>();
  field.SetContentType(ContentType::Digits);
  field.SetCharacterLimit(6);
  EXPECT_FALSE(Input::TextInputWanted());
  Touch(TouchPhase::Began, {0, 0});
  Touch(TouchPhase::Ended, {0, 0});
  EXPECT_TRUE(Input::TextInputWanted());

  // Without the spaces and line breaks there are eight digits, 12345678; the limit of 6 keeps the
  // first six.
  Clipboard::SetText(" 12 34\n5678\n");
  Input::FeedKey(Key::Paste, true);
  Frame();
  Input::FeedKey(Key::Paste, false);
  EXPECT_EQ(field.text(), "123456") << "digits only, cut at the limit";
  // Losing the focus from code must also withdraw the request for text input, or the platform
  // would be left waiting for typing no field takes.
  field.DeactivateInputField();
  EXPECT_FALSE(Input::TextInputWanted());
  // The clipboard is shared by the whole program, so the pasted text is cleared and does not reach
  // other tests.
  Clipboard::SetText("");

  // Each address must come back unchanged: accents, Cyrillic and Chinese letters are allowed in
  // both the name and the domain, as are dots, "+" and "-".
  for (const char* mail : {"niño@correo.es", "josé.pérez+1@bücher.example", "пример@почта.рф", "用户@例子.广告"})
    EXPECT_EQ(InputField::Filter("", mail, ContentType::Email, 0), mail);
  EXPECT_EQ(InputField::Filter("", "a\u00A0b\u200B@c.es", ContentType::Email, 0), "ab@c.es")
      << "no-break and zero-width spaces are not address characters";
}

// A field's text that grows past its box shows its end, where the caret is; a short one shows whole.
TEST_F(UiTest, AnUnwrappedTextThatKeepsItsEndShowsTheEndWhenTooWide) {
  Object& o = Piece("address", {0, 0}, {600, 120});
  auto& text = o.AddComponent<Text>();
  // With wrapping off, a long text cannot continue on a second line, so part of it has to be left
  // out.
  text.SetWrap(false);
  text.SetKeepEnd(true);
  text.SetFontSize(60);
  text.SetText("ana@b.es");
  Frame();
  EXPECT_EQ(text.shownText(), "ana@b.es");
  text.SetText("abuela.maria.del.carmen+nietos@correo-de-la-familia.example");
  Frame();
  const std::string shown = text.shownText();
  ASSERT_GT(shown.size(), 3u);
  // Finding the ellipsis at position 0 means that the shown text starts with it: the cut is made
  // at the front, and the last eight bytes, ".example", survive.
  EXPECT_EQ(shown.rfind("\u2026", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 8), ".example");
  // The shortening affects only what is shown; text() still returns the whole address.
  EXPECT_LT(shown.size(), text.text().size());
}

TEST_F(UiTest, TogglesFlipAndExcludeEachOtherInAGroup) {
  auto& group = canvasObject->AddComponent<ToggleGroup>();
  Object& a = Piece("a", {-300, 0}, {200, 200});
  a.AddComponent<Image>();
  auto& ta = a.AddComponent<Toggle>();
  Object& b = Piece("b", {300, 0}, {200, 200});
  b.AddComponent<Image>();
  auto& tb = b.AddComponent<Toggle>();
  auto& check = Piece("check", {0, 0}, {100, 100}, &b).AddComponent<Image>();
  // Handing over the graphic brings it in line with the toggle at once: the toggle is off, so the
  // check mark is hidden before any frame runs.
  tb.SetGraphic(&check);
  EXPECT_FALSE(check.enabled());
  std::vector<bool> heard;
  ta.AddListener([&](bool on) { heard.push_back(on); });

  Touch(TouchPhase::Began, {-300, 0});
  Touch(TouchPhase::Ended, {-300, 0});
  EXPECT_TRUE(ta.isOn());
  Touch(TouchPhase::Began, {-300, 0});
  Touch(TouchPhase::Ended, {-300, 0});
  EXPECT_FALSE(ta.isOn()) << "no group: a second click switches it off";

  // The toggles join the group only now, because the clicks above test a toggle on its own, which
  // may be switched off again.
  ta.SetGroup(&group);
  tb.SetGroup(&group);
  ta.SetIsOn(true);
  Touch(TouchPhase::Began, {300, 0});
  Touch(TouchPhase::Ended, {300, 0});
  EXPECT_TRUE(tb.isOn());
  EXPECT_TRUE(check.enabled());
  EXPECT_FALSE(ta.isOn()) << "the group switched it off";
  Touch(TouchPhase::Began, {300, 0});
  Touch(TouchPhase::Ended, {300, 0});
  EXPECT_TRUE(tb.isOn()) << "the group keeps one on";
  // The four entries are the two clicks, the SetIsOn call and the switch-off by the group. Changes
  // made from code and by the group therefore reach the listener as clicks do.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(UiTest, TextDrawsInItsRectangleAndHiddenCanvasesDrawNothing) {
  Object& o = Piece("title", {0, 0}, {1600, 400});
  auto& text = o.AddComponent<Text>();
  // The tags must be taken as markup: one word is drawn in the text's own white and the other in
  // the tag's red.
  text.SetText("<b>Hola</b> <color=#FF0000>amigos</color>");
  text.SetFontSize(200);
  text.SetColor(Color::White());
  text.SetAlignment(TextAnchor::MiddleCenter);
  Frame();
  // Pixels are counted instead of sampled at fixed points, so the test does not depend on the
  // exact shape of the letters. The narrow tolerance leaves out most of the blended pixels at
  // their edges.
  int white = 0, red = 0;
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      Color c = offscreen->PixelAt(x, y);
      white += Near(c, Color::White(), 0.1f);
      red += Near(c, Color(1, 0, 0), 0.1f);
    }
  EXPECT_GT(white, 30);
  EXPECT_GT(red, 30);
  canvasObject->GetComponent<Canvas>()->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(PixelAtCanvas({0, 0}), Color::Black()));
}

TEST_F(UiTest, BestFitShrinksATextTooLargeForItsRectangleAndLeavesOneThatFits) {
  // 600 x 120 canvas units: 100 x 20 pixels in the middle of the screen.
  auto lit_outside = [&] {
    int n = 0;
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y) {
        // The box reaches 50 x 10 pixels from the screen's centre. One more pixel on each side
        // allows for rounding and soft edges.
        const bool inside = std::abs(x - W / 2) <= 51 && std::abs(y - H / 2) <= 11;
        if (!inside && !Near(offscreen->PixelAt(x, y), Color::Black(), 0.2f)) ++n;
      }
    return n;
  };
  Object& o = Piece("long", {0, 0}, {600, 120});
  auto& text = o.AddComponent<Text>();
  text.SetText("Una frase bastante larga para su caja");
  // 200 units are about 33 pixels, more than the box's 20, so the text spills out until best fit
  // is switched on.
  text.SetFontSize(200);
  text.SetAlignment(TextAnchor::MiddleCenter);
  Frame();
  EXPECT_GT(lit_outside(), 50) << "without best fit it spills out";
  text.SetBestFit(true, 10);
  Frame();
  EXPECT_LT(text.drawnSize(), 100.f);
  // Best fit keeps the requested size as it was and reports the reduced one through drawnSize, so
  // a shorter text can later be drawn at full size again.
  EXPECT_EQ(text.fontSize(), 200.f);
  EXPECT_EQ(lit_outside(), 0);
  // A word that fits keeps its size.
  text.SetText("Hola");
  // Best fit is still on from above. At 90 units the word fits the 600 x 120 box, so it is neither
  // shrunk nor enlarged to fill it.
  text.SetFontSize(90);
  Frame();
  EXPECT_EQ(text.drawnSize(), 90.f);
}

}  // namespace
