/*
 * Builds the fixed-size About window from four centred labels on white and fills in the running
 * application's version. Instance and Prepared share one holder, and differ in that Instance also
 * hands it a step that shows the window.
 */
#include "app/WinAbout.h"
#include "ui/SingleWindow.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
SingleWindow<WinAbout> gWinAbout;

QLabel* AboutLabel(QWidget* parent, int top, int height, int points, bool bold, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // 10 at either side of 380 fills the content's width of 400, so centred text is centred in the
    // window.
    label->setGeometry(10, top, 380, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(points);  // the form's sizes are points at 72 dpi
    font.setBold(bold);
    label->setFont(font);
    // The background is set to white whatever the theme, so the text colour is fixed too; a dark
    // theme's light text would not be readable.
    label->setStyleSheet(QStringLiteral("color: black;"));
    return label;
}
} // namespace

WinAbout* WinAbout::Instance()
{
    return gWinAbout.Instance([] { return new WinAbout; }, [](WinAbout& w) { w.show(); });
}

WinAbout* WinAbout::Prepared()
{
    return gWinAbout.Instance([] { return new WinAbout; });
}

WinAbout::WinAbout()
    : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("WinAbout"));
    // Closing destroys the window and its child labels, so pointers to them must not be kept past
    // a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // Without auto-fill the child widget would not paint the palette's window colour.
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Content()->setPalette(pal);
    SetContentSize(400, 240, false);

    StaticText1 = AboutLabel(Content(), 14, 33, 24, true, QString::fromUtf8("Vantorel\u2122 6"));
    // This text is a placeholder until Event_Open, at the end of the constructor, replaces it.
    TxtVersion = AboutLabel(Content(), 60, 20, 11, false, QStringLiteral("Version 6.0.0"));
    StaticText4 = AboutLabel(Content(), 140, 20, 14, false, QStringLiteral("Acquire, store and analyze color spectra."));
    StaticText2 = AboutLabel(Content(), 200, 20, 13, false,
                            QString::fromUtf8("Copyright \u00a9 The Vantorel developers. All rights reserved."));
    // Must come after TxtVersion is made, which it writes to.
    Event_Open();
}

void WinAbout::Event_Open()
{
    TxtVersion->setText(QStringLiteral("Version ") + QCoreApplication::applicationVersion());
}
