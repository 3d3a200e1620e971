/*
 * A watcher destroyed while installed has its page drop the pointer.
 */
#include "linkwatch.h"

#include "setting.h"

LinkWatch::~LinkWatch()
{
    if (watched != nullptr)
        watched->setLinkWatch(nullptr);
}
