// --export-resources: every resource written out as the file it was made from.
#pragma once

#include <span>
#include <string>

#include "platform/embedded_resources.h"

// Writes each resource under its catalogue file name into folder (made when missing). No link is
// ever followed: each file is made afresh in place of what had its name. Files are replaced only
// in the program's own earlier export (a folder holding nothing but regular files of these
// names); any other folder that already holds one of the names is refused before anything is
// written. False, with a one-line reason in error, when refused or at the first file that cannot
// be written.
bool ExportResources(std::span<const EmbeddedResource> resources, const std::string& folder, std::string& error);
