// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/LoginOverlayBuilder.h"

#include <memory>
#include <string>

#include "language/Localizator.h"
#include "language/TextoLocalizable.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUICodeDigit.h"
#include "online/KVUserLoginUICodeInputController.h"
#include "online/KVUserLoginUICodeWindow.h"
#include "online/KVUserLoginUICongratulationsWindow.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUILoadingFill.h"
#include "online/KVUserLoginUIMailWindow.h"
#include "online/KVUserLoginUIMainButtonController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUIRegisterWindow.h"
#include "online/KVUserLoginUIUnlinkWindow.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Palette.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NonDrawingGraphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "uianim/AnimCanvasGroupPlayer.h"
#include "uianim/AnimImageColorPlayer.h"
#include "uianim/AnimImageFillPlayer.h"
#include "uianim/AnimRectTransformPositionPlayer.h"
#include "uianim/AnimRectTransformSizeDeltaPlayer.h"
#include "uianim/AnimScalePlayer.h"
#include "uianim/AnimTextColorPlayer.h"
#include "uianim/AnimationSO.h"
#include "uianim/ButtonAnimated.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {

using namespace platform;
namespace Palette = platform::Palette;

namespace {

using plantillas::PiezaUI;

// The panel, in canvas units around its centre. Every control is at least 126 units each way:
// 5 % of the screen width up to 21:9 (a 1080-unit-high canvas, 2520 wide).
constexpr Vector2 kPanelSize{1000, 720};
// Faces laid 8 units inside an outline use this radius less 8 (56 gives 48), so the rim keeps an
// even width round the corners.
constexpr float kRadius = 56;
constexpr float kMinTouch = 126;
const Color kFieldFace = Color::White();
const Color kLink = Palette::Game(1);
const Color kMuted = Color::Hex(0x2B2D42, 0.6f);

// Fills the parent whatever its size, so children placed from the centre keep the parent's
// coordinates.
Object& Stretched(Scene& scene, const std::string& name, Object& parent) {
  Object& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

// Returns the image so that a caller can chain SetRaycastTarget(false). Decoration does so; the
// image left as a target is the one that catches the touch for its control.
Image& Rounded(Object& o, Color colour, float radius) {
  auto& img = o.AddComponent<Image>();
  img.SetColor(colour);
  img.SetCornerRadius(radius);
  return img;
}

// A rounded card with the one outline and a soft shadow below and right of it.
Object& Card(const std::string& name, Object& parent, Vector2 pos, Vector2 size, Color face, float radius) {
  // The shadow is made first, to lie behind the card, and it is the card's sibling, not its child.
  // Scaling, moving or hiding the returned object therefore leaves the shadow as it was; an
  // animation has to drive both names, as the pop-up's does.
  Object& shadow = PiezaUI(parent, name + "Sombra", pos + Vector2{10, -12}, size);
  Rounded(shadow, Palette::Shadow, radius).SetRaycastTarget(false);
  Object& edge = PiezaUI(parent, name, pos, size);
  Rounded(edge, Palette::Outline, radius);
  // The face is 16 units smaller each way, which leaves an 8-unit rim: a 112 by 132 card with
  // radius 24 gets a 96 by 116 face with radius 16. It takes no touches, so they land on the
  // outline image of the returned object.
  Object& fill = PiezaUI(edge, name + "Cara", {0, 0}, size - Vector2{16, 16});
  Rounded(fill, face, radius - 8).SetRaycastTarget(false);
  return edge;
}

// Shared by translated and code-set texts. With `minSize` left at 0 the floor is 70 % of `size`,
// so a 40-unit text may shrink to 28. Callers that need another floor call SetBestFit again
// afterwards.
Text& Label(Object& o, const std::string& text, float size, Color colour, TextAnchor align, float minSize = 0) {
  auto& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(colour);
  t.SetAlignment(align);
  // Marks that look like formatting, in an address for instance, are shown as they are.
  t.SetRichText(false);
  // A label lies over its button or row; as a touch target it would take the tap meant for them.
  t.SetRaycastTarget(false);
  // A long translation takes more lines (the rectangle's width breaks them) before it is drawn
  // smaller, and never smaller than 70 % of the size its neighbours have.
  t.SetBestFit(true, minSize > 0 ? minSize : size * 0.7f);
  return t;
}

// A text of the strings file, shown in the current language and kept so when it changes.
Text& Localized(const std::string& name, Object& parent, Vector2 pos, Vector2 size, const char* key,
                float fontSize, Color colour, TextAnchor align = TextAnchor::MiddleCenter) {
  Object& o = PiezaUI(parent, name, pos, size);
  // The key goes in as the text before the Localizator is added. The Localizator is handed nothing
  // else here, so this text is where the key has to be.
  Text& t = Label(o, key, fontSize, colour, align);
  o.AddComponent<Localizator>();
  return t;
}

// A text set by the code (an address, a message), not translated by itself.
Text& Plain(const std::string& name, Object& parent, Vector2 pos, Vector2 size, float fontSize,
            Color colour, TextAnchor align = TextAnchor::MiddleCenter) {
  // Without a Localizator on the object, a change of language does not replace what the code has
  // written. The text starts empty.
  Object& o = PiezaUI(parent, name, pos, size);
  return Label(o, "", fontSize, colour, align);
}

// A text that shows the parent's address: an address far longer than most (the field takes 254
// characters) is drawn smaller, down to 40 % of the size, rather than across the panel's rim.
Text& HoldsAnAddress(Text& t) {
  // Replaces the 70 % floor that Label set: a 38-unit address may go down to 15.2 instead of 26.6.
  // Call it after the text has its font size, since the floor is worked out from it.
  t.SetBestFit(true, t.fontSize() * 0.4f);
  return t;
}

Button& PictureButton(const std::string& name, Object& parent, Vector2 pos, const char* picture) {
  // 134 units square, a little over the least touch size. The picture keeps its own proportions
  // inside that square, so the touch area does not depend on its shape.
  Object& o = PiezaUI(parent, name, pos, {kMinTouch + 8, kMinTouch + 8});
  auto& img = o.AddComponent<Image>();
  img.SetPicture(picture);
  img.SetPreserveAspect(true);
  return o.AddComponent<Button>();
}

// A pill button with a translated label.
Button& PillButton(const std::string& name, Object& parent, Vector2 pos, Vector2 size, const char* key,
                   Color face, Color text, float fontSize) {
  Object& shadow = PiezaUI(parent, name + "Sombra", pos + Vector2{6, -9}, size);
  // A radius equal to the height is more than the half height that round ends need, so the pill
  // keeps its shape at any size passed in.
  Rounded(shadow, Palette::Shadow, size.y).SetRaycastTarget(false);
  Object& o = PiezaUI(parent, name, pos, size);
  Rounded(o, Palette::Outline, size.y);
  Object& face_ = PiezaUI(o, name + "Cara", {0, 0}, size - Vector2{12, 12});
  Rounded(face_, face, size.y).SetRaycastTarget(false);
  // The label is 48 units narrower than the pill to stay off the round ends: a 520 by 126 button
  // leaves it 472 by 110.
  Localized(name + "Texto", o, {0, 0}, size - Vector2{48, 16}, key, fontSize, text);
  return o.AddComponent<Button>();
}

// Three states and no transitions between them, so code has to play a state by its name. The
// `fadeIn` and `fadeOut` events fire as their clips start, and `hidden` fires at `seconds`, when
// the fade out is over. Events are plain strings: renaming a handler without changing them is not
// caught by the compiler.
std::shared_ptr<AnimatorController> FadeController(const std::string& name, const char* fadeIn, const char* fadeOut,
                                                   const char* hidden, float seconds) {
  auto c = std::make_shared<AnimatorController>(name);
  c->AddState("Oculto", AnimationClip::Make(0, false));
  auto in = AnimationClip::Make(seconds, false);
  in->Event(0, fadeIn);
  c->AddState("FadeIn", in);
  auto out = AnimationClip::Make(seconds, false);
  out->Event(0, fadeOut);
  out->Event(seconds, hidden);
  c->AddState("FadeOut", out);
  return c;
}

// What the window builders share while the overlay is built. It holds references only and lives on
// the stack of Create, so a callback that runs later must capture the controller's address, not
// this struct.
struct Panel {
  Scene& scene;
  Object& root;   // the panel's rectangle
  KVUserLoginUIController& controller;
};

// Makes the part common to the windows: an object that fills the panel, a fade of its own and the
// links to the controller. `W` must have the four fields set below and be storable in
// `windowsList`. The caller then adds the contents and sets the fields particular to its type.
template <class W>
W& Window(Panel& p, const char* name, LoginUIWindowType type) {
  Object& o = Stretched(p.scene, name, p.root);
  auto& group = o.AddComponent<CanvasGroup>();
  auto& fade = o.AddComponent<AnimCanvasGroupPlayer>();
  fade.targetCG = &group;
  // Showing runs from 0 to 1 over a quarter of a second; the whole window fades as one through its
  // group, so the contents need no fades of their own.
  fade.startAlpha = 0;
  fade.endAlpha = 1;
  fade.animSO = AnimationSO::Make(0.25f, {0.25f, 0.1f}, {0.25f, 1.f});
  auto& w = o.AddComponent<W>();
  w.loginUIController = &p.controller;
  w.windowType = type;
  w.canvasGroup = &group;
  w.animCGPlayer = &fade;
  // Joining this list is what gets the window hidden at the end of Create. A window left out of it
  // would stay visible over the others.
  p.controller.windowsList.push_back(&w);
  return w;
}

// A white card that is itself the input field, with the typed text and the placeholder laid over
// the same rectangle. For a 820 by 124 field both get 756 by 100.
InputField& Field(const std::string& name, Object& parent, Vector2 pos, Vector2 size, const char* placeholderKey) {
  Object& box = Card(name, parent, pos, size, kFieldFace, 28);
  auto& field = box.AddComponent<InputField>();
  Text& shown = Plain(name + "Texto", box, {0, 0}, size - Vector2{64, 24}, 42, Palette::TextDark, TextAnchor::MiddleLeft);
  shown.SetWrap(false);
  // One line, shrinking from 42 to 28. The placeholder reaches the same floor through Label's 70 %
  // of 40, so neither gets smaller than the other.
  shown.SetBestFit(true, 28);
  // Text too long even at 28 keeps its end in view, which is where typing goes on.
  shown.SetKeepEnd(true);
  Text& hint = Localized(name + "Ayuda", box, {0, 0}, size - Vector2{64, 24}, placeholderKey, 40, kMuted,
                         TextAnchor::MiddleLeft);
  hint.SetWrap(false);
  field.SetTextComponent(&shown);
  field.SetPlaceholder(&hint);
  field.SetCaretColor(Palette::Game(1));
  return field;
}

// First step of the login: the address is typed here and read through `mailInputField`. The window
// has no button of its own and relies on the panel's main button.
void MailWindow(Panel& p) {
  auto& w = Window<KVUserLoginUIMailWindow>(p, "LoginVentanaMail", LoginUIWindowType::MAIL);
  Object& o = w.gameObject();
  Object& icon = PiezaUI(o, "LoginSobre", {0, 250}, {150, 110});
  icon.AddComponent<Image>().SetPicture("login/sobre");
  icon.GetComponent<Image>()->SetRaycastTarget(false);
  Localized("LoginTituloMail", o, {0, 140}, {900, 120},
            TextoLocalizable("Vincula el juego a tu cuenta para guardar el progreso en todos tus dispositivos"), 40, Palette::TextDark);
  Localized("LoginPideMail", o, {0, 52}, {820, 56}, TextoLocalizable("Escribe tu correo electrónico"), 34, kMuted);
  InputField& field = Field("LoginCampoMail", o, {0, -52}, {820, 124}, TextoLocalizable("Correo electrónico"));
  field.SetContentType(ContentType::Email);
  field.SetCharacterLimit(254);
  // Submitting from the keyboard does the same as tapping the main button. The capture copies the
  // controller's pointer, because `p` is gone by the time this runs.
  field.AddSubmitListener([c = &p.controller](const std::string&) { c->B_MainButton(); });
  w.mailInputField = &field;
}

void RegisterWindow(Panel& p) {
  auto& w = Window<KVUserLoginUIRegisterWindow>(p, "LoginVentanaRegistro", LoginUIWindowType::REGISTER);
  Object& o = w.gameObject();
  // Centred at (-422, 282) and 134 wide, the button stays 11 units inside the panel's left and top
  // edges. Its right side is at -355, clear of the title, which starts at -340.
  PictureButton("LoginBotonAtras", o, {-kPanelSize.x / 2 + 78, kPanelSize.y / 2 - 78}, "login/atras")
      .AddOperation(p.controller, "B_BackButton");
  Localized("LoginTituloRegistro", o, {0, 270}, {680, 90}, TextoLocalizable("Crea una cuenta nueva"), 50, Palette::TextDark);
  w.userMailText = &HoldsAnAddress(Plain("LoginMailRegistro", o, {0, 180}, {860, 70}, 38, kLink));
  // The address stays on one line and shrinks instead of breaking in two.
  w.userMailText->SetWrap(false);

  // The whole row (box and sentence) switches the toggle.
  Object& row = PiezaUI(o, "LoginCasillaPrivacidad", {0, 62}, {880, 124});
  // Draws nothing but gives the row a surface to touch. The box, its mark and the sentence have
  // their raycasts off, so a tap on them reaches the toggle on this row.
  row.AddComponent<NonDrawingGraphic>();
  auto& toggle = row.AddComponent<Toggle>();
  // Centred at x = -378, the box ends at -313 and the sentence begins at -290, leaving 23 units
  // between them.
  Object& box = Card("LoginCasillaCaja", row, {-440 + 62, 0}, {kMinTouch + 4, kMinTouch + 4}, kFieldFace, 24);
  // Card already turned this off for the shadow and the face; the outline is the part that would
  // still take the tap from the row.
  box.GetComponent<Image>()->SetRaycastTarget(false);
  Object& check = PiezaUI(box, "LoginCasillaMarca", {0, 0}, {90, 90});
  auto& mark = check.AddComponent<Image>();
  mark.SetPicture("login/marca");
  mark.SetRaycastTarget(false);
  toggle.SetGraphic(&mark);
  Localized("LoginTextoPrivacidad", row, {70, 0}, {720, 124}, TextoLocalizable("He leído y acepto la política de privacidad"), 34,
            Palette::TextDark, TextAnchor::MiddleLeft);
  w.privacyPolicyToggle = &toggle;

  // The touch area is 126 units high although the text in it is only 60, so the link is as easy to
  // hit as a button.
  Object& link = PiezaUI(o, "LoginEnlacePrivacidad", {0, -70}, {560, kMinTouch});
  link.AddComponent<NonDrawingGraphic>();
  link.AddComponent<Button>().AddOperation(w, "B_PrivacyPolicy");
  Localized("LoginEnlacePrivacidadTexto", link, {0, 0}, {540, 60}, TextoLocalizable("Política de privacidad"), 34, kLink);
}

// The code is held by one input field that spans the row, while six boxes show its digits. The
// field and the keypad both work through the same input controller, which is linked with the
// window in both directions.
void CodeWindow(Panel& p) {
  auto& w = Window<KVUserLoginUICodeWindow>(p, "LoginVentanaCodigo", LoginUIWindowType::CODE);
  Object& o = w.gameObject();
  // The window fills the sentence in itself: its scene text is the key. Narrower than the panel's
  // other texts, as high up as it is: the close button stands in the top right corner.
  w.mailSendToText = &HoldsAnAddress(Plain("LoginFraseCodigo", o, {0, 268}, {800, 120}, 36, Palette::TextDark));
  w.mailSendToText->SetText(TextoLocalizable("Hemos enviado un código de 6 cifras a [[[EMAIL]]]"));

  auto& input = o.AddComponent<KVUserLoginUICodeInputController>();
  input.loginUICodeWindow = &w;
  Object& row = PiezaUI(o, "LoginCampoCodigo", {0, 134}, {800, 140});
  row.AddComponent<NonDrawingGraphic>();
  // No text component or placeholder is set on this field: what has been typed is shown by the
  // digit boxes instead.
  auto& field = row.AddComponent<InputField>();
  field.AddSubmitListener([c = &p.controller](const std::string&) { c->B_MainButton(); });
  input.codeInputField = &field;
  // The boxes are centred 130 units apart, from -325 to 325. Each is 112 wide, which leaves gaps
  // of 18 and keeps the six inside the 800-unit row.
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i + 1);
    Object& box = Card("LoginCifra" + n, row, {-325.f + 130.f * static_cast<float>(i), 0}, {112, 132}, kFieldFace, 24);
    // A tap on a box has to pass through to the row, where the input field is.
    box.GetComponent<Image>()->SetRaycastTarget(false);
    auto& digit = box.AddComponent<KVUserLoginUICodeDigit>();
    // The accent shape covers the whole box and the white one inside it is 16 units smaller, so
    // together they read as an 8-unit frame. They come before the caret and the digit, which would
    // otherwise be hidden under the white.
    Object& glow = PiezaUI(box, "LoginCifraMarco" + n, {0, 0}, {112, 132});
    auto& highlight = Rounded(glow, Palette::Accent, 24);
    highlight.SetRaycastTarget(false);
    Object& inner = PiezaUI(glow, "LoginCifraHueco" + n, {0, 0}, {96, 116});
    Rounded(inner, kFieldFace, 18).SetRaycastTarget(false);
    Object& caret = PiezaUI(box, "LoginCifraCursor" + n, {0, 0}, {6, 64});
    Rounded(caret, Palette::Game(1), 3).SetRaycastTarget(false);
    Text& shown = Plain("LoginCifraTexto" + n, box, {0, 0}, {100, 120}, 64, Palette::TextDark);
    digit.selectedHighlight = &highlight;
    digit.caretSO = &caret;
    digit.digitText = &shown;
    // The place in this list is the digit's place in the code, left to right, so the boxes must be
    // added in order.
    input.codeDigits.push_back(&digit);
  }
  w.loginUICodeInputController = &input;

  // The button's top is at 53 and the digit row's bottom at 64, so their touch areas do not
  // overlap.
  PillButton("LoginBotonReenviar", o, {0, -10}, {520, kMinTouch}, TextoLocalizable("Reenviar código"), Palette::PanelEdge,
             Palette::TextDark, 34)
      .AddOperation(w, "B_ResendMail");
  Localized("LoginAyudaCodigo", o, {0, -290}, {900, 90}, TextoLocalizable("¿No lo encuentras? Mira en la carpeta de correo no deseado"),
            28, kMuted);

  // The on-screen keypad, a card beside the panel (on screen from 4:3 to 20:9).
  constexpr float kKey = kMinTouch, kGap = 12, kPad = 14;
  // Comes to 430 by 568: three keys of 126 with two gaps of 12 across, four keys with three gaps
  // down, and 14 of padding on each side.
  const Vector2 padSize{3 * kKey + 2 * kGap + 2 * kPad, 4 * kKey + 3 * kGap + 2 * kPad};
  // A little low, clear of the panel's close button at its top right corner.
  const Vector2 padPos{kPanelSize.x / 2 + 16 + padSize.x / 2, -40};
  // The keypad lies outside the panel but is a child of this window, so it fades and hides with
  // it. Its top is at 244, which is 19 units under the close button's lower edge at 263.
  Object& pad = Card("LoginTeclado", o, padPos, padSize, Palette::Panel, 40);
  // Places one key by column (0 to 2, from the left) and row (0 to 3, from the top). `op` is the
  // name of an operation of the input controller, looked up as a string, so it must match exactly.
  auto key = [&](const std::string& name, int col, int row_, const std::string& label, const std::string& op, Color face) {
    // Steps are 138 units, counted from the middle of the grid: column 1 is at x = 0, and rows 0
    // to 3 are at 207, 69, -69 and -207. The key 5, in column 1 and row 1, stands at (0, 69).
    const Vector2 at{(static_cast<float>(col) - 1) * (kKey + kGap), (1.5f - static_cast<float>(row_)) * (kKey + kGap)};
    Object& k = Card(name, pad, at, {kKey, kKey}, face, 28);
    k.AddComponent<Button>().AddOperation(input, op);
    Text& t = Plain(name + "Texto", k, {0, 0}, {kKey - 16, kKey - 16}, 56, Palette::TextDark);
    t.SetText(label);
  };
  // Phone order, 1 at the top left. For 6, (6 - 1) % 3 gives column 2 and (6 - 1) / 3 gives row 1.
  for (int d = 1; d <= 9; ++d)
    key("LoginTecla" + std::to_string(d), (d - 1) % 3, (d - 1) / 3, std::to_string(d), "B_KeypadDigit" + std::to_string(d),
        Color::White());
  // The last row holds 0 in the middle and delete on the right; its left place stays empty.
  key("LoginTecla0", 1, 3, "0", "B_KeypadDigit0", Color::White());
  key("LoginTeclaBorrar", 2, 3, "⌫", "B_KeypadDelete", Palette::PanelEdge);
}

// Shown for a device already linked. Apart from the address, written through `userMailText`, its
// contents are fixed.
void UnlinkWindow(Panel& p) {
  auto& w = Window<KVUserLoginUIUnlinkWindow>(p, "LoginVentanaDesvincular", LoginUIWindowType::UNLINK);
  Object& o = w.gameObject();
  Object& icon = PiezaUI(o, "LoginSobreVinculado", {0, 250}, {150, 110});
  icon.AddComponent<Image>().SetPicture("login/sobre");
  icon.GetComponent<Image>()->SetRaycastTarget(false);
  Localized("LoginTituloDesvincular", o, {0, 140}, {880, 80}, TextoLocalizable("Este dispositivo está vinculado a:"), 42,
            Palette::TextDark);
  w.userMailText = &HoldsAnAddress(Plain("LoginMailDesvincular", o, {0, 40}, {900, 80}, 42, kLink));
  w.userMailText->SetWrap(false);
}

void CongratulationsWindow(Panel& p) {
  auto& w = Window<KVUserLoginUICongratulationsWindow>(p, "LoginVentanaEnhorabuena", LoginUIWindowType::CONGRATULATIONS);
  Object& o = w.gameObject();
  Object& star = PiezaUI(o, "LoginEstrella", {0, 220}, {170, 170});
  star.AddComponent<Image>().SetPicture("login/estrella");
  star.GetComponent<Image>()->SetRaycastTarget(false);
  Localized("LoginTituloEnhorabuena", o, {0, 90}, {880, 90}, TextoLocalizable("¡Enhorabuena!"), 62, Palette::Game(3));
  Localized("LoginTextoEnhorabuena", o, {0, 10}, {880, 70}, TextoLocalizable("Tu cuenta ya está vinculada:"), 38, Palette::TextDark);
  w.userMailText = &HoldsAnAddress(Plain("LoginMailEnhorabuena", o, {0, -70}, {900, 80}, 42, kLink));
  w.userMailText->SetWrap(false);
}

// Uses the base window type directly: it holds a picture and a sentence, with nothing to fill in
// or press.
void WaitingWindow(Panel& p) {
  auto& w = Window<KVUserLoginUIWindow>(p, "LoginVentanaEspera", LoginUIWindowType::WAITING_FIRST_CHECK);
  Object& icon = PiezaUI(w.gameObject(), "LoginSobreEspera", {0, 200}, {150, 110});
  icon.AddComponent<Image>().SetPicture("login/sobre");
  icon.GetComponent<Image>()->SetRaycastTarget(false);
  Localized("LoginTextoEspera", w.gameObject(), {0, 60}, {880, 100}, TextoLocalizable("Comprobando la cuenta…"), 44,
            Palette::TextDark);
}

// One button serves the windows, so it hangs from the panel and not from any of them. It can
// shrink to a circle, move and carry the loading ring; this function gives its controller the
// parts and the animations for that.
KVUserLoginUIMainButtonController& MainButton(Panel& p) {
  Scene& scene = p.scene;
  Object& o = PiezaUI(p.root, "LoginBotonPrincipal", KVUserLoginUIMainButtonController::ButtonPosOther, KVUserLoginUIMainButtonController::ButtonSize);
  auto& rt = *o.GetComponent<RectTransform>();
  auto& controller = o.AddComponent<KVUserLoginUIMainButtonController>();
  controller.loginUIManager = &p.controller;
  controller.mainButtonRT = &rt;

  // Shadow and outline stretch with the button, so the pill becomes a circle as it shrinks.
  Object& shadow = scene.CreateObject("LoginBotonPrincipalSombra", &o);
  // Anchored to the button's corners with no size of its own, the shadow follows each change of
  // the button's size; only the offset is fixed.
  auto& shadowRt = shadow.AddComponent<RectTransform>();
  shadowRt.SetAnchors({0, 0}, {1, 1});
  shadowRt.SetSizeDelta({0, 0});
  shadowRt.SetAnchoredPosition({6, -10});
  Rounded(shadow, Palette::Shadow, 200).SetRaycastTarget(false);
  Rounded(o, Palette::Outline, 200);
  Object& face = scene.CreateObject("LoginBotonPrincipalCara", &o);
  auto& faceRt = face.AddComponent<RectTransform>();
  faceRt.SetAnchors({0, 0}, {1, 1});
  // Stays 14 units smaller than the button at any size, which keeps a 7-unit rim while it shrinks.
  faceRt.SetSizeDelta({-14, -14});
  auto& faceImage = Rounded(face, Palette::ButtonFace, 200);
  faceImage.SetRaycastTarget(false);
  controller.buttonFace = &faceImage;
  controller.faceColor = Palette::ButtonFace;
  controller.idleFaceColor = Palette::ButtonDisabled;

  // The tracks find the shadow by its object name, so renaming that object means changing both.
  // There are no transitions: the states are played by name.
  auto shadows = std::make_shared<AnimatorController>("SombrasBotonLogin");
  auto show = AnimationClip::Make(0.2f, false);
  show->Track("LoginBotonPrincipalSombra", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 0.2f, 0.25f));
  auto hide = AnimationClip::Make(0.2f, false);
  hide->Track("LoginBotonPrincipalSombra", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0.25f, 0.2f, 0));
  shadows->AddState("ShowShadows", show);
  shadows->AddState("HideShadows", hide);
  controller.mainButtonShadowAnimator = &o.AddComponent<Animator>(shadows);

  // The press mark: a light circle that grows and fades where the finger lifted.
  Object& mark = PiezaUI(o, "LoginBotonPrincipalMarca", {0, 0}, {120, 120});
  auto& markImage = Rounded(mark, Color::White().WithAlpha(0.5f), 60);
  markImage.SetRaycastTarget(false);
  auto& markScale = mark.AddComponent<AnimScalePlayer>();
  markScale.targetT = &mark;
  // These fields hold scales, despite their names: the 120-unit circle grows from 36 to 264 units
  // across.
  markScale.startPos = {0.3f, 0.3f, 1};
  markScale.endPos = {2.2f, 2.2f, 1};
  markScale.animSO = AnimationSO::Make(0.35f, {0.25f, 1.f}, {0.5f, 1.f});
  auto& markColour = mark.AddComponent<AnimImageColorPlayer>();
  markColour.targetImage = &markImage;
  // The fade lasts 0.35 s, as long as the growth, so the mark is fully clear when it reaches its
  // largest size.
  markColour.startValue = Color::White().WithAlpha(0.5f);
  markColour.endValue = Color::White().WithAlpha(0);
  markColour.animSO = AnimationSO::Linear(0.35f);
  // The three `shadow` fields of the controller refer to this press mark. The drop shadow under
  // the button is reached through `mainButtonShadowAnimator`.
  controller.shadow = &markImage;
  controller.shadowScaleAnim = &markScale;
  controller.shadowColorAnim = &markColour;

  Object& label = scene.CreateObject("LoginBotonPrincipalTexto", &o);
  auto& labelRt = label.AddComponent<RectTransform>();
  // Anchored to one point, the label keeps its 400 by 90 size while the button shrinks around it,
  // which is why it has a fade of its own.
  labelRt.SetAnchor({0.5f, 0.5f});
  labelRt.SetSizeDelta({400, 90});
  // There is no Localizator on this object, so the wording stays as it is until code changes it
  // through `buttonText`.
  Text& text = Label(label, "CONTINUAR", 46, Palette::TextLight, TextAnchor::MiddleCenter);
  text.SetWrap(false);
  controller.buttonText = &text;
  auto& textAnim = label.AddComponent<AnimTextColorPlayer>();
  textAnim.targetText = &text;
  textAnim.startValue = Palette::TextLight;
  textAnim.endValue = Palette::TextLight.WithAlpha(0);
  textAnim.animSO = AnimationSO::Linear(0.15f);
  controller.buttonTextAnim = &textAnim;

  // Unlike the fades, this player and the next get no start or end value here; whatever plays them
  // has to supply the sizes and positions first. They share one length and curve, so started
  // together they also finish together.
  auto& size = o.AddComponent<AnimRectTransformSizeDeltaPlayer>();
  size.targetRT = &rt;
  size.animSO = AnimationSO::Make(0.3f, {0.76f, 0.f}, {0.24f, 1.f});
  controller.changeSizeAnim = &size;
  auto& move = o.AddComponent<AnimRectTransformPositionPlayer>();
  move.targetRT = &rt;
  move.animSO = AnimationSO::Make(0.3f, {0.76f, 0.f}, {0.24f, 1.f});
  controller.moveToCenterAnim = &move;

  // The loading ring, over the circle.
  Object& ring = PiezaUI(o, "LoginAnillo", {0, 0}, {92, 92});
  auto& ringImage = ring.AddComponent<Image>();
  ringImage.SetPicture("login/anillo");
  ringImage.SetFillMethod(FillMethod::Radial360);
  ringImage.SetFillOrigin(2);
  ringImage.SetRaycastTarget(false);
  auto& fill = ring.AddComponent<KVUserLoginUILoadingFill>();
  fill.fillImage = &ringImage;
  // Adds three players of one type to the same object, so they can be told apart only by the
  // pointers kept in `fill`. The reference return type matters: a deduced one would return a copy,
  // and no address could be taken from it.
  auto fillPlayer = [&](float from, float to, float seconds) -> AnimImageFillPlayer& {
    auto& player = ring.AddComponent<AnimImageFillPlayer>();
    player.targetImage = &ringImage;
    player.startFill = from;
    player.endFill = to;
    player.animSO = AnimationSO::Make(seconds, {0.42f, 0.f}, {0.58f, 1.f});
    return player;
  };
  // The fills join up: the start goes from 0 to 0.3, the loop from 0.3 to 1, the end from 1 back
  // to 0. A new limit in one needs the same in its neighbour, or the ring jumps.
  fill.startAnimPlayer = &fillPlayer(0, 0.3f, 0.3f);
  fill.loopAnimPlayer = &fillPlayer(0.3f, 1, 0.8f);
  fill.endAnimPlayer = &fillPlayer(1, 0, 0.3f);
  controller.loginUILoadingFill = &fill;

  // Scale press feedback.
  auto& press = o.AddComponent<AnimScalePlayer>();
  press.targetT = &o;
  press.startPos = {1, 1, 1};
  press.endPos = {0.94f, 0.94f, 1};
  press.animSO = AnimationSO::Linear(0.08f);
  auto& button = o.AddComponent<ButtonAnimated>();
  button.animPlayer = &press;
  // Press and release share the one 0.08 s timing.
  button.pressAnimSO = press.animSO;
  button.releaseAnimSO = press.animSO;
  button.OnClickFunction = [c = &p.controller] { c->B_MainButton(); };
  // `controller` is a reference to the component, so the capture names that component and not a
  // local of this function; it still holds after the function returns.
  button.OnClickWithPositionFunction = [&controller](Vector3 at) { controller.PlayShadowFillAnim(at); };
  controller.mainButton = &button;
  return controller;
}

// A message over the whole login, on a canvas of its own. Its veil takes the touches, so the panel
// beneath cannot be used until the message is closed. The text is left empty for the code to fill.
KVUserLoginUIPopUpController& PopUp(Scene& scene, Object& ui) {
  Object& o = Stretched(scene, "LoginPopUp", ui);
  auto& canvas = o.AddComponent<Canvas>();
  auto& popUp = o.AddComponent<KVUserLoginUIPopUpController>();
  Object& veil = Stretched(scene, "LoginPopUpVelo", o);
  veil.AddComponent<Image>().SetColor(Palette::Outline.WithAlpha(0.45f));
  Object& card = Card("LoginPopUpTarjeta", o, {0, 0}, {860, 460}, Palette::Panel, 48);
  Text& text = Plain("LoginPopUpTexto", card, {0, 60}, {760, 240}, 42, Palette::TextDark);
  PillButton("LoginPopUpAceptar", card, {0, -140}, {380, kMinTouch}, TextoLocalizable("Aceptar"), Palette::ButtonFace,
             Palette::TextLight, 42)
      .AddOperation(popUp, "B_ClosePopUp");

  auto c = std::make_shared<AnimatorController>("PopUpLogin");
  c->AddState("Oculto", AnimationClip::Make(0, false));
  auto in = AnimationClip::Make(0.25f, false);
  // Sent on the first frame of the clip, while `_PopUpHidden` waits for the last one, so the fade
  // out has played before the message is reported hidden.
  in->Event(0, "_PopUpShown");
  in->Track("LoginPopUpVelo", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 0.25f, 0.45f));
  // The card's shadow is its sibling, so it needs the same curves to stay under it. The text and
  // the button are children of the card and scale along with it.
  for (const char* part : {"LoginPopUpTarjeta", "LoginPopUpTarjetaSombra"}) {
    in->Track(part, AnimatedProperty::ScaleX, AnimationCurve({{0, 0.6f}, {0.18f, 1.05f}, {0.25f, 1}}));
    in->Track(part, AnimatedProperty::ScaleY, AnimationCurve({{0, 0.6f}, {0.18f, 1.05f}, {0.25f, 1}}));
  }
  c->AddState("FadeIn", in);
  auto out = AnimationClip::Make(0.2f, false);
  out->Track("LoginPopUpVelo", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0.45f, 0.2f, 0));
  for (const char* part : {"LoginPopUpTarjeta", "LoginPopUpTarjetaSombra"}) {
    out->Track(part, AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.2f, 0.7f));
    out->Track(part, AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 0.2f, 0.7f));
  }
  out->Event(0.2f, "_PopUpHidden");
  c->AddState("FadeOut", out);
  // The animator goes on the pop-up's own object, above the veil and the card that its tracks
  // name.
  popUp.m_animator = &o.AddComponent<Animator>(c);
  popUp.popUpText = &text;
  popUp.canvasGO = &o;
  popUp.canvasCanvas = &canvas;
  return popUp;
}

}  // namespace

// Builds the whole overlay under `holder` and links its controller and `manager` to each other.
// The order counts: the controller comes before the windows that store it, and the windows come
// before the main button and the close button, which must lie over them.
void LoginOverlayBuilder::Create(Scene& scene, Object& holder, KVUserLoginManager& manager) {
  Object& ui = scene.CreateObject("LoginUI", &holder);
  auto& canvas = ui.AddComponent<Canvas>();
  canvas.SetSortingOrder(SortingOrder);
  ui.AddComponent<RectTransform>();
  auto& group = ui.AddComponent<CanvasGroup>();
  auto& fade = ui.AddComponent<AnimCanvasGroupPlayer>();
  fade.targetCG = &group;
  // As long as the 0.3 s given to FadeController below, so `_PanelHidden` arrives when the fade
  // ends. Change both together, or the panel is reported hidden too early or too late.
  fade.animSO = AnimationSO::Make(0.3f, {0.25f, 0.1f}, {0.25f, 1.f});
  auto& controller = ui.AddComponent<KVUserLoginUIController>();
  controller.panelCanvas = &canvas;
  controller.panelGroup = &group;
  controller.panelFade = &fade;
  controller.loginManager = &manager;
  controller.m_animator = &ui.AddComponent<Animator>(
      FadeController("PanelLogin", "_PanelFadeIn", "_PanelFadeOut", "_PanelHidden", 0.3f));
  manager.loginUIController = &controller;

  // Over the forest: a veil that takes every touch that misses the panel.
  Object& veil = Stretched(scene, "LoginVelo", ui);
  veil.AddComponent<Image>().SetColor(Palette::Outline.WithAlpha(0.55f));

  Object& panelShadow = PiezaUI(ui, "LoginPanelSombra", {14, -16}, kPanelSize);
  Rounded(panelShadow, Palette::Shadow, kRadius).SetRaycastTarget(false);
  Object& panel = PiezaUI(ui, "LoginPanel", {0, 0}, kPanelSize);
  Rounded(panel, Palette::Outline, kRadius);
  Object& panelFace = PiezaUI(panel, "LoginPanelCara", {0, 0}, kPanelSize - Vector2{16, 16});
  Rounded(panelFace, Palette::Panel, kRadius - 8).SetRaycastTarget(false);

  Panel p{scene, panel, controller};
  MailWindow(p);
  RegisterWindow(p);
  CodeWindow(p);
  UnlinkWindow(p);
  CongratulationsWindow(p);
  WaitingWindow(p);
  controller.mainButtonController = &MainButton(p);
  // Centred at (470, 330) and 134 wide, the button sits on the corner and reaches 37 units past
  // the panel's right and top edges.
  PictureButton("LoginBotonCerrar", panel, {kPanelSize.x / 2 - 30, kPanelSize.y / 2 - 30}, "anuncios/cerrar")
      .AddOperation(controller, "B_CloseButton");
  // Made after the panel and a child of `ui`, not of the panel, so its veil covers the panel and
  // the close button too.
  controller.popUpController = &PopUp(scene, ui);
  // Done last, once the windows have their fields, so that none shows until it is chosen. An entry
  // whose window no longer exists gives null and is skipped.
  for (auto& w : controller.windowsList)
    if (KVUserLoginUIWindow* window = w.Get()) window->QuickHide();
}

}  // namespace kelvora
