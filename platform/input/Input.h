// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Touches, the mouse, keys and typed text, as seen by the game during one frame. Backends and
// scripts feed raw events; BeginFrame (called by the engine) turns them into this frame's state.
//
// Screen coordinates are pixels with the origin at the bottom-left corner, y upwards.
// A real mouse is reported as the mouse and also as finger 0, so touch-driven scenes play with a
// mouse. Real touches are reported as the mouse too while TouchesAsMouse is on (the default).
// Code that reads both the mouse and the touches reads the presses through Taps, which counts
// each physical press once.
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace kelvora::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  /// This touch is the real mouse, reported as finger 0.
  bool mouse = false;
};

/// A press a scene acts on by itself (casting its own ray rather than through the engine's
/// picking): where it struck, and the finger's id, or -1 for the mouse.
struct Tap {
  Vector2 position;
  int fingerId = -1;
};

/// Paste is the platform's paste shortcut (Ctrl+V, Cmd+V), not a letter key.
enum class Key { Escape, Return, Backspace, Left, Right, Up, Down, Space, Tab, Paste };

class Input {
public:
  static int TouchCount();
  static const Touch& GetTouch(int index);
  static std::span<const Touch> Touches();

  /// Button 0 is the left button (or a touch, see TouchesAsMouse).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  /// This frame's taps, one per physical press: a real mouse as its left button goes down, a
  /// finger as it is lifted. The mouse's copy as finger 0 and a finger's copy as the mouse are
  /// never a second tap. A finger that came down in a scene that has since gone taps nothing
  /// when it lifts in the new one.
  static std::vector<Tap> Taps();
  /// A new scene has replaced the last (called by the engine): the fingers down now belong to it.
  static void SceneChanged();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  /// The back key (Escape on the desktop, Back on phones) went down this frame.
  static bool BackPressed() { return GetKeyDown(Key::Escape); }
  /// Text typed this frame (UTF-8).
  static const std::string& TextTyped();
  /// A text field took (true) or gave up (false) the focus: window backends turn the platform's
  /// text input (and on phones its keyboard) on only while a field has it.
  static void WantTextInput(bool on);
  static bool TextInputWanted();

  static void SetTouchesAsMouse(bool on);
  static bool TouchesAsMouse();

  static float ScreenWidth();
  static float ScreenHeight();
  static void SetScreenSize(float width, float height);

  // ---- Feeding (backends and scripts); takes effect at the next BeginFrame. ----
  static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  /// A real mouse: reported as the mouse and as finger 0.
  static void FeedMouseButton(int button, bool down, Vector2 position);
  static void FeedMouseMove(Vector2 position);
  static void FeedKey(Key key, bool down);
  static void FeedText(std::string utf8);

  static void BeginFrame();
  /// Forgets every touch, button and key (scene tests start clean).
  static void Reset();
};

/// A script of input events by frame, read from a text file (`--input`) or built in tests.
/// One event a line; positions are fractions of the screen (0..1, origin bottom-left):
///   <frame> touch <finger> began|moved|ended <x> <y>
///   <frame> tap <x> <y>             (touch 0 begins at frame, ends the next frame)
///   <frame> hold <x> <y> <frames>   (touch 0 held still for that many frames)
///   <frame> key escape|return|backspace|paste down|up
///   <frame> text <utf-8 text to the end of the line>
/// Blank lines and lines starting with # are skipped; a bad line is reported and skipped.
class InputScript {
public:
  static InputScript Parse(const std::string& text);
  static InputScript Load(const std::string& path);

  /// Feeds the events of that frame (frames count from 0, the first Step).
  void FeedFrame(long long frame) const;
  long long LastFrame() const;
  bool empty() const { return events_.empty(); }
  int errors() const { return errors_; }

  void AddTouch(long long frame, int finger, TouchPhase phase, Vector2 fraction);
  void AddTap(long long frame, Vector2 fraction);
  void AddHold(long long frame, Vector2 fraction, int frames);
  void AddKey(long long frame, Key key, bool down);
  void AddText(long long frame, std::string text);

private:
  struct Event {
    long long frame;
    enum class Kind { Touch, Key, Text } kind;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 fraction;
    Key key = Key::Escape;
    bool down = false;
    std::string text;
  };
  std::vector<Event> events_;
  int errors_ = 0;
};

}  // namespace kelvora::platform
