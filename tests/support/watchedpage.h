#pragma once

// A settings page with its line capture and reconnecting, as the main window
// makes it: the page watched by a FieldLink, reached as `Field_Link`.

#include "fieldlink.h"
#include "setting.h"

class WatchedPage : public Setting
{
public:
    explicit WatchedPage(QWidget *parent = nullptr) : Setting(parent) {}

    FieldLink *const Field_Link = new FieldLink(this);
};
