/*
 * Tests CKeyFilter's classification table directly, then inside a real window. A QMainWindow with
 * actions on the keys in question plays the container, and the control is its central widget. Keys
 * typed into the control's find box must trigger none of the container's actions. Backspace must
 * still edit the box, and Alt+Home must leave its log line. The control's own Ctrl+T shortcut must
 * still fire.
 */
#include "ControlFixture.h"
#include "control/ui/CKeyFilter.h"
#include "control/ui/CLeftFrame.h"
#include "transcript/ui/LIndexTabWnd.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>

namespace {

using H = CKeyFilter::EHandling;

TEST(KeyFilterTest, KeepsTheContainersNavigationKeysAndPassesMnemonics)
{
    // Plain navigation, reload and close keys are Keep. Alt+Home and Alt+F7 are KeepLogged. Alt
    // with a letter or digit passes as a mnemonic. Ctrl+Alt+R passes although Ctrl+R is kept, so
    // the modifiers must match exactly.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        H expected;
    } cases[] = {
        {"F5", Qt::Key_F5, Qt::NoModifier, H::Keep},
        {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, H::Keep},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, H::Keep},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, H::Keep},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, H::Keep},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, H::Keep},
        {"Up", Qt::Key_Up, Qt::NoModifier, H::Keep},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, H::Keep},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, H::Keep},
        {"Alt+Home", Qt::Key_Home, Qt::AltModifier, H::KeepLogged},
        {"Alt+F7", Qt::Key_F7, Qt::AltModifier, H::KeepLogged},
        {"Alt+O (a mnemonic)", Qt::Key_O, Qt::AltModifier, H::Pass},
        {"Alt+1", Qt::Key_1, Qt::AltModifier, H::Pass},
        {"Alt alone", Qt::Key_Alt, Qt::AltModifier, H::Pass},
        {"Ctrl+T", Qt::Key_T, Qt::ControlModifier, H::Pass},
        {"Ctrl+Alt+R", Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, H::Pass},
        {"R", Qt::Key_R, Qt::NoModifier, H::Pass},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, H::Pass},
        {"F1", Qt::Key_F1, Qt::NoModifier, H::Pass},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CKeyFilter::Classify(c.key, c.modifiers), c.expected) << c.name;
    }
}

// A container whose own shortcuts would reload, close or go back must not see those keys while the user
// works in the control; the word wheel's find box inside the control still gets Backspace.
class KeyFilterWindowTest : public kaptest::ControlTest {};

TEST_F(KeyFilterWindowTest, ContainerShortcutsNeverFireFromInsideTheControl)
{
    QMainWindow container;
    // The container is the parent and deletes the control with itself.
    auto* control = new CActiveKapMakerCtrl(&container);
    container.setCentralWidget(control);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QKeySequence key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R),
                             QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::ALT | Qt::Key_Left),
                             QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Home)}) {
        auto* action = new QAction(&container);
        action->setShortcut(key);
        container.addAction(action);
        // One spy per container action, and every count must stay at zero.
        spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
    }
    QLineEdit* edit = &control->GetLeftFrame()->GetWordIndexWnd()->GetFindBox();
    edit->setText("abc");
    container.show();
    container.activateWindow();
    // The keys are sent only once the window is active, so that a container shortcut could fire at
    // all and the zero counts mean something.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    edit->setFocus();
    // The cursor sits at the end, so Backspace removes the 'c'.
    edit->setCursorPosition(3);

    QTest::keyClick(edit, Qt::Key_F5);
    QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Home, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const auto& spy : spies) {
        EXPECT_EQ(spy->count(), 0);
    }
    // Backspace was kept from the container yet still edited the find box.
    EXPECT_EQ(edit->text(), "ab");
    // Alt+Home is a KeepLogged key, so its press leaves this line.
    EXPECT_TRUE(Logged("Catching and ignoring ALT+HOME key press by user"));

    // The control's own shortcuts still work.
    QSignalSpy chosen(control->findChild<QAction*>("command101"), &QAction::triggered);
    // Ctrl+T is the shortcut of the action named command101, and it reaches the control's action.
    QTest::keyClick(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_TRUE(Logged("User wants to browse to a new transcript"));
}

}  // namespace
