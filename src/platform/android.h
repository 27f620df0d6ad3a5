#pragma once
// The bridge to the application's private files folder. On the phone it asks the
// runtime for the activity's files directory; on the desktop it answers the per-user
// data folder. Only this function differs between the two, so storage code above it
// is the same everywhere.
#include <string>

namespace Orvek::Platform::Android {

// The private files folder, without a trailing "/", created (with its parents) on
// demand; a folder it creates is the user's only (0700). Desktop order: the override set by SetFilesDir, else
// $LOGICGRID_DATA_DIR, else $XDG_DATA_HOME/logicgrid, else $HOME/.local/share/logicgrid. Raises IOError when no folder
// can be named or created.
std::string GetFilesDir();

// Overrides the folder (tests use a temporary one); an empty path drops the override.
void SetFilesDir(std::string dir);

}  // namespace Orvek::Platform::Android
