#pragma once

// `wave-viewer --language en|zh`: the language of this run only. The
// configuration file is neither read for the language nor changed by it; a
// switch in Option > Language still saves the choice as always.

namespace LanguageOverride
{

enum Choice { None = -1, Chinese = 0, English = 1 };

void set(Choice choice);
Choice get();

} // namespace LanguageOverride
