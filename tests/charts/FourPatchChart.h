#pragma once
// A reflective chart of four patches, P1 and P2 matte, P3 and P4 gloss.
#include "charts/ChartFile.h"

#include <gtest/gtest.h>

inline ChartFile::ChartData FourPatchChart()
{
    const std::string text =
        "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_NAME\t\"Card\"\nCHART_WIDTH\t300\nCHART_HEIGHT\t200\n"
        "NUMBER_OF_SETS\t4\nBEGIN_DATA\n\"P1\"\t\"matte\"\t10\t20\t30\t40\n\"P2\"\t\"matte\"\t50\t20\t30\t40\n"
        "\"P3\"\t\"gloss\"\t90\t20\t30\t40\n\"P4\"\t\"gloss\"\t130\t20\t30\t40\nEND_DATA\n";
    ChartFile::ChartData chart;
    EXPECT_EQ(ChartFile::Read(text, ChartFile::ChartType::Reflective, chart), ChartFile::ReadStatus::Ok);
    return chart;
}
