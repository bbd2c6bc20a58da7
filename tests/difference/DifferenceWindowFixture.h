/*
 * Gives the Difference window tests a common base on top of the collection fixture. NewDifference
 * creates a window whose two calculation methods are overridden to count and then pass the call
 * on, and the fixture keeps a guarded pointer to it for TearDown. The static helpers read list
 * contents in row order and stand in for the user's selecting and typing.
 */
#pragma once
// The Difference window fixture: a window that counts its calculations,
// and the list and field steps its tests take.
#include "collection/WinCollectionFixture.h"

#include "collection/ClipboardRecord.h"
#include "collection/SpecimenListModel.h"
#include "colour/ColorTables.h"
#include "common/NumberFormat.h"
#include "difference/DifferenceForm.h"
#include "difference/WinDiffExport.h"
#include "difference/WinDifference.h"
#include "colour/ColorModule.h"
#include "ui/MenuBar1.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

#include <QScrollBar>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <filesystem>
#include <memory>

// A Difference window that counts the calculation's runs.
class CountingDifference : public WinDifference {
public:
    // Calls made while the WinDifference constructor runs do not reach these overrides and are not
    // counted. Tests set the counters to 0 before the step they measure.
    int Deltas = 0;
    int PassFails = 0;
    void CalculateDeltas() override
    {
        ++Deltas;
        WinDifference::CalculateDeltas();
    }
    void CalculatePassFail() override
    {
        ++PassFails;
        WinDifference::CalculatePassFail();
    }
};

class DifferenceWindowTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        // The pointer is null if the window is already gone, and deleting null does nothing. The
        // window goes before the base fixture takes down its own part.
        delete diff.data();
        CollectionWindowTest::TearDown();
    }

    CountingDifference* NewDifference()
    {
        // Only the latest window is remembered, so a test that makes two must delete the first one
        // itself.
        diff = new CountingDifference;
        return static_cast<CountingDifference*>(diff.data());
    }

    static std::vector<std::string> Ids(const SpecimenListModel& m)
    {
        std::vector<std::string> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out.push_back(m.Cell(r, 1).toStdString());
        return out;
    }

    static std::vector<int64_t> Indices(const SpecimenListModel& m)
    {
        std::vector<int64_t> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out.push_back(m.SpecIndex(r));
        return out;
    }

    static void SelectRows(QTableView* list, std::initializer_list<int> rows)
    {
        // Clearing first makes the given rows the whole selection; the calls below only add to it.
        list->clearSelection();
        for (int r : rows)
            list->selectionModel()->select(list->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Leaves a field as the user does, after typing `text`.
    static void Commit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers at once, so the field's handler has finished when Commit returns, and
        // the event can live on the stack. Setting the text alone would not count as leaving the
        // field.
        QApplication::sendEvent(field, &out);
    }

    static std::string Text(const QLabel* l) { return l->text().toStdString(); }

    QPointer<WinDifference> diff;
};
