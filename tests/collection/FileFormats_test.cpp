// The one table of document and export formats.
#include "collection/FileFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FileFormats, SaveAsPicksTheWriterByTheLastExtension)
{
    // Version 0 stands for a null result. Only the last extension counts: a.vt3.txt finds nothing,
    // while a.txt.vt3 finds version 32.
    const std::pair<const char*, int> cases[] = {
        {"a.vantorel", 50}, {"A.VANTOREL", 50}, {"chart.vt3", 32}, {"old.vtc", 2},
        {"first.vtl", 0},   {"a.vt3.txt", 0},   {"a.txt.vt3", 32}, {"noextension", 0},
    };
    for (auto [name, version] : cases) {
        const FileFormat* f = SaveAsFormatForFileName(name);
        EXPECT_EQ(f ? f->Version : 0, version) << name;
        if (f) {
            EXPECT_EQ(f->Kind, FileFormatKind::Document) << name;
        }
    }
    EXPECT_EQ(CurrentDocumentFormat().Version, 50);
    EXPECT_EQ(FirstExtension(CurrentDocumentFormat()), ".vantorel");
}

TEST(FileFormats, DocumentsReadEveryVersionAndExportsFollowTheDialog)
{
    std::vector<std::string> documents, exports;
    for (const FileFormat& f : FileFormats()) {
        if (f.Kind == FileFormatKind::Document) {
            documents.push_back(f.Name);
            EXPECT_NE(f.Read, nullptr) << f.Name;
            // A document format has a Write function exactly when it is offered for Save As; the
            // others can only be read.
            EXPECT_EQ(f.Write != nullptr, f.SaveAs) << f.Name;
        } else {
            exports.push_back(f.Name);
            EXPECT_NE(f.Writer, nullptr) << f.Name;
        }
    }
    // Both lists are compared in table order, so adding, renaming or moving a format in the table
    // fails here until the expected names follow.
    EXPECT_EQ(documents, (std::vector<std::string>{"Vantorel 3", "Vantorel 2", "Vantorel 1", "Vantorel"}));
    EXPECT_EQ(exports, (std::vector<std::string>{"Vantorel 5", "Vantorel 3", "MeasureTool", "X-Rite CGATS",
                                                 "CGATS.17 ASCII", "Spreadsheet (Horiz.) comma",
                                                 "Spreadsheet (Horiz.) tab", "Data only", "InCamera Illuminant"}));
    // One name, two formats: the kind tells them apart.
    EXPECT_EQ(FindFileFormat(FileFormatKind::Document, "vantorel 3")->Version, 32);
    // The same name gives version 32 as a document and 3 as an export, so a lookup without the
    // right kind would pick the wrong format.
    EXPECT_EQ(FindFileFormat(FileFormatKind::Export, "Vantorel 3")->Version, 3);
    // Vantorel is a document name only, and the lookup must not fall back to the other kind.
    EXPECT_EQ(FindFileFormat(FileFormatKind::Export, "Vantorel"), nullptr);
}
