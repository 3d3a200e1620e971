/*
 * Holds one choice for the whole process, None until set.
 */
#include "languageoverride.h"

namespace LanguageOverride
{

namespace
{
Choice chosen = None;
}

void set(Choice choice)
{
    chosen = choice;
}

Choice get()
{
    return chosen;
}

} // namespace LanguageOverride
