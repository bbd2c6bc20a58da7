#include "app/HelpViewer.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QStringList>

HelpViewer::HelpViewer(QWidget* parent, HelpHost* host)
    : QPdfView(parent), host_(host), document_(new QPdfDocument)
{
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
    setFocusPolicy(Qt::StrongFocus);
}

HelpViewer::~HelpViewer()
{
    setDocument(nullptr);
    delete document_;
}

bool HelpViewer::Load(const QString& path)
{
    selected_.clear();
    if (document_->load(path) != QPdfDocument::Error::None) {
        document_->close();
        setDocument(nullptr);
        return false;
    }
    setDocument(document_);
    pageNavigator()->jump(0, {}, 0);
    return true;
}

bool HelpViewer::_EditCopy_Action()
{
    if (!selected_.isEmpty())
        host_->SetClipboardText(selected_.toStdString());
    return true;
}

bool HelpViewer::_EditSelectAll_Action()
{
    if (!document())
        return true;
    QStringList pages;
    for (int page = 0; page < document_->pageCount(); ++page)
        pages << document_->getAllText(page).text();
    selected_ = pages.join(QLatin1Char('\n'));
    return true;
}

extern "C" __attribute__((visibility("default"))) HelpPages* vantorel_help_viewer_1(QWidget* parent, HelpHost* host)
{
    return new HelpViewer(parent, host);
}
