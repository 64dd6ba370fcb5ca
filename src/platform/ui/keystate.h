#pragma once

// State of the keyboard's lock keys.
namespace ui {

// True while Caps Lock is toggled on. With the dialog seam enabled it answers
// what the test set (ui::seam::setCapsLock), off when nothing was set.
bool CapsLockOn();

} // namespace ui
