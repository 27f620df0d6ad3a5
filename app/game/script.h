#pragma once
// Automation scripts for the game executable: one command a line.
//   frames N          run N frames
//   tap PATH          tap the object at PATH (from the scene root)
//   tapat X Y         tap the canvas point (X, Y)
//   key NAME          press a key by SDL's name, modifiers first ("Left", "x",
//                     "Return", "ctrl+z", "shift+Tab"); "back" is the back key
//   click X Y [left|right]  click the window point (X, Y), left button by default
//   move X Y          move the mouse to the window point (X, Y)
//   wheel DX DY       turn the wheel at the mouse: DY > 0 away from the player,
//                     DX > 0 to the right; fractions are touchpad scrolling
//   drag X1 Y1 X2 Y2  press at one window point, move to the other, release
//   pinch X Y FACTOR  two fingers about the window point spread apart (FACTOR > 1,
//                     zooming in) or closed together (FACTOR < 1)
//   resize WxH        give the window (or the offscreen image) a new size
//   pause | resume    send the application pause / resume
//   screenshot FILE   save the current frame as PNG
//   dump FILE         write the scene as YAML
//   rects FILE        write where every shown object lies on screen, one a line:
//                     "X Y W H PATH", pixels from the top-left corner
//   quit              quit the application (the game saves first)
// Window points are window units from the top-left corner (pixels offscreen).
// Blank lines and lines starting with "#" are ignored.
#include <string>
#include <string_view>
#include <vector>

namespace Orvek::Platform::Sdl {
class Host;
}

namespace LogicGridGame {

// The frame length scripts and --frames advance by.
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct ScriptCommand {
  enum class Kind {
    Frames,
    Tap,
    TapAt,
    Key,
    Click,
    Move,
    Wheel,
    Drag,
    Pinch,
    Resize,
    Pause,
    Resume,
    Screenshot,
    Dump,
    Rects,
    Quit
  };
  Kind kind;
  int line = 0;            // 1-based line in the script
  int count = 0;           // Frames
  float x = 0, y = 0;      // TapAt, Click, Move, Drag (from); Wheel (DX, DY); Resize (W, H)
  float x2 = 0, y2 = 0;    // Drag (to); Pinch (x2: the factor)
  bool secondary = false;  // Click, Drag with the right button
  std::string text;        // Tap path, key name, file
};

// Parses a whole script. A bad line raises std::invalid_argument with
// "line N: reason".
std::vector<ScriptCommand> ParseScript(std::string_view text);

// Runs the commands on the host; every tap and key press is followed by one frame so
// its effect is on screen. A tap that nothing takes, or a file that cannot be
// written, raises std::runtime_error naming the script line.
void RunScript(Orvek::Platform::Sdl::Host& host, const std::vector<ScriptCommand>& script);

}  // namespace LogicGridGame
