#pragma once

// Registers the compiled-in images and translation catalogues. The resources
// live in the static library, so the executable and every test call this once
// after the application object exists.
void initResources();
