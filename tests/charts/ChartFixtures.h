#pragma once
// Small charts for the chart-measuring tests: patches A1, A2 ... (or another
// prefix) in a row, 10 units square, with the surfaces matte, gloss and
// satin in turn on a reflective chart.
#include "charts/ChartFile.h"

#include <gtest/gtest.h>

#include <string>

inline ChartFile::ChartData TestChart(ChartFile::ChartType type, int patches, const std::string& prefix = "A")
{
    const bool reflective = type == ChartFile::ChartType::Reflective;
    const char* surfaces[] = {"matte", "gloss", "satin"};
    std::string text = std::string("Vantorel 5 Chart\nCHART_TYPE\t\"") + (reflective ? "Reflective" : "Transmissive") +
                       "\"\nCHART_WIDTH\t" + std::to_string(10 * patches) +
                       "\nCHART_HEIGHT\t10\nNUMBER_OF_SETS\t" + std::to_string(patches) + "\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        text += "\"" + prefix + std::to_string(i + 1) + "\"\t" +
                (reflective ? std::string("\"") + surfaces[i % 3] + "\"\t" : std::string()) + std::to_string(10 * i) +
                "\t0\t10\t10\n";
    text += "END_DATA\n";
    ChartFile::ChartData chart;
    EXPECT_EQ(ChartFile::Read(text, type, chart), ChartFile::ReadStatus::Ok);
    return chart;
}
