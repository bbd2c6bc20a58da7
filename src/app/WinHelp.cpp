#include "app/WinHelp.h"

#include "common/InstalledPaths.h"
#include "ui/SingleWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
SingleWindow<WinHelp> gWinHelp;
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
    HTMLViewer1->setOpenLinks(false);
    connect(HTMLViewer1, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { QDesktopServices::openUrl(url); });
    Event_Open();
}

QString WinHelp::ManualPath()
{
    QString folder = QString::fromStdString(InstalledDataFolder());
    if (folder.isEmpty())
        return {};
    QString path = QDir(folder).filePath(QString::fromLatin1(ManualName));
    return QFileInfo(path).isFile() ? path : QString();
}

void WinHelp::Event_Open()
{
    QString path = ManualPath();
    if (path.isEmpty())
        return;
    // Qt has no PDF view of its own here: the desktop's viewer shows the
    // manual, and the window keeps a link to open it again.
    QUrl url = QUrl::fromLocalFile(path);
    HTMLViewer1->setHtml(QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                             .arg(url.toString().toHtmlEscaped(), QString::fromLatin1(ManualName).toHtmlEscaped()));
    QDesktopServices::openUrl(url);
}
