#pragma once
// The manual viewer, in the help module (app/HelpModule.h says why).
#include "app/HelpModule.h"

#include <QPdfView>
#include <QString>

class QPdfDocument;

// The PDF's pages one under another, as wide as the viewer. It offers no
// selection by mouse; Select All takes the text of every page, which Edit
// Copy then puts on the clipboard.
class HelpViewer : public QPdfView, public HelpPages {
    Q_OBJECT
public:
    HelpViewer(QWidget* parent, HelpHost* host);
    ~HelpViewer() override;

    QWidget* Widget() override { return this; }
    HelpViewer* Viewer() override { return this; }
    bool Load(const QString& path) override;
    QPdfDocument* Document() const { return document_; }
    // The text Select All took, empty until then.
    const QString& SelectedText() const { return selected_; }

    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditSelectAll_Action();

private:
    // A page's text as the reader gives it, as the manual reads: LF line
    // ends, words broken at their hyphen whole again, the page's number gone.
    static QString PageText(QString text, int number);

    HelpHost* host_;
    QPdfDocument* document_;  // ours, and gone before the view it tells of its closing
    QString selected_;
};
