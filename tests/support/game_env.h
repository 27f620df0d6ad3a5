#pragma once
// The process-wide state the game's screens read (private folder, settings, resource
// root, template cache, text table), set up fresh for one test and put back after it,
// so a test of the screens starts alike whatever ran before it in the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/templates.h"
#include "platform/android.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "storage/text_data.h"

namespace TestSupport {

class GameEnvironment {
 public:
  // A private folder named after prefix, the process and the running test; the real
  // resources; English texts.
  void SetUp(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (prefix + "_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Orvek::Platform::Android::SetFilesDir(dir_.string());
    Orvek::Platform::Settings::Reload();
    Orvek::Platform::ResourceStore::SetResourceRoot(LOGICGRID_RESOURCES_DIR);
    Orvek::Platform::Templates::ClearCache();
    Orvek::TextData::Reset();
    Orvek::TextData::SetLanguage("en");
  }
  void TearDown() {
    Orvek::Platform::Android::SetFilesDir("");
    Orvek::Platform::Settings::Reload();
    Orvek::Platform::ResourceStore::SetResourceRoot({});
    Orvek::Platform::Templates::ClearCache();
    Orvek::TextData::Reset();
    std::filesystem::remove_all(dir_);
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace TestSupport
