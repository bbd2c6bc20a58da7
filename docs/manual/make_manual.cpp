// Builds the user's manual: the Markdown source laid out by Qt's own text
// document, with pictures of the application's real windows, made offscreen
// as the user opens them, and written as PDF.
//
//   make_manual SOURCE.md OUTPUT.pdf
//
// A picture the source names that no window gave is an error, so the source
// and the windows cannot drift apart unnoticed.
#include "app/App.h"
#include "app/WinAbout.h"
#include "app/WinStart.h"
#include "app/WinTools.h"
#include "calculator/WinCalculate.h"
#include "charts/WinDefineChart.h"
#include "charts/WinDefineChartRefl.h"
#include "collection/CollectionWindows.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "collection/WinEditData.h"
#include "collection/WinExport.h"
#include "dialogs/WinImportPRxxx.h"
#include "collection/WinGraph2D.h"
#include "collection/WinMakeLightSource.h"
#include "difference/WinDifference.h"
#include "instruments/WinInstrument.h"
#include "lighting/WinLighting.h"
#include "measure/WinMeasSpecRefl.h"
#include "preferences/WinPreferences.h"
#include "search/WinSearch.h"
#include "testing/RecordingPlatform.h"
#include "ChartCollection.h"
#include "ToolUsage.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextCursor>
#include <QTextImageFormat>

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>
#include <string>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The window as the user sees it: its menu bar and its content, without the
// rest of a frame the offscreen screen may have made larger.
QImage Grab(AppWindow* w)
{
    w->show();
    Settle();
    QRect shown = w->Content()->geometry();
    if (auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        shown = shown.united(bar->geometry());
    return w->grab(shown.intersected(w->rect())).toImage();
}

// Pictures of the windows, by the names the source gives them.
std::map<QString, QImage> TakePictures(App& application, const std::string& folder)
{
    std::map<QString, QImage> pictures;
    pictures["start.png"] = Grab(WinStart::Existing());
    pictures["tools.png"] = Grab(WinTools::Existing());

    ChartCollection::Options options;
    options.Reflective = 24;
    options.Emissive = 4;
    const std::string path = folder + "/Press check.vantorel";
    std::string error;
    if (!ChartCollection::SaveDocument(path, options, error))
        throw std::runtime_error(error);
    application.OpenArgumentDocuments({path});
    Settle();
    WinCollection* collection = FrontCollection();
    if (!collection)
        throw std::runtime_error("the collection did not open");
    collection->resize(900, 620);
    if (auto* selection = collection->LstId->selectionModel())
        for (int row = 0; row < 6; ++row)
            selection->select(collection->LstId->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Settle();
    pictures["collection.png"] = Grab(collection);

    WinTools* tools = WinTools::Existing();
    auto open = [&](QPushButton* button) {
        button->click();
        Settle();
    };
    // The tools with the collection's specimens pasted in, as the user
    // hands them over: the chart's patches to the graph, its lights to Lighting.
    auto rows = [&](int first, int count) {
        QItemSelectionModel* selection = collection->LstId->selectionModel();
        selection->clearSelection();
        for (int row = first; row < first + count; ++row)
            selection->select(collection->LstId->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Settle();
        return collection->ProcessCopyString().toStdString();
    };
    collection->_FileExport_Action();
    Settle();
    pictures["export.png"] = Grab(WinExport::Instance());
    WinExport::Instance()->close();
    open(tools->BvlGraph2D);
    WinGraph2D::Instance()->ProcessPasteString(rows(0, static_cast<int>(options.Reflective)));
    pictures["graph.png"] = Grab(WinGraph2D::Instance());
    open(tools->BvlLight);
    WinLighting::Instance()->ProcessPasteString(rows(static_cast<int>(options.Reflective), 1));
    pictures["lighting.png"] = Grab(WinLighting::Instance());
    open(tools->BvlCalculate);
    pictures["calculator.png"] = Grab(WinCalculate::Instance());
    open(tools->BvlDifference);
    pictures["difference.png"] = Grab(WinDifference::Instance());
    open(tools->BvlSearch);
    pictures["search.png"] = Grab(WinSearch::Instance());
    open(tools->BvlDefChart);
    pictures["define-chart.png"] = Grab(WinDefineChart::Instance());
    open(tools->BvlMeasSpec);
    pictures["instrument.png"] = Grab(WinInstrument::Instance());
    open(tools->BvlMakeLightSource);
    pictures["light-source.png"] = Grab(WinMakeLightSource::Instance());
    WinEditData::OpenForSelectedRow(*collection);
    Settle();
    pictures["data-editor.png"] = Grab(WinEditData::Instance());
    pictures["measure-reflective.png"] = Grab(WinMeasSpecRefl::Instance());
    pictures["chart-editor.png"] = Grab(WinDefineChartRefl::Instance());
    application._ImportPRxxx_Action();
    Settle();
    pictures["photo-research.png"] = Grab(WinImportPRxxx::Instance());
    application._HelpPreferences_Action();
    Settle();
    pictures["preferences.png"] = Grab(WinPreferences::Instance());
    pictures["about.png"] = Grab(WinAbout::Instance());
    return pictures;
}

// Each picture at the size it has on the screen, narrowed to the text's width.
void PlacePictures(QTextDocument& doc, const std::map<QString, QImage>& pictures, double pixel, double textWidth)
{
    std::vector<std::pair<int, QTextImageFormat>> placed;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                placed.emplace_back(it.fragment().position(), it.fragment().charFormat().toImageFormat());
    for (auto& [position, image] : placed) {
        auto found = pictures.find(image.name());
        if (found == pictures.end())
            throw std::runtime_error("no window gives the picture " + image.name().toStdString());
        doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), found->second);
        const QSizeF size = found->second.deviceIndependentSize() * pixel;
        const double scale = std::min(1.0, textWidth / size.width());
        image.setWidth(size.width() * scale);
        image.setHeight(size.height() * scale);
        QTextCursor cursor(&doc);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
}

// Each chapter on a page of its own.
void BreakChapters(QTextDocument& doc)
{
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        if (!first) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
        }
        first = false;
    }
}

// The page a block starts on.
int PageOf(QTextDocument& doc, const QTextBlock& block)
{
    return int(doc.documentLayout()->blockBoundingRect(block).top() / doc.pageSize().height());
}

// A heading and the picture under it on one page: a heading left at a page's
// foot with its picture on the next goes to that page too.
void KeepHeadingsWithTheirPictures(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (block.blockFormat().headingLevel() == 0 || !next.isValid() || next.begin().atEnd()
            || !next.begin().fragment().charFormat().isImageFormat())
            continue;
        if (PageOf(doc, block) != PageOf(doc, next)) {
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
        }
    }
}

// The chapters under the heading "Contents", each with the page it starts on.
// Each chapter begins a page, so the list, on the first page, moves none.
void ListChapters(QTextDocument& doc, double textWidth)
{
    QTextBlock contents;
    std::vector<QTextBlock> chapters;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!contents.isValid() && block.blockFormat().headingLevel() == 2 && block.text() == "Contents")
            contents = block;
        if (block.blockFormat().headingLevel() == 1 && block != doc.begin())
            chapters.push_back(block);
    }
    if (!contents.isValid())
        throw std::runtime_error("the source has no heading \"Contents\"");
    // Pages first, from the whole layout: a block's place read while the
    // lines are inserted may still be the one before the layout caught up.
    doc.documentLayout()->documentSize();
    std::vector<int> pages;
    for (const QTextBlock& chapter : chapters)
        pages.push_back(int(doc.documentLayout()->blockBoundingRect(chapter).top() / doc.pageSize().height()) + 1);
    QTextBlockFormat line;
    line.setTabPositions({QTextOption::Tab(textWidth, QTextOption::RightTab)});
    QTextCursor cursor(contents);
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        cursor.insertBlock(line, QTextCharFormat());
        cursor.insertText(chapters[i].text() + "\t" + QString::number(pages[i]));
    }
}

} // namespace

int main(int argc, char** argv)
{
    static const char* const usage =
        "usage: make_manual SOURCE.md OUTPUT.pdf\n"
        "Lays out the manual's Markdown source with pictures of the application's\n"
        "windows, made offscreen, and writes it as PDF.\n";
    if (argc == 2)
        return ToolUsage::For(argv[1], usage);
    if (argc != 3)
        return ToolUsage::Refused(usage);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Vantorel 6");
    // Dialogs answered as a user who cancels, folders of its own: nothing
    // waits for a person, nothing reaches the user's home.
    RecordingPlatform recording;
    setPlatform(&recording);
    try {
        QFile source(QString::fromLocal8Bit(argv[1]));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error("cannot read " + std::string(argv[1]));
        const QString markdown = QString::fromUtf8(source.readAll());

        std::map<QString, QImage> pictures;
        {
            App application;
            // The windows go before the application they refer to, also
            // when a picture could not be taken.
            struct CloseWindows {
                ~CloseWindows()
                {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        w->deleteLater();
                    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            } closeWindows;
            application.Event_Open();
            pictures = TakePictures(application, recording.ApplicationDataFolder());
        }

        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setTitle(QStringLiteral("Vantorel Manual"));
            writer.setCreator(QStringLiteral("Vantorel 6"));
            writer.setPageSize(QPageSize(QPageSize::A4));
            // Laid out in a screen's pixels (a 96th of an inch), each page
            // painted scaled onto the writer's, with its number under it.
            constexpr double kScreenDots = 96;
            constexpr double kPageBand = 40;
            constexpr double kBandMillimetres = kPageBand * 25.4 / kScreenDots;
            writer.setPageMargins(QMarginsF(18, 18 - kBandMillimetres, 18, 18 - kBandMillimetres),
                                  QPageLayout::Millimeter);

            const double scale = writer.resolution() / kScreenDots;
            const QRect paper = writer.pageLayout().paintRectPixels(writer.resolution());
            const QSizeF page(paper.width() / scale, paper.height() / scale - 30);
            QTextDocument doc;
            doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
            doc.setMarkdown(markdown);
            // Qt paints, and writes into the PDF's text, a line that ends
            // within about a line's height above the page it is asked for:
            // each page's text keeps farther than that from its edges, the
            // paper's margins made smaller by as much, so no line is on two.
            QTextFrameFormat band = doc.rootFrame()->frameFormat();
            band.setTopMargin(kPageBand);
            band.setBottomMargin(kPageBand);
            doc.rootFrame()->setFrameFormat(band);
            BreakChapters(doc);
            PlacePictures(doc, pictures, 0.75, page.width() - 2 * doc.documentMargin());
            doc.setPageSize(page);
            KeepHeadingsWithTheirPictures(doc);
            ListChapters(doc, page.width() - 2 * doc.documentMargin());
            // Laid out afresh as a whole: the page breaks set above leave the
            // layout's record of where the later blocks lie behind, and
            // painting a page from it would skip their text.
            doc.markContentsDirty(0, doc.characterCount());
            doc.documentLayout()->documentSize();
            QPainter painter(&writer);
            for (int i = 0; i < doc.pageCount(); ++i) {
                if (i > 0)
                    writer.newPage();
                painter.save();
                painter.scale(scale, scale);
                painter.translate(0, -i * page.height());
                doc.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
                painter.restore();
                painter.save();
                painter.scale(scale, scale);
                QFont number(QStringLiteral("DejaVu Sans"));
                number.setPixelSize(12);
                painter.setFont(number);
                painter.drawText(QRectF(0, page.height(), page.width(), 30), Qt::AlignCenter,
                                 QString::number(i + 1));
                painter.restore();
            }
        }
        QSaveFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw std::runtime_error("cannot write " + std::string(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_manual: %s\n", e.what());
        setPlatform(nullptr);
        return 1;
    }
    setPlatform(nullptr);
    return 0;
}
