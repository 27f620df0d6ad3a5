/*
 * Turns the text of an automation script into a list of commands and then plays that list on a
 * host. ParseScript works through the text line by line, splits each line into words, checks
 * arguments against the command word and stores the values in a ScriptCommand. The first line it
 * refuses raises an exception, so no partial list comes back. RunScript takes the finished list in
 * order, stops at the first failure or quit request, and uses each command's line number to say
 * where a failure happened.
 */
#include "script.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "backends/sdl/sdl_host.h"
#include "engine/scene.h"
#include "engine/ui_element.h"

namespace LogicGridGame {

namespace {

// Splits at runs of spaces and tabs. The words are views into the line, so they are valid only as
// long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Trailing blanks leave i and j at the end of the line; without this test they would add an
    // empty word, and ParseScript calls front() on the first word.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

[[noreturn]] void Fail(int line, const std::string& why) {
  throw std::invalid_argument("line " + std::to_string(line) + ": " + why);
}

// from_chars ignores the locale and takes neither leading blanks nor a plus sign. An empty word or
// a value out of range for T fails with the same message as plain text.
template <class T>
T Number(std::string_view w, int line, const char* what) {
  T v{};
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  // The second test refuses words that only begin with a number: "12px" stops at "p", and "3.5"
  // read as an int stops at the dot.
  if (ec != std::errc() || p != w.data() + w.size())
    Fail(line, std::string(what) + " must be a number, not '" + std::string(w) + "'");
  return v;
}

void WriteText(const std::string& path, const std::string& text, int line) {
  // Binary mode keeps '\n' as one byte on all platforms. An existing file is replaced, and a
  // failed open leaves the stream in a failed state, which the check below reports.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("script line " + std::to_string(line) + ": cannot write '" + path + "'");
}

// Goes depth first, so a parent's line comes before those of its children. An object without a
// RectTransform or a canvas gets no line itself, but its children are still visited.
void WriteRects(Orvek::Platform::GameObject& obj, float screenHeight, std::string& out) {
  using namespace Orvek::Platform;
  // Returning here also leaves out the whole subtree below an inactive object.
  if (!obj.ActiveInHierarchy()) return;
  auto* rt = obj.GetComponent<RectTransform>();
  if (const Canvas* canvas = rt ? rt->GetCanvas() : nullptr) {
    const Rect r = canvas->ScreenRectOf(*rt);
    char numbers[96];
    // Screen rectangles count y upward; the lines count it downward, as screenshots do.
    std::snprintf(numbers, sizeof numbers, "%.2f %.2f %.2f %.2f ", r.x, screenHeight - r.YMax(), r.width, r.height);
    out += numbers;
    // The path comes last because names may contain spaces; a reader can split off the four
    // numbers and take the rest as the path.
    out += obj.Path();
    out += '\n';
  }
  for (std::size_t i = 0; i < obj.ChildCount(); ++i) WriteRects(*obj.Child(i), screenHeight, out);
}

std::string Rects(Orvek::Platform::Scene& scene) {
  std::string out;
  // Read once, so that all the lines are flipped against the same height: with a height of 1920, a
  // top edge at 1770 is written as 150.
  const float height = Orvek::Platform::Ui::ScreenSize().y;
  for (std::size_t i = 0; i < scene.RootCount(); ++i) WriteRects(*scene.RootAt(i), height, out);
  return out;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= lets an empty text, or the empty rest after a final newline, pass through once as a
  // blank line.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers in messages match the
    // script as written.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto w = Words(line);
    // Words returns no empty words, so front() is valid. Blanks may precede the "#", but a "#"
    // after a command counts as further arguments.
    if (w.empty() || w[0].front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    ScriptCommand c{};
    c.line = lineNo;
    // Checks for exactly n words after the command; w has at least one word here, so the
    // subtraction can't wrap around.
    auto args = [&](std::size_t n) {
      if (w.size() - 1 != n)
        Fail(lineNo, "'" + std::string(w[0]) + "' takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments"));
    };
    const std::string_view cmd = w[0];
    if (cmd == "frames") {
      args(1);
      c.kind = ScriptCommand::Kind::Frames;
      c.count = Number<int>(w[1], lineNo, "the frame count");
      if (c.count < 0) Fail(lineNo, "the frame count must not be negative");
    } else if (cmd == "tap") {
      if (w.size() < 2) Fail(lineNo, "'tap' takes an object path");
      c.kind = ScriptCommand::Kind::Tap;
      // Object names may contain spaces: the path is the rest of the line.
      c.text = std::string(line.substr(line.find(w[1])));
      while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t')) c.text.pop_back();
    } else if (cmd == "tapat") {
      args(2);
      c.kind = ScriptCommand::Kind::TapAt;
      c.x = Number<float>(w[1], lineNo, "X");
      c.y = Number<float>(w[2], lineNo, "Y");
    } else if (cmd == "key") {
      args(1);
      // Checked while parsing, so a misspelled key stops the script before its first command runs.
      if (!Orvek::Platform::Sdl::KeyNameKnown(w[1])) Fail(lineNo, "unknown key '" + std::string(w[1]) + "'");
      c.kind = ScriptCommand::Kind::Key;
      c.text = std::string(w[1]);
    } else if (cmd == "click") {
      // The count includes the command itself: three words mean X and Y alone, four add the
      // button.
      if (w.size() != 3 && w.size() != 4) Fail(lineNo, "'click' takes X Y and optionally left or right");
      c.kind = ScriptCommand::Kind::Click;
      c.x = Number<float>(w[1], lineNo, "X");
      c.y = Number<float>(w[2], lineNo, "Y");
      if (w.size() == 4) {
        if (w[3] != "left" && w[3] != "right") Fail(lineNo, "the button must be left or right");
        c.secondary = w[3] == "right";
      }
    } else if (cmd == "move" || cmd == "wheel") {
      args(2);
      c.kind = cmd == "move" ? ScriptCommand::Kind::Move : ScriptCommand::Kind::Wheel;
      c.x = Number<float>(w[1], lineNo, cmd == "move" ? "X" : "DX");
      c.y = Number<float>(w[2], lineNo, cmd == "move" ? "Y" : "DY");
    } else if (cmd == "drag") {
      if (w.size() != 5 && w.size() != 6) Fail(lineNo, "'drag' takes X1 Y1 X2 Y2 and optionally left or right");
      c.kind = ScriptCommand::Kind::Drag;
      c.x = Number<float>(w[1], lineNo, "X1");
      c.y = Number<float>(w[2], lineNo, "Y1");
      c.x2 = Number<float>(w[3], lineNo, "X2");
      c.y2 = Number<float>(w[4], lineNo, "Y2");
      if (w.size() == 6) {
        if (w[5] != "left" && w[5] != "right") Fail(lineNo, "the button must be left or right");
        c.secondary = w[5] == "right";
      }
    } else if (cmd == "pinch") {
      args(3);
      c.kind = ScriptCommand::Kind::Pinch;
      c.x = Number<float>(w[1], lineNo, "X");
      c.y = Number<float>(w[2], lineNo, "Y");
      c.x2 = Number<float>(w[3], lineNo, "the factor");
      // Written as a negated range so that NaN, which from_chars can read, is refused as well.
      if (!(c.x2 >= 0.1f && c.x2 <= 10)) Fail(lineNo, "the factor must be 0.1 to 10");
    } else if (cmd == "resize") {
      args(1);
      c.kind = ScriptCommand::Kind::Resize;
      const std::string_view size = w[1];
      // Splits at the first x only: "1280x720" gives 1280 and 720. In "1280x720x2" the height
      // would be "720x2", and in "1280x" it would be empty; Number refuses both.
      const std::size_t x = size.find_first_of("xX");
      if (x == std::string_view::npos) Fail(lineNo, "'resize' wants WxH, e.g. 1280x720");
      c.x = Number<float>(size.substr(0, x), lineNo, "the width");
      c.y = Number<float>(size.substr(x + 1), lineNo, "the height");
      if (c.x < 64 || c.y < 64 || c.x > 8192 || c.y > 8192) Fail(lineNo, "the size must be 64 to 8192 each way");
    } else if (cmd == "pause" || cmd == "resume" || cmd == "quit") {
      args(0);
      c.kind = cmd == "pause"    ? ScriptCommand::Kind::Pause
               : cmd == "resume" ? ScriptCommand::Kind::Resume
                                 : ScriptCommand::Kind::Quit;
    } else if (cmd == "screenshot" || cmd == "dump" || cmd == "rects") {
      args(1);
      c.kind = cmd == "screenshot" ? ScriptCommand::Kind::Screenshot
               : cmd == "dump"     ? ScriptCommand::Kind::Dump
                                   : ScriptCommand::Kind::Rects;
      c.text = std::string(w[1]);
    } else {
      Fail(lineNo, "unknown command '" + std::string(cmd) + "'");
    }
    out.push_back(std::move(c));
    if (end == text.size()) break;
  }
  return out;
}

void RunScript(Orvek::Platform::Sdl::Host& host, const std::vector<ScriptCommand>& script) {
  using Kind = ScriptCommand::Kind;
  for (const auto& c : script) {
    // Puts the script line in front of the reason, and by throwing it ends the script at that
    // command.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("script line " + std::to_string(c.line) + ": " + why);
    };
    // The frame after the switch goes to the kinds from Tap to Resize by their order in the enum.
    // A kind added or moved in ScriptCommand::Kind must be placed inside or outside that span on
    // purpose.
    switch (c.kind) {
      case Kind::Frames:
        // The quit test lets a long run end early, as soon as a frame leads to a quit request.
        for (int i = 0; i < c.count && !host.QuitRequested(); ++i) host.Frame(kFrameSeconds);
        break;
      case Kind::Tap:
        if (!host.Tap(c.text)) fail("nothing took a tap on '" + c.text + "'");
        break;
      case Kind::TapAt: host.TapAtCanvas(c.x, c.y); break;
      case Kind::Key: host.PressKey(c.text); break;
      // Casting cuts window points toward zero, so 10.9 becomes 10; canvas points and wheel steps
      // keep their fractions.
      case Kind::Click: host.Click(static_cast<int>(c.x), static_cast<int>(c.y), c.secondary); break;
      case Kind::Move: host.MoveMouse(static_cast<int>(c.x), static_cast<int>(c.y)); break;
      case Kind::Wheel: host.Wheel(c.x, c.y); break;
      case Kind::Drag:
        host.Drag(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.x2), static_cast<int>(c.y2),
                  c.secondary);
        break;
      case Kind::Pinch: host.Pinch(static_cast<int>(c.x), static_cast<int>(c.y), c.x2); break;
      case Kind::Resize: host.Resize(static_cast<int>(c.x), static_cast<int>(c.y)); break;
      case Kind::Pause: host.Pause(); break;
      case Kind::Resume: host.Resume(); break;
      case Kind::Screenshot: try { host.SaveScreenshot(c.text);
        } catch (const std::exception& e) {
          fail(e.what());
        }
        break;
      case Kind::Dump: WriteText(c.text, host.DumpYaml(), c.line); break;
      case Kind::Rects: WriteText(c.text, Rects(host.GetScene()), c.line); break;
      // Returns at once, so commands after a quit are not run.
      case Kind::Quit: host.Quit(); return;
    }
    // Input shows its effect in the frame after it.
    if (c.kind >= Kind::Tap && c.kind <= Kind::Resize) host.Frame(kFrameSeconds);
    // Catches a quit request that came from the command or from the frame after it; the remaining
    // commands are dropped without an error.
    if (host.QuitRequested()) return;
  }
}

}  // namespace LogicGridGame
