#pragma once
// The logo a specimen report is headed with.
#include <filesystem>
#include <memory>

class QImage; // only the Qt layer creates or looks into the logo picture

struct ReportDefaults {
    bool PDFReportUseLogo = false;
    std::filesystem::path PDFReportLogoFile; // empty: no logo file
    std::shared_ptr<QImage> PDFReportLogo;   // loaded from the file; never written
};
