#include "app/screen_objects.h"

#include "gfx/surface.h"

// Nothing lives on the frame yet: the title picture is shown bare.

void BuildScreenObjects(HWND /*window*/) {}

void DrawScene(Surface& /*surface*/) {}

void ReleaseScreenObjects() {}
