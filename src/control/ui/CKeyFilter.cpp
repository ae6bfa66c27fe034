/*
 * Decides for each key whether the control keeps it or lets it pass to the container, using only
 * the key code and the Alt and Ctrl modifiers.
 */
#include "control/ui/CKeyFilter.h"

namespace {

bool IsNavigationKey(int key)
{
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

}  // namespace

CKeyFilter::EHandling CKeyFilter::Classify(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // Alt alone with a letter, a digit or a bare modifier passes; Alt+Left and Alt+Right are kept
    // silently, and any other Alt key is kept and logged.
    if (alt && !control) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            return EHandling::Keep;
        }
        bool mnemonic = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
        return mnemonic || IsModifierKey(key) ? EHandling::Pass : EHandling::KeepLogged;
    }
    if (control && !alt && (key == Qt::Key_R || key == Qt::Key_W)) {
        return EHandling::Keep;
    }
    // Reached with any modifiers except the cases above, so Shift+PageDown or Ctrl+Home are kept
    // as well.
    if (key == Qt::Key_F5 || key == Qt::Key_Backspace || IsNavigationKey(key)) {
        return EHandling::Keep;
    }
    return EHandling::Pass;
}
