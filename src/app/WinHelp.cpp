#include "app/WinHelp.h"

#include "common/InstalledPaths.h"
#include "common/Platform.h"
#include "ui/SingleWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QVBoxLayout>

namespace {
SingleWindow<WinHelp> gWinHelp;
}

HelpViewer::HelpViewer(QWidget* parent)
    : QPdfView(parent), document_(new QPdfDocument)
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
        platform().SetClipboardText(selected_.toStdString());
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

WinHelp* WinHelp::Instance()
{
    return gWinHelp.Instance([] { return new WinHelp; }, [](WinHelp& w) { w.show(); });
}

WinHelp::WinHelp()
    : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("WinHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vantorel Manual"));
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Content()->setPalette(pal);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    SetContentSize(500, 300, true);

    // Anchored to all four edges: 20 at the left, right and bottom, 14 at the top.
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(20, 14, 20, 20);
    HTMLViewer1 = new HelpViewer(Content());
    layout->addWidget(HTMLViewer1);
    HTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    Event_Open();
}

QString WinHelp::ManualPath()
{
    const QString folder = QString::fromStdString(InstalledDataFolder());
    if (folder.isEmpty())
        return {};
    const QString place = QDir(folder).filePath(QString::fromLatin1(ManualName));
    return QFileInfo(place).isFile() ? QDir::cleanPath(place) : QString();
}

void WinHelp::Event_Open()
{
    QString path = ManualPath();
    if (!path.isEmpty())
        HTMLViewer1->Load(path);
}
