#pragma once

#include "control/IKapMakerControl.h"
#include "control/ServicesFixture.h"
#include "transcript/IEventHandler.h"
#include "transcript/LIndexEvent.h"
#include "transcript/LTrans.h"
#include "transcript/ui/CLTextWndImpl.h"
#include "transcript/ui/CTranscriptWnd.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace kaptest {

// The control as the application object sees it: records the exhibits it is asked to open.
class CRecordingControl : public IKapMakerControl {
public:
    void ViewExhibit(int exhibitId) override { m_viewed.push_back(exhibitId); }
    void updateToolbarButtonStates() override {}
    void OnCreateKapFinished(const std::string&) override {}
    void* GetWindowHandle() override { return nullptr; }

    std::vector<int> m_viewed;
};

// What the exhibit window does with event 13 from the word wheel.
class CWordShower : public IEventHandler {
public:
    explicit CWordShower(CTranscriptWnd& pane) : m_pane(pane) {}
    bool HandleEvent(const LIndexEvent& event) override
    {
        if (event.m_iType != LIndexEvent::kShowWord) {
            return false;
        }
        return m_pane.HighlightWord(m_pane.ReverseMapLine(event.m_iLine), event.m_iStartColumn,
                                    event.m_iEndColumn, true);
    }

private:
    CTranscriptWnd& m_pane;
};

// A pane inside a running application with a registered control, on a fresh transcript object.
class PaneTest : public ServicesTest {
protected:
    void SetUp() override
    {
        StartApp();
        m_app->RegisterMainWindow(&m_control);
    }
    void TearDown() override
    {
        m_pane.reset();
        m_app->RegisterMainWindow(nullptr);
    }

    // Creates the pane as the control does: the preview, the viewer registration, a size, shown.
    CTranscriptWnd& MakePane(int width = 720, int height = 360)
    {
        m_pane = std::make_unique<CTranscriptWnd>(m_app.get());
        m_pane->resize(width, height);
        m_pane->CreatePreview();
        m_app->RegisterTranscriptViewer(m_pane.get());
        m_pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pane.get()));
        return *m_pane;
    }

    // Loads a transcript written as items: "=LABEL" a page break, "#TEXT" a header or footer line, and
    // "NUMBER TEXT" a body line; then shows it in the given view, as the import flow does.
    void Load(const std::vector<std::string>& items, bool verbatixView = true)
    {
        m_trans = std::make_unique<LTrans>();
        m_pane->SetText(m_trans.get());
        m_pane->Clear();
        m_trans2 = std::make_unique<LTrans>();
        m_pane->SetText(m_trans2.get());
        m_pane->AppendPageBreak("", 0);
        for (const std::string& item : items) {
            if (item[0] == '=') {
                m_pane->AppendPageBreak(item.c_str() + 1, 0);
            } else if (item[0] == '#') {
                m_pane->AppendHeaderFooter("", item.c_str() + 1);
            } else {
                std::size_t space = item.find(' ');
                m_pane->AppendLine(item.substr(0, space).c_str(), item.c_str() + space + 1);
            }
        }
        m_pane->SetView(verbatixView);
        m_pane->ScrollToLine(0);
        QApplication::processEvents();
    }

    CLTextWndImpl& Text() { return *m_pane->GetTextWindow(); }
    QWidget& Viewport() { return *Text().viewport(); }

    // Sends a mouse event straight to the text window's viewport.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(point), Viewport().mapToGlobal(QPointF(point)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QApplication::sendEvent(&Viewport(), &event);
    }
    void Click(QPoint point)
    {
        Mouse(QEvent::MouseButtonPress, point);
        Mouse(QEvent::MouseButtonRelease, point);
    }

    // The viewport point a fraction of the way into the character at a column.
    QPoint InCharacter(int line, int column, double fraction)
    {
        QPoint left = Text().ColumnPoint(line, column);
        return left + QPoint(static_cast<int>(Text().GetCharWidth() * fraction), 0);
    }

    QImage Picture() { return Viewport().grab().toImage(); }

    CRecordingControl m_control;
    std::unique_ptr<LTrans> m_trans;
    std::unique_ptr<LTrans> m_trans2;
    std::unique_ptr<CTranscriptWnd> m_pane;
};

}  // namespace kaptest
