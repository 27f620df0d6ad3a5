// Where the resource folder is looked for: the build tree only for the build's own
// executables, then the installed data folder, then places relative to the executable
// that cover a moved install of either layout.
#include "platform/resource_locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/temp_dir.h"

namespace {
using Orvek::Platform::ResourceLocations;
namespace fs = std::filesystem;

std::ptrdiff_t IndexOf(const std::vector<fs::path>& list, const fs::path& p) {
  const auto it = std::find(list.begin(), list.end(), p.lexically_normal());
  return it == list.end() ? -1 : it - list.begin();
}

class ResourceLocationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "build/bin");
    fs::create_directories(dir_.path() / "root/usr/games");
    layout_ = {dir_.path() / "build/bin", dir_.path() / "src/resources", "/usr/share/games/logicgrid",
               "../share/games/logicgrid"};
  }
  storage_test::TempDir dir_;
  ResourceLocations::Layout layout_;
};

TEST_F(ResourceLocationsTest, TheBuildsOwnExecutablesReadTheSourceTreeFirst) {
  // Also through a different spelling of the same folder.
  const auto list = ResourceLocations::Candidates(dir_.path() / "build/./bin", layout_);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), layout_.buildResources.lexically_normal());
  EXPECT_EQ(IndexOf(list, layout_.installedResources), 1);
}

TEST_F(ResourceLocationsTest, AnInstalledExecutableNeverReadsTheSourceTree) {
  const fs::path exeDir = dir_.path() / "root/usr/games";
  const auto list = ResourceLocations::Candidates(exeDir, layout_);
  EXPECT_EQ(IndexOf(list, layout_.buildResources), -1);
  EXPECT_EQ(list.front(), layout_.installedResources);
  // Unpacked under another root: the configured layout relative to the executable,
  // then the other layout, then folders beside and above it.
  const std::ptrdiff_t configured = IndexOf(list, exeDir / "../share/games/logicgrid");
  const std::ptrdiff_t standard = IndexOf(list, exeDir / "../share/logicgrid");
  const std::ptrdiff_t beside = IndexOf(list, exeDir / "../resources");
  EXPECT_EQ(configured, 1);
  EXPECT_GT(standard, configured);
  EXPECT_GT(beside, standard);
  EXPECT_EQ(list.size(), std::set<fs::path>(list.begin(), list.end()).size()) << "no folder is tried twice";
}

TEST_F(ResourceLocationsTest, WithoutAKnownExecutableOnlyTheInstalledFolderIsLeft) {
  EXPECT_EQ(ResourceLocations::Candidates({}, layout_), std::vector<fs::path>{layout_.installedResources});
}

TEST(ResourceLocationsConfigured, NamesThisBuildsFolders) {
  const ResourceLocations::Layout layout = ResourceLocations::Configured();
  if (layout.buildResources.empty()) GTEST_SKIP() << "configured with LOGICGRID_BUILD_TREE_RESOURCES=OFF";
  EXPECT_TRUE(fs::equivalent(layout.buildResources, LOGICGRID_RESOURCES_DIR));
  EXPECT_TRUE(layout.installedResources.is_absolute());
  EXPECT_TRUE(layout.fromBinDir.is_relative());
}

}  // namespace
