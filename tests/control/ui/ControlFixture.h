#pragma once

#include "control/ServicesFixture.h"
#include "control/ui/CActiveKapMakerCtrl.h"

#include <QTest>

#include <memory>

namespace kaptest {

// The application services in a scratch folder and a control built on them, shown on the offscreen
// screen.
class ControlTest : public ServicesTest {
protected:
    void SetUp() override { StartApp(); }
    void TearDown() override { m_control.reset(); }

    CActiveKapMakerCtrl& ShowControl(int width = 900, int height = 600)
    {
        m_control = std::make_unique<CActiveKapMakerCtrl>();
        m_control->resize(width, height);
        m_control->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_control.get()));
        return *m_control;
    }

    std::unique_ptr<CActiveKapMakerCtrl> m_control;
};

}  // namespace kaptest
