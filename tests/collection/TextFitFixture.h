/*
 * Gives the text-fit tests a failure text with one indented line per misfit, empty when there is
 * none, and deletes the open windows before the base teardown runs.
 */
#pragma once
// Collection windows checked for captions and values that do not fit.
#include "WinCollectionFixture.h"
#include "support/TopLevelWindows.h"
#include "support/TextFit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>

class TextFit : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        CollectionWindowTest::TearDown();
    }

    static std::string Joined(const std::vector<std::string>& found)
    {
        std::string all;
        for (const std::string& f : found)
            all += "\n  " + f;
        return all;
    }
};
