// --export-resources: every resource written out as the file it was made from.
#pragma once

#include <span>
#include <string>

#include "platform/embedded_resources.h"

// Writes each resource under its catalogue file name into folder (made when missing). False, with
// a one-line reason in error, at the first file that cannot be written.
bool ExportResources(std::span<const EmbeddedResource> resources, const std::string& folder, std::string& error);
