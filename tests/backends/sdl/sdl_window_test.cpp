// Windows on a private X server (Xvfb, which offers no direct rendering, like a remote
// display): how each drawing choice opens, and what it loads into the process.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "backends/sdl/sdl_host.h"
#include "backends/sdl/sdl_target.h"
#include "engine/services.h"

using namespace Orvek::Platform::Sdl;
using Drawing = RenderTarget::Drawing;

#if defined(__SANITIZE_ADDRESS__)
// The hardware path loads the system's OpenGL driver, which is unloaded at exit still
// holding allocations of its own: the quick unwind stops in the unloaded driver and
// names no library, a full one reaches SDL, whose loaded drivers the leak check leaves
// alone. Only this executable pays for the slower unwinding.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

namespace {

// The libraries of a software OpenGL stack, as named in the process's memory map.
bool OpenGlLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    for (const char* lib : {"libGL.so", "libGLX", "libEGL", "libLLVM", "swrast_dri", "libgallium"})
      if (line.find(lib) != std::string::npos) return true;
  return false;
}

class XServer : public ::testing::Environment {
 public:
  void SetUp() override {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    close(fds[0]);
    if (n <= 0) return;
    display_ = ":" + std::string(buffer, static_cast<std::size_t>(n));
    while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' ')) display_.pop_back();
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("LOGICGRID_RENDERER");
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    SDL_Quit();
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  static bool Running() { return !display_.empty(); }

 private:
  pid_t pid_ = -1;
  static inline std::string display_;
};

const auto* const kXServer = ::testing::AddGlobalTestEnvironment(new XServer);

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::Running()) GTEST_SKIP() << "no Xvfb to open windows on";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (XServer::Running()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Fills the frame with a colour, shows it and reads the centre pixel back as RGB.
  static std::vector<int> ShowColour(RenderTarget& target, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(target.Renderer(), r, g, b, 255);
    SDL_RenderClear(target.Renderer());
    target.Present();
    int w = 0, h = 0;
    target.PixelSize(w, h);
    Uint32 px = 0;
    SDL_Rect centre{w / 2, h / 2, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(target.Renderer(), &centre, SDL_PIXELFORMAT_RGBA32, &px, 4), 0) << SDL_GetError();
    auto* c = reinterpret_cast<Uint8*>(&px);
    return {c[0], c[1], c[2]};
  }
};

TEST(RenderTargetDrawing, NamesAndTheEnvironment) {
  const struct {
    const char* name;
    std::optional<Drawing> drawing;
  } cases[] = {{"auto", Drawing::Auto},      {"hardware", Drawing::Hardware}, {"software", Drawing::Software},
               {"Hardware", std::nullopt},   {"gl", std::nullopt},            {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(RenderTarget::DrawingNamed(c.name), c.drawing) << c.name;

  unsetenv("LOGICGRID_RENDERER");
  EXPECT_EQ(RenderTarget::DrawingFromEnvironment(), Drawing::Auto);
  setenv("LOGICGRID_RENDERER", "hardware", 1);
  EXPECT_EQ(RenderTarget::DrawingFromEnvironment(), Drawing::Hardware);
  setenv("LOGICGRID_RENDERER", "software", 1);
  EXPECT_EQ(RenderTarget::DrawingFromEnvironment(), Drawing::Software);
  setenv("LOGICGRID_RENDERER", "fast", 1);  // a warning, and the game chooses
  EXPECT_EQ(RenderTarget::DrawingFromEnvironment(), Drawing::Auto);
  unsetenv("LOGICGRID_RENDERER");
}

// The choice is made from the X server's extensions: nothing of OpenGL is loaded to
// find out that it would only run on the processor.
TEST_F(Window, ChosenByItselfOnAServerWithoutDirectRenderingLoadsNoOpenGl) {
  if (OpenGlLoaded()) GTEST_SKIP() << "OpenGL was loaded by an earlier test in this process";
  auto target = RenderTarget::OpenWindow("auto", 320, 240, Drawing::Auto);
  EXPECT_TRUE(target->Software());
  EXPECT_TRUE(target->KeepsFrame());  // drawn into the window's own surface
  ASSERT_NE(target->Surface(), nullptr);
  EXPECT_EQ(ShowColour(*target, 200, 40, 10), (std::vector<int>{200, 40, 10}));
  EXPECT_FALSE(OpenGlLoaded());
}

TEST_F(Window, SoftwareNeverAsksForOpenGl) {
  if (OpenGlLoaded()) GTEST_SKIP() << "OpenGL was loaded by an earlier test in this process";
  auto target = RenderTarget::OpenWindow("software", 320, 240, Drawing::Software);
  EXPECT_TRUE(target->Software());
  EXPECT_TRUE(target->KeepsFrame());
  EXPECT_EQ(ShowColour(*target, 10, 200, 40), (std::vector<int>{10, 200, 40}));
  EXPECT_FALSE(OpenGlLoaded());
}

// A machine with graphics hardware takes this path; here OpenGL runs on the processor,
// which Hardware keeps all the same, so the path is started and draws.
TEST_F(Window, HardwareKeepsSdlsAcceleratedRenderer) {
  auto target = RenderTarget::OpenWindow("hardware", 320, 240, Drawing::Hardware);
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(target->Renderer(), &info), 0);
  if (info.flags & SDL_RENDERER_SOFTWARE) GTEST_SKIP() << "no OpenGL on this X server (" << info.name << ")";
  EXPECT_FALSE(target->Software());
  EXPECT_FALSE(target->KeepsFrame());  // a swapped frame is not kept
  EXPECT_EQ(target->Surface(), nullptr);
  EXPECT_TRUE(info.flags & SDL_RENDERER_ACCELERATED) << info.name;
  EXPECT_EQ(ShowColour(*target, 40, 10, 200), (std::vector<int>{40, 10, 200}));
  EXPECT_TRUE(OpenGlLoaded());
}

TEST_F(Window, TheEnvironmentChoosesWhenOpenWindowIsNotTold) {
  setenv("LOGICGRID_RENDERER", "hardware", 1);
  auto target = RenderTarget::OpenWindow("from the environment", 320, 240);
  unsetenv("LOGICGRID_RENDERER");
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(target->Renderer(), &info), 0);
  if (info.flags & SDL_RENDERER_SOFTWARE) GTEST_SKIP() << "no OpenGL on this X server (" << info.name << ")";
  EXPECT_FALSE(target->Software());
}

// Opening the sound device is left to the first sound that can be heard.
TEST_F(Window, AStartOpensNoSoundDeviceUntilASoundPlays) {
  HostOptions options;
  options.width = 320;
  options.height = 240;
  Host host(options);
  host.Frame(0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  Orvek::Platform::SoundClip click;
  click.path = "Sounds/click";
  Orvek::Platform::Sound::SetMasterVolume(0);
  Orvek::Platform::Sound::PlayOneShot(&click);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "muted, yet the device was opened";
  Orvek::Platform::Sound::SetMasterVolume(1);
  Orvek::Platform::Sound::PlayOneShot(&click);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
