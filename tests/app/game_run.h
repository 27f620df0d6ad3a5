#pragma once
// The game executable run by the app tests: offscreen, on a copy of a saved game in a
// folder of its own that outlives one run (a second run continues what the first
// saved), and the "rects" files it writes read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace AppTest {

// Where a shown object lies, in window pixels.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  int CentreX() const { return static_cast<int>(x + w / 2); }
  int CentreY() const { return static_cast<int>(y + h / 2); }
  bool Holds(float px, float py) const { return px >= x && px < Right() && py >= y && py < Bottom(); }
  bool Inside(const Box& o, float slack = 0.5f) const {
    return x >= o.x - slack && y >= o.y - slack && Right() <= o.Right() + slack && Bottom() <= o.Bottom() + slack;
  }
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameRun {
 public:
  explicit GameRun(const char* record) {
    std::filesystem::create_directories(dir_.path() / "data");
    std::filesystem::copy_file(record, dir_.path() / "data" / "continue");
  }
  std::string File(const std::string& name) const { return (dir_.path() / name).string(); }

  // Runs the game with these options after the common ones; on failure, what it said.
  ::testing::AssertionResult Run(const std::string& window, const std::string& lang, const std::string& options) {
    const std::string command = std::string("'") + LOGICGRID_GAME + "' --ads off --data-dir '" + File("data") +
                                "' --resources '" LOGICGRID_RESOURCES_DIR "' --lang " + lang + " --window " + window +
                                " " + options + " >'" + File("log.txt") + "' 2>&1";
    if (std::system(command.c_str()) != 0)
      return ::testing::AssertionFailure() << command << "\n" << ReadText(File("log.txt"));
    return ::testing::AssertionSuccess();
  }
  // Runs a script ("OUT/" in it names this run's folder), then quits, which saves.
  ::testing::AssertionResult Script(const std::string& window, const std::string& lang, std::string script) {
    for (std::size_t at; (at = script.find("OUT/")) != std::string::npos;) script.replace(at, 4, File(""));
    std::ofstream(File("script.txt")) << script << "quit\n";
    return Run(window, lang, "--script '" + File("script.txt") + "'");
  }
  // A "rects" file: each shown object's box by its path below Main/Root/.
  std::map<std::string, Box> Rects(const std::string& name) const {
    std::map<std::string, Box> out;
    std::istringstream in(ReadText(File(name)));
    Box b;
    std::string path;
    while (in >> b.x >> b.y >> b.w >> b.h && std::getline(in >> std::ws, path)) {
      if (path.rfind("Main/Root/", 0) == 0) path.erase(0, 10);
      out.emplace(path, b);
    }
    return out;
  }

 private:
  storage_test::TempDir dir_;
};

}  // namespace AppTest
