/*
 * Keeps the targets whose latest write failed and reports only when that set becomes non-empty or
 * empty.
 */
#include "writetrouble.h"

WriteTrouble::Change WriteTrouble::note(Target target, bool ok)
{
    const bool before = failing();
    if (ok)
        failingTargets.remove(int(target));
    else
        failingTargets.insert(int(target));
    if (!before && failing())
        return Change::Began;
    if (before && !failing())
        return Change::Ended;
    return Change::None;
}
