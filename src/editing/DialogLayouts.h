#pragma once

#include <QString>

namespace editing {

class Form2;

// What each opening command shows of the item dialog. A control that a layout doesn't mention
// keeps the state it has, so a command that reuses an open dialog lays its own layout over it.
void LayOutForAddUrl(Form2& dialog);
void LayOutForAddGroup(Form2& dialog);
void LayOutForRename(Form2& dialog, const QString& caption, const QString& name);
void LayOutForDelete(Form2& dialog);

} // namespace editing
