#pragma once
// The manual window: shows "Vantorel 5 Manual.pdf" inside its own viewer.
#include "ui/AppWindow.h"

#include <QPdfView>
#include <QString>

class QPdfDocument;

// The manual viewer: the PDF's pages one under another, as wide as the
// viewer. It offers no selection by mouse; Select All takes the text of every
// page, which Edit Copy then puts on the clipboard.
class HelpViewer : public QPdfView {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent);
    ~HelpViewer() override;

    // Shows the PDF at `path`; false, and the viewer left empty, when it
    // cannot be read.
    bool Load(const QString& path);
    QPdfDocument* Document() const { return document_; }
    // The text Select All took, empty until then.
    const QString& SelectedText() const { return selected_; }

    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditSelectAll_Action();

private:
    QPdfDocument* document_;  // ours, and gone before the view it tells of its closing
    QString selected_;
};

class WinHelp : public AppWindow {
    Q_OBJECT
public:
    static constexpr const char* ManualName = "Vantorel 5 Manual.pdf";

    // The open help window, or a new one.
    static WinHelp* Instance();

    HelpViewer* HTMLViewer1 = nullptr;

    // Looks for the manual and loads it into the viewer; none leaves it empty.
    void Event_Open();
    // Where the manual is: beside the program (a build tree), else in the
    // installed data folder; empty when it is in neither.
    static QString ManualPath();

private:
    WinHelp();
};
