/*
 * Builds a small resource tree in a temporary folder, points ResourceStore at it and checks which
 * file a resource path leads to, what is loaded from it and which paths are refused. The fixture
 * writes the tree anew for each test and sets the root, which is state of the whole program, so it
 * has to be reset afterwards. Captured log messages tell the outcomes apart: a missing resource is
 * silent, while a refused path or an oversized file is reported. The last test does without the
 * fixture and checks where the root comes from.
 */
#include "platform/resource_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "base/log.h"
#include "platform/file_read.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Orvek::Platform::ResourceStore;
using Orvek::Utility::CapturingLogSink;
using Orvek::Utility::LogLevel;

class ResourceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is a folder inside the temporary one, so that files beside it are "outside".
    outside_.Write("secret.json", "outside");
    outside_.Write("res/Data/text.json", "{}");
    outside_.Write("res/Data/text.backup.json", "old");
    outside_.Write("res/Sprites/cell.svg", "svg");
    outside_.Write("res/Sprites/cell.png", "png");
    // The length is given because the content holds a zero byte; built from the literal alone, the
    // string would end after RIFF.
    outside_.Write("res/Sounds/click.wav", std::string("RIFF\0\x01", 6));
    ResourceStore::SetResourceRoot(outside_.path() / "res");
  }
  void TearDown() override { ResourceStore::SetResourceRoot({}); }

  storage_test::TempDir outside_;
};

TEST_F(ResourceStoreTest, PathsWithoutExtensionFindTheirFile) {
  const fs::path root = outside_.path() / "res";
  // The name may be completed by one extension only. text.backup.json sorts before text.json, yet
  // it is not taken for Data/text.
  EXPECT_EQ(ResourceStore::Resolve("Data/text"), root / "Data/text.json");
  EXPECT_EQ(ResourceStore::Resolve("Data/text.json"), root / "Data/text.json");
  EXPECT_EQ(ResourceStore::Resolve("Sprites/cell"), root / "Sprites/cell.png") << "alphabetically first";
  // Extensions may be given with or without their dot, and the order of the list beats the
  // alphabet: svg wins here although png came first above.
  EXPECT_EQ(ResourceStore::Resolve("Sprites/cell", {".svg", "png"}), root / "Sprites/cell.svg") << "in the order given";
  EXPECT_EQ(ResourceStore::Resolve("Sprites/cell", {"jpg"}), std::nullopt);
  // No file is called just text.backup, so the part after the dot counts as part of the name and
  // .json is still added.
  EXPECT_EQ(ResourceStore::Resolve("Data/text.backup"), root / "Data/text.backup.json");
  EXPECT_EQ(ResourceStore::Resolve("Data"), std::nullopt) << "a folder is no resource";

  EXPECT_EQ(ResourceStore::LoadText("Data/text"), "{}");
  EXPECT_EQ(ResourceStore::LoadBytes("Sounds/click"), (std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 1}));
  EXPECT_TRUE(ResourceStore::Exists("Sounds/click", {"wav"}));
}

TEST_F(ResourceStoreTest, MissingResourcesAnswerNothingQuietly) {
  CapturingLogSink log;
  EXPECT_EQ(ResourceStore::LoadText("Data/none"), std::nullopt);
  EXPECT_EQ(ResourceStore::LoadBytes("Nowhere/none"), std::nullopt);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ResourceStoreTest, OnlyRegularFilesWithinTheirKindsLimitAreRead) {
  const fs::path root = outside_.path() / "res";
  ASSERT_EQ(::mkfifo((root / "Data/pipe.json").c_str(), 0600), 0);
  // The stream is a temporary that lives to the end of the whole statement. It creates the file at
  // once, resize_file then stretches it, and the four buffered characters reach the start of the
  // file when the stream closes. The result is one byte over the limit, 4194305 bytes, with a
  // readable header.
  fs::resize_file((std::ofstream(root / "Sprites/huge.svg") << "<svg", root / "Sprites/huge.svg"),
                  Orvek::Platform::kMaxImageResourceBytes + 1);
  fs::resize_file((std::ofstream(root / "Sounds/long.wav") << "RIFF", root / "Sounds/long.wav"),
                  Orvek::Platform::kMaxImageResourceBytes + 1);
  outside_.Write("res/Sprites/empty.svg", "");
  CapturingLogSink log;
  EXPECT_EQ(ResourceStore::LoadText("Data/pipe"), std::nullopt);
  EXPECT_EQ(ResourceStore::LoadBytes("Sprites/huge"), std::nullopt);
  // A FIFO is no resource at all (as a folder is not); a file too large says why.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{
                             "Resource Read Error : Sprites/huge (4194305 bytes, more than the limit of 4 MiB)"});
  // The header of a file too large to load is still there to read.
  EXPECT_EQ(ResourceStore::LoadHead("Sprites/huge", {".svg"}, 4), (std::vector<std::uint8_t>{'<', 's', 'v', 'g'}));
  // Asking for more than the file holds is no error: 100 bytes are wanted and the 6 that exist
  // come back.
  EXPECT_EQ(ResourceStore::LoadHead("Sounds/click", {".wav"}, 100)->size(), 6u);
  EXPECT_EQ(ResourceStore::LoadHead("Data/pipe", {".json"}, 4), std::nullopt);
  // A sound may be larger than a sprite; an empty file is read as it is.
  EXPECT_EQ(ResourceStore::LoadBytes("Sounds/long")->size(), Orvek::Platform::kMaxImageResourceBytes + 1);
  EXPECT_EQ(ResourceStore::LoadBytes("Sprites/empty"), std::vector<std::uint8_t>{});
}

TEST_F(ResourceStoreTest, PathsThatCouldLeaveTheRootAreRefused) {
  // Refused are absolute paths, dot and parent segments, doubled or trailing slashes, backslashes,
  // drive letters and control characters. The length 15 (9 + 1 + 5) keeps the zero byte and what
  // follows it; without it the string would be the valid path Data/text.
  const std::string refused[] = {
      "",
      "../secret",
      "../secret.json",
      "Data/../../secret",
      "/etc/passwd",
      "Data/./text",
      "Data//text",
      "Data/text/",
      "..",
      ".",
      "..\\secret",
      "Data\\..\\..\\secret",
      "C:/secret",
      std::string("Data/text\0.json", 15),
      "Data/\ttext",
      "~/../secret/..",
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    CapturingLogSink log;
    EXPECT_FALSE(ResourceStore::IsSafePath(path));
    EXPECT_EQ(ResourceStore::LoadText(path), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Refused resource path : " + path});
  }
  // Dots and a tilde matter only as whole segments or not at all: c..d is an ordinary name, and ~x
  // is not expanded to a home folder.
  for (const char* path : {"Data/text", "a.b/c..d", "~x/y", "Sprites/cell.png"}) {
    EXPECT_TRUE(ResourceStore::IsSafePath(path)) << path;
  }
}

TEST_F(ResourceStoreTest, LinksThatLeadOutOfTheRootAreRefused) {
  const fs::path root = outside_.path() / "res";
  outside_.Write("elsewhere/Data/more.json", "outside too");
  fs::create_symlink(outside_.path() / "secret.json", root / "Data/secret.json");
  fs::create_symlink(outside_.path() / "elsewhere/Data", root / "Linked");
  // A relative link is followed from its own folder, res/Sprites, so two steps up end beside the
  // root, where secret.json lies.
  fs::create_symlink("../../secret.json", root / "Sprites/up.json");
  // Links that stay inside are followed.
  fs::create_symlink(root / "Data/text.json", root / "Data/alias.json");
  fs::create_symlink("../Data", root / "Sprites/data");

  for (const char* path : {"Data/secret", "Data/secret.json", "Linked/more", "Sprites/up"}) {
    SCOPED_TRACE(path);
    CapturingLogSink log;
    EXPECT_EQ(ResourceStore::LoadText(path), std::nullopt);
    EXPECT_EQ(ResourceStore::Exists(path), false);
    const auto warnings = log.Texts(LogLevel::Warning);
    // One warning comes from LoadText and one from Exists, so asking whether a resource exists
    // checks links as strictly as loading it.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Refused resource path : " + std::string(path) + " (leads out of the resource root)");
  }
  EXPECT_EQ(ResourceStore::LoadText("Data/alias"), "{}");
  EXPECT_EQ(ResourceStore::LoadText("Sprites/data/text"), "{}");
  // A root reached through a link of its own is still the root.
  fs::create_symlink(root, outside_.path() / "root-link");
  // Both sides have to be compared with their links resolved. The real path of text.json starts
  // with res and not with root-link, so a comparison by spelling would refuse every file under
  // this root.
  ResourceStore::SetResourceRoot(outside_.path() / "root-link");
  EXPECT_EQ(ResourceStore::LoadText("Data/text"), "{}");
  EXPECT_EQ(ResourceStore::LoadText("Data/secret"), std::nullopt);
}

TEST(ResourceRootTest, OverrideThenEnvironmentThenBesideTheBuild) {
  // The folder does not exist, and the root is returned as set without a check.
  ResourceStore::SetResourceRoot("/somewhere");
  EXPECT_EQ(ResourceStore::ResourceRoot(), fs::path("/somewhere"));
  ResourceStore::SetResourceRoot({});

  ::setenv("LOGICGRID_RESOURCES", "/from/env", 1);
  EXPECT_EQ(ResourceStore::ResourceRoot(), fs::path("/from/env"));
  ::unsetenv("LOGICGRID_RESOURCES");

  // Test programs live in <build>/bin, beside which the source tree's resources sit.
  EXPECT_TRUE(fs::equivalent(ResourceStore::ResourceRoot(), LOGICGRID_RESOURCES_DIR));
}

}  // namespace
