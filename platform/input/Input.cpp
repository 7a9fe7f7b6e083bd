// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Turns raw touch, mouse, key and text events into a state that stays fixed for a frame. The Feed
// methods only queue events; BeginFrame, called once a frame, clears what lasted one frame and
// runs the queue through Apply, which updates the state the getters read or puts an event off to
// the next frame. InputScript turns a text into timed events and sends them through the same Feed
// methods, so scripted input follows the same path. The state has no lock, so feeding and reading
// belong on one thread.
struct RawEvent {
  enum class Kind { Touch, MouseButton, MouseMove, Key, Text } kind;
  int id = 0;  // finger or button
  TouchPhase phase = TouchPhase::Began;
  bool down = false;
  Vector2 position;
  Key key = Key::Escape;
  std::string text;
  bool fromMouse = false;
};

constexpr int kButtons = 3;
// Must exceed the largest Key value: the key arrays are indexed by the key without a range check.
constexpr int kKeys = 10;

// The held arrays last until a release arrives, while pressed, released, keyPressed and text
// describe the current frame only and are cleared by BeginFrame.
struct InputState {
  std::vector<RawEvent> queue;
  std::vector<Touch> touches;
  std::array<bool, kButtons> held{}, pressed{}, released{};
  Vector2 mouse;
  std::array<bool, kKeys> keyHeld{}, keyPressed{};
  std::string text;
  bool touchesAsMouse = true;
  int mouseFinger = -1;  // the touch reported as the mouse
  bool pressedByFinger = false;  // this frame's press of button 0 is a finger's copy
  std::vector<int> earlierScene;  // fingers that came down in a scene that has gone
  float width = 1920, height = 1080;
  bool textInputWanted = false;
};

InputState& S() {
  static InputState s;
  return s;
}

// The pointer leads into the touches vector, so adding or erasing a touch invalidates it.
Touch* FindTouch(int finger) {
  for (Touch& t : S().touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Records an edge only when the state changes, so a repeated "down" gives no second press. Buttons
// outside 0 to 2 are ignored.
void MouseButtonEdge(int button, bool down) {
  InputState& s = S();
  if (button < 0 || button >= kButtons) return;
  if (down && !s.held[button]) s.pressed[button] = true;
  if (!down && s.held[button]) s.released[button] = true;
  s.held[button] = down;
}

// Returns false when the event must wait a frame (a touch or press that began this same frame).
bool Apply(const RawEvent& e) {
  InputState& s = S();
  switch (e.kind) {
    case RawEvent::Kind::Touch: {
      Touch* t = FindTouch(e.id);
      // A touch made from the mouse must not be turned back into a mouse press.
      bool asMouse = s.touchesAsMouse && !e.fromMouse;
      if (e.phase == TouchPhase::Began) {
        // A second begin for a finger still down is dropped. An entry that has ended but is still
        // listed is reused below, so a finger id is never listed twice.
        if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) return true;
        // The finger has come down anew, so its next lift counts as a tap in the present scene.
        std::erase(s.earlierScene, e.id);
        const Touch nuevo{e.id, e.position, {}, TouchPhase::Began, e.fromMouse};
        if (t) *t = nuevo;
        else s.touches.push_back(nuevo);
        // Only one finger at a time drives the mouse; others that come down meanwhile are plain
        // touches.
        if (asMouse && s.mouseFinger < 0) {
          s.mouseFinger = e.id;
          s.mouse = e.position;
          // Set under the same condition as the press edge that follows, so Taps can tell a
          // finger's press from a real button's.
          if (!s.held[0]) s.pressedByFinger = true;
          MouseButtonEdge(0, true);
        }
        return true;
      }
      if (!t) return true;  // movement or end of a touch never begun: nothing to report
      if (e.phase == TouchPhase::Moved) {
        // Adds up when several moves arrive in one frame: from x 100 to 110 and then 130 gives a
        // delta of 30.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame keeps Began even if it also moved, so the game does not
        // miss its start.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        if (s.mouseFinger == e.id) s.mouse = e.position;
        return true;
      }
      // With begin and end queued together, this frame shows Began, the next one Ended, and the
      // BeginFrame after that removes the touch.
      if (t->phase == TouchPhase::Began) return false;  // let the game see it begin first
      t->position = e.position;
      t->phase = e.phase;
      // Lifting the driving finger releases button 0. Another finger already down does not take
      // over; the next one to begin does.
      if (s.mouseFinger == e.id) {
        s.mouse = e.position;
        MouseButtonEdge(0, false);
        s.mouseFinger = -1;
      }
      return true;
    }
    case RawEvent::Kind::MouseButton:
      // Press and release in the same frame are split over two, as for touches, so the button is
      // seen held for a frame.
      if (!e.down && e.id >= 0 && e.id < kButtons && s.pressed[e.id]) return false;
      s.mouse = e.position;
      MouseButtonEdge(e.id, e.down);
      // The left button also acts as finger 0, so code that reads only touches works with a mouse.
      if (e.id == 0) {
        RawEvent t{RawEvent::Kind::Touch, 0, e.down ? TouchPhase::Began : TouchPhase::Ended,
                   false, e.position};
        t.fromMouse = true;
        Apply(t);
      }
      return true;
    case RawEvent::Kind::MouseMove:
      s.mouse = e.position;
      // Moving without button 0 held only changes the pointer position; with it held, the touch
      // moves as well.
      if (s.held[0]) {
        RawEvent t{RawEvent::Kind::Touch, 0, TouchPhase::Moved, false, e.position};
        t.fromMouse = true;
        Apply(t);
      }
      return true;
    case RawEvent::Kind::Key: {
      auto k = static_cast<size_t>(e.key);
      // Key repeat gives no new press. Keys are not put off like buttons: down and up in one frame
      // leave keyPressed true and keyHeld false.
      if (e.down && !s.keyHeld[k]) s.keyPressed[k] = true;
      s.keyHeld[k] = e.down;
      return true;
    }
    case RawEvent::Kind::Text:
      s.text += e.text;
      return true;
  }
  return true;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range gives an empty touch instead of failing. Otherwise the reference is into
// the live list, so do not keep it past the next BeginFrame.
const Touch& Input::GetTouch(int index) {
  static const Touch none{};
  auto& t = S().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : none;
}
std::span<const Touch> Input::Touches() { return S().touches; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().released[b]; }
Vector2 Input::MousePosition() { return S().mouse; }
// A real mouse button taps when pressed, with id -1, and a finger when lifted. Finger 2 down in
// frame 5 and up in frame 6 gives nothing in frame 5, though button 0 reads as pressed, and one
// tap in frame 6. Canceled touches give none.
std::vector<Tap> Input::Taps() {
  const InputState& s = S();
  std::vector<Tap> taps;
  if (s.pressed[0] && !s.pressedByFinger) taps.push_back({s.mouse, -1});
  for (const Touch& t : s.touches)
    if (t.phase == TouchPhase::Ended && !t.mouse &&
        std::find(s.earlierScene.begin(), s.earlierScene.end(), t.fingerId) == s.earlierScene.end())
      taps.push_back({t.position, t.fingerId});
  return taps;
}
// Notes the fingers now on the screen, so lifting one after the change is not taken as a tap in
// the new scene. The touches themselves go on being reported.
void Input::SceneChanged() {
  InputState& s = S();
  s.earlierScene.clear();
  for (const Touch& t : s.touches) s.earlierScene.push_back(t.fingerId);
}
bool Input::GetKey(Key key) { return S().keyHeld[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return S().keyPressed[static_cast<size_t>(key)]; }
const std::string& Input::TextTyped() { return S().text; }
void Input::WantTextInput(bool on) { S().textInputWanted = on; }
bool Input::TextInputWanted() { return S().textInputWanted; }
void Input::SetTouchesAsMouse(bool on) { S().touchesAsMouse = on; }
bool Input::TouchesAsMouse() { return S().touchesAsMouse; }
float Input::ScreenWidth() { return S().width; }
float Input::ScreenHeight() { return S().height; }
void Input::SetScreenSize(float width, float height) {
  // A side is held at 1 or more, so dividing by the screen size cannot divide by zero.
  S().width = std::max(1.f, width);
  S().height = std::max(1.f, height);
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  S().queue.push_back({RawEvent::Kind::Touch, fingerId, phase, false, position});
}
void Input::FeedMouseButton(int button, bool down, Vector2 position) {
  S().queue.push_back({RawEvent::Kind::MouseButton, button, TouchPhase::Began, down, position});
}
void Input::FeedMouseMove(Vector2 position) {
  S().queue.push_back({RawEvent::Kind::MouseMove, 0, TouchPhase::Moved, false, position});
}
void Input::FeedKey(Key key, bool down) {
  RawEvent e{RawEvent::Kind::Key};
  e.key = key;
  e.down = down;
  S().queue.push_back(e);
}
void Input::FeedText(std::string utf8) {
  RawEvent e{RawEvent::Kind::Text};
  e.text = std::move(utf8);
  S().queue.push_back(e);
}

void Input::BeginFrame() {
  InputState& s = S();
  // Must come before the loop below, which would otherwise turn ended touches back into stationary
  // ones.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.pressed = {};
  s.pressedByFinger = false;
  s.released = {};
  s.keyPressed = {};
  s.text.clear();
  std::vector<RawEvent> later;
  std::vector<RawEvent> events;
  // Takes the whole queue, leaving it empty to receive the events put off.
  events.swap(s.queue);
  for (const RawEvent& e : events)
    if (!Apply(e)) later.push_back(e);
  // Put at the front, so they are applied before anything fed for the next frame.
  s.queue.insert(s.queue.begin(), later.begin(), later.end());
}

void Input::Reset() {
  float w = S().width, h = S().height;
  bool asMouse = S().touchesAsMouse;
  bool wanted = S().textInputWanted;  // a focused field keeps its focus across a reset
  // Drops queued events, touches and held buttons or keys without reporting a release; only the
  // screen size and the two switches saved above survive.
  S() = InputState{};
  S().textInputWanted = wanted;
  S().width = w;
  S().height = h;
  S().touchesAsMouse = asMouse;
}

// ---- InputScript ----

namespace {
// Words are matched in lower case only, and key is left untouched when none fits.
bool ParseKey(const std::string& word, Key& key) {
  static const std::pair<const char*, Key> names[] = {
      {"escape", Key::Escape}, {"back", Key::Escape}, {"return", Key::Return},
      {"backspace", Key::Backspace}, {"left", Key::Left}, {"right", Key::Right},
      {"up", Key::Up}, {"down", Key::Down}, {"space", Key::Space}, {"tab", Key::Tab},
      {"paste", Key::Paste}};
  for (auto& [n, k] : names)
    if (word == n) {
      key = k;
      return true;
    }
  return false;
}
}  // namespace

// Reads one event a line, as frame, kind and arguments: "12 tap 0.5 0.25" or "30 key return down".
// Positions are fractions of the screen. A line that does not fit is logged and counted in
// errors_, and the rest of the script is still used.
InputScript InputScript::Parse(const std::string& text) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    long long frame = -1;
    std::string kind;
    bool ok = static_cast<bool>(ls >> frame >> kind) && frame >= 0;
    if (ok && kind == "touch") {
      int finger = 0;
      std::string phase;
      Vector2 p;
      ok = static_cast<bool>(ls >> finger >> phase >> p.x >> p.y);
      // Any other word becomes Ended for the moment; the check that follows rejects it unless it
      // is "ended".
      TouchPhase ph = phase == "began" ? TouchPhase::Began
                      : phase == "moved" ? TouchPhase::Moved
                                         : TouchPhase::Ended;
      ok = ok && (phase == "began" || phase == "moved" || phase == "ended");
      if (ok) script.AddTouch(frame, finger, ph, p);
    } else if (ok && kind == "tap") {
      Vector2 p;
      ok = static_cast<bool>(ls >> p.x >> p.y);
      if (ok) script.AddTap(frame, p);
    } else if (ok && kind == "hold") {
      Vector2 p;
      int frames = 0;
      ok = static_cast<bool>(ls >> p.x >> p.y >> frames) && frames > 0;
      if (ok) script.AddHold(frame, p, frames);
    } else if (ok && kind == "key") {
      std::string name, dir;
      Key key;
      ok = static_cast<bool>(ls >> name >> dir) && ParseKey(name, key) &&
           (dir == "down" || dir == "up");
      if (ok) script.AddKey(frame, key, dir == "down");
    } else if (ok && kind == "text") {
      std::string rest;
      std::getline(ls, rest);
      // Removes just the space that separates the word "text" from its content; further leading
      // spaces belong to the text.
      if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      script.AddText(frame, rest);
    } else {
      ok = false;
    }
    if (!ok) {
      ++script.errors_;
      Log::Warning("InputScript: line " + std::to_string(lineNo) + " not understood: " + line);
    }
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream f(path);
  if (!f) {
    Log::Error("InputScript: cannot read " + path);
    InputScript s;
    // Sets this result apart from a readable script that has no events.
    s.errors_ = 1;
    return s;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return Parse(ss.str());
}

// Scales with the screen size at the time of the call: (0.5, 0.25) on 1920 x 1080 becomes (960,
// 270). Events of one frame are fed in the order they were added. Call it before BeginFrame for
// them to show in that frame.
void InputScript::FeedFrame(long long frame) const {
  float w = Input::ScreenWidth(), h = Input::ScreenHeight();
  for (const Event& e : events_) {
    if (e.frame != frame) continue;
    switch (e.kind) {
      case Event::Kind::Touch:
        Input::FeedTouch(e.finger, e.phase, {e.fraction.x * w, e.fraction.y * h});
        break;
      case Event::Kind::Key: Input::FeedKey(e.key, e.down); break;
      case Event::Kind::Text: Input::FeedText(e.text); break;
    }
  }
}

// Gives -1 for a script without events. The release counts too, so a lone tap at frame 10 gives
// 11.
long long InputScript::LastFrame() const {
  long long last = -1;
  for (const Event& e : events_) last = std::max(last, e.frame);
  return last;
}

void InputScript::AddTouch(long long frame, int finger, TouchPhase phase, Vector2 fraction) {
  Event e{frame, Event::Kind::Touch};
  e.finger = finger;
  e.phase = phase;
  e.fraction = fraction;
  events_.push_back(e);
}
void InputScript::AddTap(long long frame, Vector2 fraction) { AddHold(frame, fraction, 1); }
// Uses finger 0 and keeps at least one frame between down and up: frame 10 held for 5 begins at 10
// and ends at 15.
void InputScript::AddHold(long long frame, Vector2 fraction, int frames) {
  AddTouch(frame, 0, TouchPhase::Began, fraction);
  AddTouch(frame + std::max(1, frames), 0, TouchPhase::Ended, fraction);
}
void InputScript::AddKey(long long frame, Key key, bool down) {
  Event e{frame, Event::Kind::Key};
  e.key = key;
  e.down = down;
  events_.push_back(e);
}
void InputScript::AddText(long long frame, std::string text) {
  Event e{frame, Event::Kind::Text};
  e.text = std::move(text);
  events_.push_back(e);
}

}  // namespace kelvora::platform
