#pragma once

#include "control/IKapMakerControl.h"

#include <QStringList>
#include <QWidget>

class CKapToolBar;
class CLeftFrame;
class CMinSplitterWnd;
class CTranscriptWnd;

// The control a container embeds: the toolbar across the top and below it a splitter with the left-hand
// frame (exhibits above, word index below) and the transcript pane. A container sets its string
// properties, calls OnCreateKapClick to create a package and hears OnCreateKapEnabled whenever creation
// becomes possible or impossible and OnCreateKapComplete when a creation has ended.
class CActiveKapMakerCtrl : public QWidget, public IKapMakerControl {
    Q_OBJECT
    Q_PROPERTY(QString KapFilename READ GetKapFilename WRITE SetKapFilename)
    Q_PROPERTY(QString baseUrl READ GetBaseUrl WRITE SetBaseUrl)
    Q_PROPERTY(QString contact READ GetContact WRITE SetContact)
    Q_PROPERTY(QString client READ GetClient WRITE SetClient)
public:
    static constexpr int kClientTextLength = 30;

    explicit CActiveKapMakerCtrl(QWidget* parent = nullptr);
    ~CActiveKapMakerCtrl() override;

    QString GetKapFilename() const { return m_szKapFilename; }
    void SetKapFilename(const QString& value);
    QString GetBaseUrl() const { return m_szBaseUrl; }
    void SetBaseUrl(const QString& value);
    QString GetContact() const { return m_szContact; }
    void SetContact(const QString& value);
    QString GetClient() const { return m_szClient; }
    void SetClient(const QString& value);
    // True once a container has written a property.
    bool IsModified() const { return m_bModified; }

    void ViewExhibit(int exhibitId) override;
    void updateToolbarButtonStates() override;
    void OnCreateKapFinished(const std::string& packagePath) override;
    void* GetWindowHandle() override { return static_cast<QWidget*>(this); }

    // Files handed to the control (the host's command line, or dropped on it): a package or a transcript
    // is opened, and the files after a transcript are added as exhibits once the transcript is in.
    void OpenFiles(const QStringList& paths);
    // How OpenFiles takes them: the first is the document to open (a package, or the transcript when none
    // is loaded yet; a picture never), the others are exhibits.
    struct SFilesToOpen {
        QString szDocument;
        QStringList exhibits;
    };
    static SFilesToOpen SortFilesToOpen(const QStringList& paths, bool transcriptLoaded);

    CKapToolBar* GetToolBar() const { return m_pToolBar; }
    CMinSplitterWnd* GetSplitter() const { return m_pSplitter; }
    CLeftFrame* GetLeftFrame() const { return m_pLeftFrame; }
    CTranscriptWnd* GetTranscriptPane() const { return m_pTranscriptPane; }

public slots:
    // 0 creation started (OnCreateKapComplete follows), 1 no transcript, 2 busy, 3 exhibits without a
    // file (the user has been told).
    short OnCreateKapClick();
    void AboutBox();

signals:
    void OnCreateKapComplete(short errCode);
    void OnCreateKapEnabled(short flag);

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnCreate();
    bool CreateToolBar();
    bool CreateSplitter();
    void OnDestroy();
    void OnToolbarCommand(int command);
    bool IsCommandAllowed(int command) const;
    void AddPendingExhibits();
    bool FilterKey(QEvent* event);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    QString m_szKapFilename;
    QString m_szBaseUrl;
    QString m_szContact;
    QString m_szClient;
    bool m_bModified = false;
    CKapToolBar* m_pToolBar = nullptr;
    CMinSplitterWnd* m_pSplitter = nullptr;
    CLeftFrame* m_pLeftFrame = nullptr;
    CTranscriptWnd* m_pTranscriptPane = nullptr;
    QStringList m_pendingExhibits;
    bool m_bDestroyed = false;
};
