#pragma once

#include <QMainWindow>

class CActiveKapMakerCtrl;
class QLabel;
class QPushButton;

// The desktop program's main window: it holds the control the way a container does, sets its
// properties, offers "Create KAP" (enabled by the control's OnCreateKapEnabled, pressing it calls
// OnCreateKapClick) and shows the package the control reports in OnCreateKapComplete.
class CHostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CHostWindow(QWidget* parent = nullptr);
    ~CHostWindow() override;

    CActiveKapMakerCtrl* GetControl() const { return m_pControl; }
    QPushButton* GetCreateButton() const { return m_pCreate; }
    QString GetPackageText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCreateClicked();
    void OnCreateComplete(short errCode);

    CActiveKapMakerCtrl* m_pControl;
    QPushButton* m_pCreate;
    QLabel* m_pPackage;
};
