// Every window opened as the user opens it, written as text. Set
// VANTOREL_WIDGET_DUMP to a file name to keep the text: comparing it between
// two builds shows whether a change moved, renamed or reworded any widget.
// VANTOREL_DOCUMENT_DUMP keeps the same of an opened document's window of each
// spectrum type, with every row's texts and swatch colour.
#include "support/AllWindows.h"
#include "app/OnTheApplication.h"
#include "collection/CollectionDocument.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "specimen/Specimen.h"
#include "specimen/SpectrumType.h"
#include "support/AppWindowTest.h"
#include "support/TempFolder.h"
#include "support/WidgetDump.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class WidgetDump : public OnTheApplication<AppWindowTest> {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }
};

TEST_F(WidgetDump, EveryWindowIsWrittenWithItsWidgets)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    const std::vector<QWidget*> windows = ShowAllWindows(collection);
    QApplication::processEvents();
    QString all;
    for (QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        const QString text = DumpWindow(w);
        // The window's own line comes first, with its class.
        EXPECT_TRUE(text.startsWith(w->objectName() + " " + w->metaObject()->className())) << text.left(200).toStdString();
        all += text;
    }
    if (const char* path = std::getenv("VANTOREL_WIDGET_DUMP")) {
        QFile file(QString::fromLocal8Bit(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(all.toUtf8());
    }
}

namespace {

// Specimens of one spectrum type whose colours differ from row to row.
std::vector<std::shared_ptr<Specimen>> Specimens(int64_t type, int count)
{
    std::vector<std::shared_ptr<Specimen>> out;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<Specimen>();
        s->Id1 = "kind " + std::to_string(type) + " row " + std::to_string(i);
        s->Type = type;
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        s->NumData = 36;
        const double scale = type == SpectrumType::Light || type == SpectrumType::Monitor ? 100.0 : 1.0;
        for (int k = 0; k < 36; ++k)
            s->DataOriginal[static_cast<std::size_t>(k)] =
                scale * (0.05 + 0.9 * (0.5 + 0.5 * std::sin(0.2 * k + 0.37 * i + type)));
        out.push_back(std::move(s));
    }
    return out;
}

QString RowSwatches(const SpecimenListModel& model)
{
    QStringList swatches;
    for (int r = 0; r < model.rowCount(); ++r)
        swatches << model.data(model.index(r, 0), Qt::BackgroundRole).value<QColor>().name();
    return swatches.join(' ');
}

} // namespace

TEST_F(WidgetDump, AnOpenedDocumentOfEachKindIsWrittenWithItsWindow)
{
    application->Event_Open();
    TempFolder folder("document-dump");
    QString all;
    for (const int64_t type : {SpectrumType::Light, SpectrumType::Monitor, SpectrumType::Reflective,
                               SpectrumType::Transmissive}) {
        const std::string path = (folder / ("kind" + std::to_string(type) + ".vantorel")).string();
        CollectionSettings settings;
        std::string error;
        ASSERT_TRUE(SaveCollectionDocument(path, kCollectionVersionCurrent, Specimens(type, 120), settings, error)) << error;
        WinCollection* w = application->OpenDocumentInNewWindow(QString::fromStdString(path), "kind");
        ASSERT_NE(w, nullptr) << type;
        QApplication::processEvents();
        const QString text = DumpWindow(w) + "swatches " + RowSwatches(*w->ListModel()) + "\n";
        EXPECT_TRUE(text.contains("kind " + QString::number(type) + " row 119")) << type;
        all += text;
        w->close();
    }
    if (const char* path = std::getenv("VANTOREL_DOCUMENT_DUMP")) {
        QFile file(QString::fromLocal8Bit(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(all.toUtf8());
    }
}

} // namespace
