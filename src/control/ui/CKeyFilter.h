#pragma once

#include <Qt>

// Which keys the control keeps from its container. A key that nothing inside the control has used
// would otherwise travel on to the window that holds it, where F5 or Ctrl+R might reload, Ctrl+W close,
// Backspace or Alt+Left go back, and the navigation keys scroll something the user is not looking at.
class CKeyFilter {
public:
    enum class EHandling {
        Pass,        // the container may have it
        Keep,        // kept inside the control
        KeepLogged,  // kept inside, with a line in the run log
    };

    // Alt with a letter or digit passes: those are the program's menu mnemonics.
    static EHandling Classify(int key, Qt::KeyboardModifiers modifiers);
};
