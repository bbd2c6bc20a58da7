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
        pages << PageText(document_->getAllText(page).text(), page + 1);
    selected_ = pages.join(QLatin1Char('\n'));
    return true;
}

QString HelpViewer::PageText(QString text, int number)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The reader marks a hyphen that ends a line as U+FFFE, unsure whether it
    // is the word's. The manual's layout never breaks a word of its own, so
    // the hyphen is the word's: the word is joined whole again.
    const QChar lineEndHyphen(0xFFFE);
    text.replace(QString(lineEndHyphen) + QLatin1Char('\n'), QStringLiteral("-"));
    text.replace(lineEndHyphen, QLatin1Char('-'));
    // The page's number, painted under its text, is the last line.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    const QString last = text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
    if (last.trimmed() == QString::number(number)) {
        text.chop(last.size());
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    }
    return text;
}

extern "C" __attribute__((visibility("default"))) HelpPages* vantorel_help_viewer_1(QWidget* parent, HelpHost* host)
{
    return new HelpViewer(parent, host);
}
