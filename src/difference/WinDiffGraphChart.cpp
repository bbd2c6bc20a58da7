/*
 * Shows a chart of patches coloured by the difference of the specimens paired with them.
 * ReadChartFile parses a chart definition, Set_Chart fits transform and window to it, AddPatches
 * stores the patches, and the differences are then fetched from the Difference window into Delta.
 * Drawing goes through DrawGraph for screen, printer and saved image alike: it renders the patches
 * into the square picture Pic and copies the used part to the target. GraphInitialized stays false
 * until a chart has been sized, and nothing is drawn before that. The four limits in
 * DiffZoneValues choose the colours and can be edited without reading the chart again.
 */
#include "difference/WinDiffGraphChart.h"

#include "ui/FieldLeaving.h"
#include "ui/MenuBar1.h"
#include "charts/ChartFile.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "difference/CustomListBoxDifference.h"
#include "difference/WinDifference.h"
#include "graph/ColorSelector.h"
#include "ui/FileTypes.h"
#include "ui/FormControls.h"
#include "ui/ImageSave.h"
#include "ui/QtPlatform.h"
#include "ui/SingleWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include "ui/QtText.h"

using namespace FormControls;

namespace {

SingleWindow<WinDiffGraphChart> gWinDiffGraphChartInstance;

// Width kept free at the left for the controls; the drawing area and the chart sizing both start
// from it.
constexpr int kControlColumn = 250;
// A chart file is a few kilobytes; anything near this is not one.
constexpr qint64 kMaxChartBytes = 64LL * 1024 * 1024;


} // namespace

WinDiffGraphChart* WinDiffGraphChart::Instance()
{
    return gWinDiffGraphChartInstance.Instance([] { return new WinDiffGraphChart; }, [](WinDiffGraphChart& w) { w.show(); });
}

WinDiffGraphChart* WinDiffGraphChart::Existing() { return gWinDiffGraphChartInstance.Existing(); }

WinDiffGraphChart::WinDiffGraphChart() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinDiffGraphChart"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // Has to follow CreateControls, because it reads the zone fields and the width of CanGraph.
    Event_Open();
}

// --- Form ---

void WinDiffGraphChart::Layout()
{
    setWindowTitle(QStringLiteral("Chart Differences"));
    SetContentSize(750, 500, true);
    setMinimumSize(200, 200);
    SetBackgroundColor(QColor(0xCC, 0xCC, 0xCC));
}

void WinDiffGraphChart::CreateControls()
{
    QWidget* c = Content();
    const QPoint o(0, 0);
    CanGraph = Make<QWidget>(c, "CanGraph", o, kControlColumn, 0, 500, 500);
    CanGraph->setFocusPolicy(Qt::NoFocus);
    // CanGraph is a plain widget with no paint code of its own; its paint events are caught in
    // eventFilter and drawn there.
    CanGraph->installEventFilter(this);

    BtnOpenChart = Make<QPushButton>(c, "BtnOpenChart", o, 10, 10, 80, 20);
    BtnOpenChart->setText(QStringLiteral("Open Chart"));
    BtnOpenChart->setToolTip(QStringLiteral("Open the chart definition file"));
    BtnOpenChart->setDefault(true);
    connect(BtnOpenChart, &QPushButton::clicked, this, [this] { BtnOpenChart_Action(); });

    RctGridBack11 = Make<ColorRectangle>(c, "RctGridBack11", o, 105, 64, 40, 20);
    RctGridBack11->FillColor = Color(0xCC, 0xCC, 0xCC);
    // RctSurround is a child of RctGridBack11 and gets that parent's corner as origin. At 108, 67
    // it lies 3 inside 105, 64, and 34 by 14 within 40 by 20 leaves a 3-pixel frame on all sides.
    RctSurround = Make<ColorRectangle>(RctGridBack11, "RctSurround", QPoint(105, 64), 108, 67, 34, 14);
    RctSurround->FillColor = BackGndColor;
    RctSurround->setToolTip(QStringLiteral("Select grid color"));
    // A mouse press on the swatch reaches RctSurround_MouseDown through eventFilter.
    RctSurround->installEventFilter(this);

    Label1 = MakeLabel(c, "Label1", o, 86, 42, 80, 20, "Surround", Qt::AlignHCenter);
    Separator1 = MakeSeparator(c, "Separator1", o, 15, 100, 220, 4);
    StaticText1811 = MakeLabel(c, "StaticText1811", o, 16, 105, 95, 20, "Difference Zones", Qt::AlignLeft, true);
    const char* zoneNames[] = {"FldZone0", "FldZone1", "FldZone2", "FldZone3"};
    // These texts are also the starting limits: Event_Open reads them back from the fields into
    // DiffZoneValues.
    const char* zoneTexts[] = {"1.0", "2.0", "3.0", "4.0"};
    for (int k = 0; k < 4; ++k) {
        // Each field sits under the border of two colour swatches. Field 0 runs from 49 to 84 with
        // its middle near 66, and the first swatch, 40 wide from 26, ends at 66.
        QLineEdit* f = MakeField(c, zoneNames[k], o, 49 + 40 * k, 142, 35, 20);
        f->setText(QString::fromUtf8(zoneTexts[k]));
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f->installEventFilter(this);
        FldZone[static_cast<std::size_t>(k)] = f;
    }
    Separator2 = MakeSeparator(c, "Separator2", o, 15, 185, 220, 4);
    Label2 = MakeLabel(c, "Label2", o, 25, 162, 200, 20, "Delta values", Qt::AlignHCenter);
    // Four limits part the scale into five zones, hence one swatch more than there are fields.
    for (int k = 0; k < 5; ++k) {
        const std::string name = "Rectangle" + std::to_string(k + 1);
        ColorRectangle* r = Make<ColorRectangle>(c, name.c_str(), o, 26 + 40 * k, 126, 40, 15);
        r->FillColor = DiffChartMap::kZoneColors[static_cast<std::size_t>(k)];
        r->BorderColor = Color(127, 127, 127);
        Rectangle[static_cast<std::size_t>(k)] = r;
    }
    Label3 = MakeLabel(c, "Label3", o, 15, 142, 25, 20, "0.0", Qt::AlignHCenter);
    Label4 = MakeLabel(c, "Label4", o, 214, 141, 25, 20, "+", Qt::AlignHCenter);
    LblChartFileName = MakeLabel(c, "LblChartFileName", o, 102, 10, 135, 20, "");

    // Keyboard order is creation order.
    for (int k = 0; k < 3; ++k)
        setTabOrder(FldZone[static_cast<std::size_t>(k)], FldZone[static_cast<std::size_t>(k + 1)]);
}

// --- Window events ---

void WinDiffGraphChart::Event_Open()
{
    // Keeps DrawGraph from painting until Set_Chart has succeeded.
    GraphInitialized = false;
    Initialize_Graphics();
    for (std::size_t k = 0; k < 4; ++k)
        DiffZoneValues[k] = ValLocal(FldZone[k]->text().toStdString());
}

// Takes back the "Print Graph..." text that Event_EnableMenuItems gives the shared menu, so that
// it does not outlast this window.
void WinDiffGraphChart::Event_Close() { MenuBar1::Instance().Model().SetText("FilePrint", "Print..."); }

void WinDiffGraphChart::closeEvent(QCloseEvent* event)
{
    Event_Close();
    AppWindow::closeEvent(event);
}

// Works out the content size the window should have for a proposed one; it changes nothing itself.
// With a chart loaded the proportions are applied first, then the lower bounds: the window's
// minimum width, 200 from Layout, and a height of 1.
QSize WinDiffGraphChart::Event_Resizing(int width, int height) const
{
    // Before a chart both ratios are 0: the window sizes freely.
    if (Aspect_Ratio_W <= 0 && Aspect_Ratio_H <= 0)
        return {width, height};
    DiffChartMap::KeepProportions(Aspect_Ratio_W, Aspect_Ratio_H, width, height);
    return {std::max(width, minimumWidth()), std::max(height, 1)};
}

void WinDiffGraphChart::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    // The drawing area takes all that is right of the control column: content 750 wide leaves 500.
    // The lower bound of 0 avoids a negative width when the window is narrower than the column.
    if (CanGraph)
        CanGraph->setGeometry(kControlColumn, 0, std::max(0, ContentWidth() - kControlColumn), ContentHeight());
    // Only a size the user dragged keeps the proportion; ours come back here.
    static bool adjusting = false;
    if (adjusting || !event->spontaneous())
        return;
    const QSize want = Event_Resizing(ContentWidth(), ContentHeight());
    if (want == QSize(ContentWidth(), ContentHeight()))
        return;
    // resize can lead straight back into this handler, and the flag keeps that inner call from
    // correcting the size a second time.
    adjusting = true;
    // resize wants the size of the window, not of the content, so only the change is applied. With
    // a window of 750 by 520, content of 750 by 500 and 700 by 480 wanted, the window becomes 700
    // by 500.
    resize(width() + want.width() - ContentWidth(), height() + want.height() - ContentHeight());
    adjusting = false;
}

// Serves three kinds of widget: the canvas, the surround swatch and the zone fields. True means
// the event is used up; everything else goes on to the base class.
bool WinDiffGraphChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CanGraph && event->type() == QEvent::Paint) {
        QPainter g(CanGraph);
        DrawGraph(g, CanGraph->width(), CanGraph->height());
        return true;
    }
    if (watched == RctSurround && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        return RctSurround_MouseDown(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    }
    for (int k = 0; k < 4; ++k) {
        if (watched != FldZone[static_cast<std::size_t>(k)])
            continue;
        // Comes before the key test, so the field's leaving check sees a Return key as well,
        // before that event is used up below.
        FieldLeaving::Check(watched, event, [this, k] { FldZone_LostFocus(k); });
        if (event->type() == QEvent::KeyPress) {
            // Return presses the default button, as in a dialog.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                BtnOpenChart->click();
                return true;
            }
        }
    }
    return AppWindow::eventFilter(watched, event);
}

// --- Zones and surround ---

void WinDiffGraphChart::ShowZone(int k)
{
    // Always two decimals, so a limit of 2.5 reads "2.50".
    FldZone[static_cast<std::size_t>(k)]->setText(
        QString::fromStdString(Format(DiffZoneValues[static_cast<std::size_t>(k)], "#0.00")));
}

// Commits the text of zone field k. A refused value brings the message, the limit still in force
// goes back into the field, and its text is selected for typing over.
void WinDiffGraphChart::FldZone_LostFocus(int k)
{
    QLineEdit* field = FldZone[static_cast<std::size_t>(k)];
    const double v = ValLocal(field->text().toStdString());
    std::string message;
    // Editing one limit can change the higher ones too; this copy shows afterwards which of them
    // moved.
    const std::array<double, 4> before = DiffZoneValues;
    if (!DiffChartMap::EditZoneLimit(DiffZoneValues, k, v, message)) {
        platform().MsgBox(message);
        const double kept = DiffZoneValues[static_cast<std::size_t>(k)];
        field->setText(QString::fromStdString(KeptValueText(kept, Format(kept, "#0.00"))));
        field->selectAll();
        return;
    }
    // Only higher limits that really changed are rewritten, so the other fields keep their text as
    // it stands.
    for (int j = 3; j > k; --j)
        if (DiffZoneValues[static_cast<std::size_t>(j)] != before[static_cast<std::size_t>(j)])
            ShowZone(j);
    ShowZone(k);
    // The limits affect only the colours, so a repaint is enough and Delta stays as it is.
    if (GraphInitialized)
        CanGraph->repaint();
}

bool WinDiffGraphChart::RctSurround_MouseDown(int, int)
{
    Color c = RctSurround->FillColor;
    // A cancelled picker leaves the preset colour.
    platform().SelectColor(c, "Select the surround color");
    // Runs after a cancelled picker too, where it just sets the same colour again.
    RctSurround->SetFillColor(c);
    RctSurround->repaint();
    BackGndColor = c;
    if (GraphInitialized)
        CanGraph->update();
    return true;
}

// --- The chart ---

void WinDiffGraphChart::BtnOpenChart_Action() { ChartOpen(); }

void WinDiffGraphChart::ChartOpen()
{
    const std::string path =
        platform().OpenFileDialog(std::string(), FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    // An empty path is a cancelled dialog; both cases end without a message.
    if (path.empty() || !QFileInfo::exists(QString::fromStdString(path)))
        return;
    ReadChartFile(path);
}

// Loads and parses a chart file, then sizes the window, stores the patches and pairs them with
// differences, in that order. The chart members are replaced only once parsing has succeeded.
void WinDiffGraphChart::ReadChartFile(const std::string& path)
{
    const QString qpath = QString::fromStdString(path);
    QFile file(qpath);
    // The size is tested before anything is read, so an oversized file is never loaded into
    // memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxChartBytes) {
        platform().MsgBox("Error, unable to open chart file.");
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading breaks off, so only the error state tells
    // a partial read from a complete one.
    if (file.error() != QFileDevice::NoError) {
        platform().MsgBox("Error, unable to open chart file.");
        return;
    }
    platform().FileUsed(path);
    LblChartFileName->setText(
        QString::fromStdString(DiffChartMap::ChartName(QFileInfo(qpath).fileName().toStdString())));

    // Read works on a copy filled with the present chart, so a file it refuses leaves the sizes
    // and patches on display untouched.
    DiffChartMap::Chart chart;
    chart.ChartSizeH = ChartSizeH;
    chart.ChartSizeV = ChartSizeV;
    chart.Patches = Patches;
    const DiffChartMap::ReadStatus status =
        DiffChartMap::Read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), chart);
    if (status != DiffChartMap::ReadStatus::Ok) {
        platform().MsgBox(DiffChartMap::ReadMessage(status));
        return;
    }
    // Running short of memory is reported but does not end the work: the patches the chart does
    // hold are still shown.
    if (chart.MemoryShort)
        platform().MsgBox(ChartFile::kRowsMemoryMessage);
    ChartSizeH = chart.ChartSizeH;
    ChartSizeV = chart.ChartSizeV;
    Set_Chart(ChartSizeH, ChartSizeV);
    AddPatches(chart.Patches);

    WinDifference* diff = WinDifference::Instance();
    // Counts 0 rows for a list that is missing or has no model.
    const auto rows = [](const QTableView* list) {
        return list && list->model() ? static_cast<std::size_t>(list->model()->rowCount()) : std::size_t{0};
    };
    // Needs the new patch count, so it must follow AddPatches, whose placeholder differences it
    // replaces.
    Delta = DiffChartMap::PairDifferences(Patches.size(), *diff, rows(diff->LstReference), rows(diff->LstTest));
    CanGraph->update();
}

void WinDiffGraphChart::AddPatches(const std::vector<DiffChartMap::Patch>& source)
{
    try {
        Patches = source;
        // -1 marks a patch without a difference; DrawPatches writes a number only for values from
        // 0 up.
        Delta.assign(Patches.size(), -1.0);
    } catch (const std::bad_alloc&) {
        // NPatches keeps its old value here and may then disagree with the two vectors, which
        // DrawPatches allows for.
        platform().MsgBox(ChartFile::kRowsMemoryMessage);
        return;
    }
    NPatches = static_cast<int64_t>(Patches.size());
}

void WinDiffGraphChart::Set_Chart(double width, double height)
{
    const DiffChartMap::Sizing s =
        DiffChartMap::SizeChart(Transforms, width, height, ContentWidth(), ContentHeight(), kControlColumn);
    // Ratios and picture extent are taken over whenever they were worked out, even if the
    // transform reports an error below.
    if (s.RatiosSet) {
        Aspect_Ratio_W = s.AspectW;
        Aspect_Ratio_H = s.AspectH;
        Pic_Viewport_Xmax = s.Xmax;
        Pic_Viewport_Ymax = s.Ymax;
    }
    if (s.Code != DiffChartMap::TransformOk) {
        Report_Error(s.Code);
        return;
    }
    // Converts the wanted content size into a window size as resizeEvent does. A resize made by
    // the program is not spontaneous, so resizeEvent does not correct it again.
    resize(this->width() + s.WindowWidth - ContentWidth(), this->height() + s.WindowHeight - ContentHeight());
    GraphInitialized = true;
}

void WinDiffGraphChart::Report_Error(int64_t code) { platform().MsgBox(DiffChartMap::TransformErrorText(code)); }

// --- Drawing ---

void WinDiffGraphChart::Initialize_Graphics()
{
    Pic = QImage(DiffChartMap::kPictureSide, DiffChartMap::kPictureSide, QImage::Format_RGB32);
    if (const int64_t code = Transforms.Reset())
        Report_Error(code);
    // Picture pixels per canvas pixel, used to scale fonts and margins. With a picture twice as
    // wide as the canvas it is 2, and 12-pixel text is drawn 24 high. The lower bound of 1
    // prevents a division by zero.
    OnePoint = static_cast<double>(DiffChartMap::kPictureSide) / std::max(1, CanGraph->width());
}

void WinDiffGraphChart::EraseGraph()
{
    if (!Pic.isNull())
        Pic.fill(ToQColor(BackGndColor));
}

void WinDiffGraphChart::DrawPatches()
{
    if (Delta.empty() || Pic.isNull())
        return;
    QPainter p(&Pic);
    // Rectangle edges stay sharp, without blended pixels where patches meet; only the text is
    // smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont valueFont = p.font();
    valueFont.setBold(true);
    // Qt accepts only pixel sizes above 0, hence the lower bound of 1.
    valueFont.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * OnePoint))));
    QFont nameFont = p.font();
    nameFont.setBold(false);
    nameFont.setPixelSize(std::max(1, static_cast<int>(std::lround(9 * OnePoint))));
    const double far = DiffChartMap::kPictureSide;
    // The smallest of the three counts is used, so the loop stays inside both vectors even when an
    // update broke off halfway.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max<int64_t>(0, NPatches)), Patches.size(), Delta.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const DiffChartMap::Patch& patch = Patches[i];
        double x = 0, y = 0, w = 0, h = 0;
        Transforms.TransformCoordinates(0, patch.Left, patch.Top, Pic.width(), Pic.height(), x, y);
        Transforms.TransformCoordinates(0, patch.Width, patch.Height, Pic.width(), Pic.height(), w, h);
        const double d = Delta[i];
        p.fillRect(QRectF(x, y, w, h), ToQColor(DiffChartMap::ZoneColor(d, DiffZoneValues)));
        p.setPen(Qt::black);
        // A patch without a difference still gets its fill and its name, but no number.
        if (d >= 0) {
            p.setFont(valueFont);
            // The text box is centred on the patch but reaches a full picture side in each
            // direction, so a value wider than its patch is neither wrapped nor cut.
            const QPointF centre(x + w / 2, y + h / 2);
            p.drawText(QRectF(centre.x() - far, centre.y() - far, 2 * far, 2 * far),
                       Qt::AlignCenter | Qt::TextDontClip, QString::fromStdString(Format(d, "##0.00")));
        }
        p.setFont(nameFont);
        p.drawText(QRectF(x + 2 * OnePoint, y + 2 * OnePoint, far, far), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromStdString(patch.Name));
    }
}

// Renders Pic afresh on each call, so changed limits, surround or differences show up without any
// cache to reset.
void WinDiffGraphChart::DrawGraph(QPainter& g, int targetWidth, int targetHeight)
{
    if (!GraphInitialized)
        return;
    EraseGraph();
    DrawPatches();
    // The viewport numbers are the last used pixel positions, so the size is one more: a maximum
    // of 999 means 1000 pixels.
    const QRectF source(0, 0, Pic_Viewport_Xmax + 1, Pic_Viewport_Ymax + 1);
    QRectF dest(0, 0, targetWidth, targetHeight);
    // On screen the picture fills the target; only a print works out its own proportions. An
    // extent of 1000 by 500 on a page 2000 wide gets a height of 2000 * 500 / 1000 = 1000.
    if (Printing && Pic_Viewport_Xmax > 0 && Pic_Viewport_Ymax > 0) {
        if (Pic_Viewport_Ymax <= Pic_Viewport_Xmax)
            dest.setHeight(targetWidth * static_cast<double>(Pic_Viewport_Ymax) / Pic_Viewport_Xmax);
        else
            dest.setWidth(targetHeight * static_cast<double>(Pic_Viewport_Xmax) / Pic_Viewport_Ymax);
    }
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.drawImage(dest, Pic, source);
}

// --- Menus ---

void WinDiffGraphChart::Event_EnableMenuItems()
{
    MenuModel& m = MenuBar1::Instance().Model();
    m.SetEnabled("FileSaveGraph", true);
    m.SetText("FilePrint", "Print Graph...");
    m.SetEnabled("FilePageSetup", true);
    m.SetEnabled("FilePrint", true);
}

bool WinDiffGraphChart::_FilePageSetup_Action()
{
    // Starts from the platform's defaults, not from the stored settings.
    std::string setup;
    // Stored only when the dialog is accepted, so cancelling keeps the earlier setup.
    if (platform().PageSetupDialog(setup))
        PrintSettings = setup;
    return true;
}

bool WinDiffGraphChart::_FilePrint_Action()
{
    std::string setup = PrintSettings;
    // The first print asks for the page setup; later ones use the stored one. Cancelling either
    // dialog ends the action with nothing printed.
    if (setup.empty()) {
        if (!platform().PageSetupDialog(setup))
            return true;
        PrintSettings = setup;
    }
    if (!platform().PrintDialog(setup))
        return true;
    QPaintDevice* target = nullptr;
    // A PrintTarget function, when set, supplies the paint device in place of the platform's
    // printer.
    if (PrintTarget) {
        target = PrintTarget();
    } else if (auto* qtPlatform = dynamic_cast<QtPlatform*>(&platform())) {
        QPrinter& printer = qtPlatform->printer();
        // Caps the resolution: 1200 dpi becomes 360, while 300 stays. It must be set before the
        // painter starts, as Qt does not change it on an active printer.
        printer.setResolution(std::min(printer.resolution(), 360));
        target = &printer;
    }
    if (!target)
        return true;
    QPainter page(target);
    // The painter is inactive when the device could not be started, for example a printer that
    // cannot be opened.
    if (!page.isActive())
        return true;
    // Set only around this one call, so the next screen paint fills the canvas again.
    Printing = true;
    DrawGraph(page, target->width(), target->height());
    Printing = false;
    return true;
}

bool WinDiffGraphChart::_FileSaveGraph_Action()
{
    const std::string path = platform().SaveFileDialog("Save Graph", windowTitle().toStdString(), PictureSaveTypes());
    if (path.empty())
        return true;
    const ImageFormat* format = ImageFormatForFile(path);
    if (!format) {
        // A name the writers do not know is not a saved map.
        platform().MsgBox("Unsupported format on this platform. Choose a different format.");
        return false;
    }
    // Made exactly as large as the used part of Pic, so DrawGraph copies it pixel for pixel
    // without scaling.
    QImage picture(static_cast<int>(Pic_Viewport_Xmax + 1), static_cast<int>(Pic_Viewport_Ymax + 1),
                   QImage::Format_RGB32);
    // A null image means the size was unusable or the memory could not be had.
    if (picture.isNull()) {
        platform().MsgBox("** Error ** Unable to save the chart map.");
        return true;
    }
    // A new QImage holds undefined pixels, and DrawGraph paints nothing before a chart is loaded;
    // the fill makes the result plain white in that case.
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the image is written.
        QPainter p(&picture);
        DrawGraph(p, picture.width(), picture.height());
    }
    // The file is reported as used only after it was really written.
    if (WriteImageFile(picture, path, *format, "** Error ** Unable to save the chart map."))
        platform().FileUsed(path);
    return true;
}
