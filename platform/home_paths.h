// Handset paths on the desktop. The game speaks handset paths (backslashes) and finds its own
// files next to the program; on the desktop the program is reported as <home>/colvanta, so those
// files land in the home folder. These map between the two forms.
#pragma once

#include <string>

namespace homePaths {

// The handset form of a real path: '/' becomes '\\', the bytes read as UTF-8.
std::u16string HandsetFormOf(const std::string& realPath);

// The program as the game sees it: the handset form of <home>/colvanta.
std::u16string ModulePath(const std::string& home);

// The real path of a handset path. A path under the handset form of the home folder maps back
// onto the home folder exactly (whatever its name holds); the rest has '\\' turned into '/'.
std::string RealPathOf(const std::u16string& handsetPath, const std::string& home);

}  // namespace homePaths
