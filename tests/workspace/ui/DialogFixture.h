#pragma once

#include "control/CActiveKapMakerApp.h"
#include "control/ServicesFixture.h"
#include "support/QtScreenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kaptest {

// The application object with help pages that are recorded instead of opened.
class CHelpRecordingApp : public CActiveKapMakerApp {
public:
    using CActiveKapMakerApp::CActiveKapMakerApp;
    std::vector<std::string> shownPages;

protected:
    bool ShowHelpPage(const std::string& path) override
    {
        shownPages.push_back(path);
        return true;
    }
};

// Services in a fresh folder (settings, run log, help pages) for tests that drive the real dialogs.
class DialogTest : public ServicesTest {
protected:
    void SetUp() override
    {
        m_env.Set("KAPMAKER_HELP_DIR", m_dir / "help");
        std::filesystem::create_directories(m_dir / "help");
        m_app = std::make_unique<CHelpRecordingApp>(SAppSetup{&m_presenter, &m_dialogs, ""});
        m_app->InitInstance();
        m_app->GetLogger()->SetLoggingOn(true);
        SetExeApp(m_app.get());
    }

    std::vector<std::string> HelpPagesShown() const
    {
        return static_cast<CHelpRecordingApp&>(*m_app).shownPages;
    }
    std::string HelpPage(int context) const
    {
        return m_dir / ("help/context-" + std::to_string(context) + ".html");
    }

    // The texts of the message boxes shown since the last call.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> texts;
        for (const SShownMessage& message : m_presenter.Shown()) {
            texts.push_back(message.szText);
        }
        m_presenter.Clear();
        return texts;
    }

    template <typename T>
    static T* Find(QWidget& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static void Click(QWidget& dialog, const char* button)
    {
        QAbstractButton* control = Find<QAbstractButton>(dialog, button);
        ASSERT_TRUE(control->isEnabled()) << button;
        // Near the left edge, where a check box or radio button that spans a wide cell has its mark.
        QTest::mouseClick(control, Qt::LeftButton, {},
                          QPoint(std::min(8, control->width() / 2), control->height() / 2));
    }

    static void Replace(QWidget& dialog, const char* edit, const QString& text)
    {
        QLineEdit* control = Find<QLineEdit>(dialog, edit);
        control->setFocus();
        control->selectAll();
        QTest::keyClick(control, Qt::Key_Delete);
        bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            QTest::keyClicks(control, text);
        } else {
            control->insert(text);  // what an input method does; QTest types only ASCII
        }
    }

    // Shows the dialog as the active window, as a user would see it.
    static void Open(QWidget& dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The object names of the controls that Tab visits from the focused one, once round.
    static std::vector<std::string> TabRing(QWidget& dialog)
    {
        std::vector<std::string> ring;
        QWidget* first = QApplication::focusWidget();
        for (int step = 0; step < 40; ++step) {
            ring.push_back(
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
        }
        return ring;
    }

    // Every control the keyboard reaches has a name for assistive technology; the dialog fits a 1024 x 768
    // screen.
    static void ExpectNamedAndSmall(QWidget& dialog)
    {
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            if (control->isVisibleTo(&dialog) && (control->focusPolicy() & Qt::TabFocus) &&
                !control->objectName().startsWith("qt_")) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << control->metaObject()->className() << " " << control->objectName().toStdString();
            }
        }
        QSize needed = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
        EXPECT_LE(needed.width(), 1024);
        EXPECT_LE(needed.height(), 768);
        EXPECT_LE(dialog.frameGeometry().width(), 1024);
        EXPECT_LE(dialog.frameGeometry().height(), 768);
    }

    // Acts on the modal dialog that the next step opens, as soon as it shows (a worker may open it a little
    // later); fails when none shows within a few seconds.
    static void WhenModalShows(std::function<void(QDialog&)> act, int triesLeft = 500)
    {
        QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal && triesLeft > 0) {
                WhenModalShows(act, triesLeft - 1);
                return;
            }
            ASSERT_NE(modal, nullptr);
            act(*modal);
        });
    }
};

}  // namespace kaptest
