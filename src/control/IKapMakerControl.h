#pragma once

#include <string>

// The face the control (CActiveKapMakerCtrl) shows the application object when it registers its main
// window: what the application forwards to it.
class IKapMakerControl {
public:
    virtual ~IKapMakerControl() = default;

    // Finds the exhibit with this identifier in the exhibit list and opens its file for viewing.
    virtual void ViewExhibit(int exhibitId) = 0;
    virtual void updateToolbarButtonStates() = 0;
    // Stores the package's name and fires the completion event.
    virtual void OnCreateKapFinished(const std::string& packagePath) = 0;
    virtual void* GetWindowHandle() = 0;
};
