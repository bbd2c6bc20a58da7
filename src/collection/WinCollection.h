#pragma once
// The collection window: one per open collection document.
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Specimen;

class WinCollection : public AppWindow {
    Q_OBJECT
public:
    WinCollection();
    ~WinCollection() override;

    std::vector<std::shared_ptr<Specimen>> spec;  // the collection's specimens
    int64_t gnspec = 0;                           // number of specimens

    QString wcollectionfile;  // the document's file; empty for a new collection
    bool ListModified = false;
    bool EnableSave = false;
    bool EnableSaveAs = false;
    // Set while specimens are added or deleted in bulk: refreshes wait.
    bool UpdateInProgress = false;
    int64_t SelectedList = 0;

    // Stores a specimen in the collection and marks it changed.
    void AddSpecimen(std::shared_ptr<Specimen> s);
    // Clears the selection of the specimen list.
    void DeselectAll();
    // Reads the document named by wcollectionfile into the window.
    void OpenCollection();

    // Specimen clipboard text of the selected rows, and pasting it.
    QString ProcessCopyString();
    void ProcessPasteString(const QString& text);
    void ProcessPasteStringCustIllumRef(const QString& text);

    void Event_Open();

protected:
    void closeEvent(QCloseEvent* event) override;
};
